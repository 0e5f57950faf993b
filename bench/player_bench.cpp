#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "body/Body.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Screen.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

namespace {
// The game scene as its builder makes it, on a generated first layer of the
// game's size (16 x 8 chunks), with line of sight on at the desktop's 512 rays.
struct GameScene {
  std::unique_ptr<eng::Engine> engine;
  WorldGeneration* world = nullptr;
  PlayerCamera* pc = nullptr;

  GameScene() {
    eng::EngineConfig cfg;
    cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-player-bench";
    std::filesystem::create_directories(cfg.dataDir);
    cfg.seed = 7;
    cfg.seedSet = true;
    engine = std::make_unique<eng::Engine>(cfg);
    eng::Screen::SetSize(1280, 720);
    PlayerCamera::RegisterCharacterTemplates();
    ZQInput::Bootstrap();
    world = WorldGeneration::CreateLayerObject();
    pc = PlayerCamera::CreateGameSceneCamera();
    for (int i = 0; i < 4000 && !(world->zqLoadingProgress >= 1 && !world->generatingWorld); ++i)
      engine->Step(1.0f / 60.0f);
    world->lineOfSight = true;
    PlayerCamera::lineOfSightRes = 512;
    engine->StepFrames(120);  // the pod has landed and the camera has settled
  }
  ~GameScene() { PlayerCamera::UnregisterCharacterTemplates(); }
};

// One whole frame of the game scene (body, physics, fluid, controller, camera,
// line of sight, chunk window), the player standing still.
void GameSceneFrame(benchmark::State& state) {
  GameScene s;
  for (auto _ : state) s.engine->Step(1.0f / 60.0f);
  benchmark::DoNotOptimize(s.pc->lineOfSightPoints.data());
}
BENCHMARK(GameSceneFrame)->Unit(benchmark::kMicrosecond);

// The same frame while the player walks right (the camera moves, and with it
// the chunk window), turned back at the layer's edge.
void GameSceneFrameWalking(benchmark::State& state) {
  GameScene s;
  auto& in = eng::InputSystem::current();
  PlayerCamera::fastCam = true;
  in.PressKey(eng::KeyCode::D);
  Body* b = s.pc->body;
  for (auto _ : state) {
    s.engine->Step(1.0f / 60.0f);
    // Walking is simulated by carrying the body along, so every frame moves the camera.
    eng::Vector2 p = b->transform().position();
    p.x += 0.5f;
    if (p.x > 400) p.x = -400;
    b->transform().SetPosition(p);
    if (b->rb) b->rb->MovePosition(p);
  }
}
BENCHMARK(GameSceneFrameWalking)->Unit(benchmark::kMicrosecond);

// The controller's own share of a frame: the line-of-sight step alone.
void LineOfSightStep(benchmark::State& state) {
  GameScene s;
  PlayerCamera::lineOfSightRes = static_cast<int>(state.range(0));
  for (auto _ : state) s.pc->HandleLineOfSight();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LineOfSightStep)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);

// The camera step and the chunk-window recompute when the camera has moved.
void CameraAndChunkWindow(benchmark::State& state) {
  GameScene s;
  float x = 0;
  for (auto _ : state) {
    s.pc->customLookPos = eng::Vector2{x, 0};
    s.pc->HandleCameraPosition();
    s.world->RefreshChunkWindow(s.pc->transform().position());
    x = x > 300 ? -300 : x + 7;
  }
}
BENCHMARK(CameraAndChunkWindow)->Unit(benchmark::kMicrosecond);
}  // namespace
