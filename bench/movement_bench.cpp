// The movement of one player body on a small authored floor: the per-frame
// movement steps (ground sensing, bookkeeping, sounds), the standing physics
// step, and the limp body's step, each with the body running back and forth.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "body/Limb.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tilemap/Tilemap.h"
#include "run/RunSettings.h"
#include "world/BlockInfo.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"
#include "world/WorldObjectTemplates.h"

namespace {

eng::EngineConfig Config() {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench-movement";
  return cfg;
}

// A 2 x 2 chunk layer with a rock floor whose top is at y = -30 and a grey tile per block.
void MakeFloor() {
  eng::GameObject* go = eng::GameObject::Create("World");
  WorldGeneration* w = go->AddComponent<WorldGeneration>();
  w->SetEnabled(false);
  w->chunkWidth = w->chunkHeight = 2;
  w->tiles.assign(BlockInfo::kBlockCount, nullptr);
  for (int id = 1; id < BlockInfo::kBlockCount; ++id) {
    auto t = std::make_shared<eng::Tile>();
    t->sprite = eng::Sprite::Solid(4, 4, eng::Color::gray());
    w->tiles[static_cast<size_t>(id)] = t;
  }
  w->worldBlocks.clear();
  w->InstantiateChunks();
  for (int x = 1; x < 127; ++x)
    for (int y = 1; y < 34; ++y) w->Cell(x, y) = 1;
  w->UpdateWorld();
  auto* fluids = eng::GameObject::Create("Fluids")->AddComponent<FluidManager>();
  fluids->SetEnabled(false);
  fluids->ResetGrid();
  eng::Physics2D::SetGravity({0, -55});
  WorldObjectTemplates::RegisterAll();  // the dust clouds
}

struct Scene {
  eng::Engine engine{Config()};
  Body* body = nullptr;
  int frame = 0;
  Scene() {
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
    MakeFloor();
    body = BodyTemplate::CreateBody(0, {0, -28.5f});
    engine.StepFrames(90, 1.0f / 60);
  }
  // Runs right for a second, then left, so the body brakes, turns and leans.
  void Intent() {
    body->moveDir = {(frame++ / 60) % 2 == 0 ? 1.0f : -1.0f, 0};
  }
};

void BM_MovementFrameSteps(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.Intent();
    s.body->StepMovement();
    benchmark::DoNotOptimize(s.body->grounded);
  }
}
BENCHMARK(BM_MovementFrameSteps)->Unit(benchmark::kMicrosecond);

void BM_MovementStandingPhysicsStep(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.Intent();
    s.body->FixedUpdate();
    benchmark::DoNotOptimize(s.body->lastTimeStepVelocity);
  }
}
BENCHMARK(BM_MovementStandingPhysicsStep)->Unit(benchmark::kMicrosecond);

// The whole movement of one frame at 60 frames a second: the frame steps and,
// through the engine, the physics steps that fall into it.
void BM_MovementEngineFrame(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.Intent();
    s.engine.Step(1.0f / 60);
    benchmark::DoNotOptimize(s.body->lastTimeStepVelocity);
  }
}
BENCHMARK(BM_MovementEngineFrame)->Unit(benchmark::kMicrosecond);

void BM_MovementRagdollEngineFrame(benchmark::State& state) {
  Scene s;
  s.body->Ragdoll();
  for (auto _ : state) {
    s.Intent();
    s.body->shock = 20;  // stays limp
    s.engine.Step(1.0f / 60);
    benchmark::DoNotOptimize(s.body->lastTimeStepVelocity);
  }
}
BENCHMARK(BM_MovementRagdollEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
