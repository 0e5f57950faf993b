// Whole frames of the game as the executable runs them headless at 1280 x 720,
// with every frame drawn by the software renderer (what a window without a GPU
// gets). The baseline, in the same run, is the same frame with the drawing
// left out (the device discards it): "ratio" is what drawing multiplies the
// frame by, "draw_ms" what it adds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/AppOptions.h"
#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

double StepMs(eng::Engine& engine) {
  auto t0 = Clock::now();
  engine.Step(1.0f / 60);
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void SceneFrame(benchmark::State& state, const char* scene) {
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench-frame";
  std::filesystem::remove_all(cfg.dataDir);
  cfg.seed = 1;
  cfg.seedSet = true;
  eng::Engine engine(cfg);
  app::AppOptions opts;
  opts.headless = true;
  opts.scene = scene;
  int status = 0;
  eng::RenderSystem* render = app::InstallGame(engine, opts, &status);
  if (!render) {
    state.SkipWithError("the scene did not boot");
    return;
  }
  render->SetDrawOnlyCapturedFrames(false);
  engine.StepFrames(300);  // past loading, the intro and the camera's settling
  double drawn = 0, bare = 0;
  for (auto _ : state) {
    render->SetDrawOnlyCapturedFrames(false);
    double d = StepMs(engine);
    render->SetDrawOnlyCapturedFrames(true);
    double b = StepMs(engine);
    drawn += d;
    bare += b;
    state.SetIterationTime(d / 1000);
  }
  double n = double(state.iterations());
  state.counters["drawn_ms"] = drawn / n;
  state.counters["undrawn_ms"] = bare / n;
  state.counters["draw_ms"] = (drawn - bare) / n;
  state.counters["ratio"] = bare > 0 ? drawn / bare : 0;
}

void BM_MenuFrameDrawn(benchmark::State& state) { SceneFrame(state, "PreGen"); }
BENCHMARK(BM_MenuFrameDrawn)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_GameFrameDrawn(benchmark::State& state) { SceneFrame(state, "SampleScene"); }
BENCHMARK(BM_GameFrameDrawn)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
