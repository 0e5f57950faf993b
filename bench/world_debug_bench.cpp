// A headless 1280 x 720 frame of the world debug scene (about 5,000 tiles in
// view). The still view draws its chunks from their caches; the baseline is
// the same scene with the camera drifting a fraction of a pixel every frame,
// which draws every tile one by one, as a moving view does.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "world/WorldDebugScene.h"

namespace {

struct DebugScene {
  eng::Engine engine;
  DebugScene() : engine(Config()) {
    eng::RenderSystem::Install(engine, {});
    world_debug::RegisterScene();
    engine.LoadScene(world_debug::kSceneName);
    // Past the first frames, which give every tile its random orientation.
    for (int i = 0; i < 200; ++i) engine.Step(1.0f / 60);
  }
  static eng::EngineConfig Config() {
    eng::EngineConfig cfg;
    cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-world-debug-bench";
    return cfg;
  }
};

void WorldDebugFrameStill(benchmark::State& state) {
  DebugScene s;
  for (auto _ : state) s.engine.Step(1.0f / 60);
}
BENCHMARK(WorldDebugFrameStill)->Unit(benchmark::kMillisecond);

void WorldDebugFrameDrifting(benchmark::State& state) {
  DebugScene s;
  eng::Camera* cam = eng::Camera::main();
  float x = 0;
  for (auto _ : state) {
    x += 0.013f;
    if (cam) cam->transform().SetPosition({x, -14, -10});
    s.engine.Step(1.0f / 60);
  }
}
BENCHMARK(WorldDebugFrameDrifting)->Unit(benchmark::kMillisecond);

}  // namespace
