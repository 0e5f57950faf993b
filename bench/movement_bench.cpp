// The movement of one player body on a small authored floor: the per-frame
// movement steps (ground sensing, bookkeeping, sounds), the standing physics
// step, the limp body's step and the posing of the limbs from the rig, each
// with the body running back and forth.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <array>
#include <filesystem>
#include <memory>

#include "body/AnimBody.h"
#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "body/Limb.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/tilemap/Tilemap.h"
#include "run/RunSettings.h"
#include "world/BlockInfo.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"
#include "world/WorldObjectTemplates.h"

namespace {

// A 2 x 2 chunk layer with a rock floor whose top is at y = -30 and a grey tile per block.
void MakeFloor() {
  WorldGeneration* w = bench::MakeBareLayer(2);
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
  eng::Engine engine{bench::Config("movement")};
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

// The visual step of one standing body running back and forth, posed from its
// rig (both animators advanced, then the limbs posed over the bones) against
// the same step with the rig taken away (the limbs keep the template pose).
void PoseFrames(benchmark::State& state, bool rig) {
  Scene s;
  eng::Animator* bodyAnim = s.body->bodyAnimator;
  eng::Animator* armsAnim = s.body->armsAnimator;
  std::array<eng::GameObject*, Body::kLimbCount> bones{};
  // The clips' footstep events still arrive; the step sounds and dust they
  // would make are the body sounds' cost, not the posing's.
  if (auto* relay = bodyAnim->gameObject()->GetComponent<AnimBody>()) relay->body = nullptr;
  if (!rig) {
    for (size_t i = 0; i < bones.size(); ++i)
      if (Limb* l = s.body->limbs[i]) bones[i] = l->animLimb, l->animLimb = nullptr;
    s.body->bodyAnimator = s.body->armsAnimator = nullptr;
  }
  for (auto _ : state) {
    s.Intent();
    s.body->rb->SetVelocity({s.body->moveDir.x * 9, 0});
    if (rig) {
      bodyAnim->Advance(1.0f / 60);
      armsAnim->Advance(1.0f / 60);
    }
    s.body->HandleVisuals(nullptr);
    benchmark::DoNotOptimize(s.body->limbs[11]->transform().localPosition());
  }
  if (!rig) {
    for (size_t i = 0; i < bones.size(); ++i)
      if (Limb* l = s.body->limbs[i]) l->animLimb = bones[i];
    s.body->bodyAnimator = bodyAnim, s.body->armsAnimator = armsAnim;
  }
}
void BM_PoseWithoutRig(benchmark::State& state) { PoseFrames(state, false); }
void BM_PoseWithRig(benchmark::State& state) { PoseFrames(state, true); }
BENCHMARK(BM_PoseWithoutRig)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoseWithRig)->Unit(benchmark::kMicrosecond);

}  // namespace
