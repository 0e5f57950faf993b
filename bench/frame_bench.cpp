// Whole frames of the game as the executable runs them headless at 1280 x 720,
// with every frame drawn by the software renderer (what a window without a GPU
// gets). The baseline, in the same run, is the same frame with the drawing
// left out (the device discards it): "ratio" is what drawing multiplies the
// frame by, "draw_ms" what it adds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <iostream>
#include <memory>

#include "app/GameSetup.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "engine/input/Input.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

double StepMs(eng::Engine& engine) {
  auto t0 = Clock::now();
  engine.Step(1.0f / 60);
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void SceneFrame(benchmark::State& state, const char* scene, const char* script = nullptr) {
  eng::Engine engine(app::HeadlessConfig("vessrin-bench-frame", 1));
  eng::RenderSystem* render = app::BootDrawnHeadless(engine, scene);
  if (!render) {
    state.SkipWithError("the scene did not boot");
    return;
  }
  std::unique_ptr<app::ScriptPlayer> player;
  if (script) {
    std::string error;
    auto parsed = app::InputScript::Parse(script, &error);
    if (!parsed) {
      state.SkipWithError(error.c_str());
      return;
    }
    player = std::make_unique<app::ScriptPlayer>(std::move(*parsed), nullptr, &std::cerr);
  }
  // Past loading, the intro and the camera's settling.
  for (int i = 0; i < 300; ++i) {
    if (player) player->BeforeFrame(eng::InputSystem::current(), render);
    engine.Step(1.0f / 60);
  }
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

// The game scene from its boot through the generation of the first layer,
// drawn: the longest frame (the loading bar must keep moving) against the
// median frame of the same run.
void BM_GenerationFrames(benchmark::State& state) {
  for (auto _ : state) {
    eng::Engine engine(app::HeadlessConfig("vessrin-bench-frame", 1));
    eng::RenderSystem* render = app::BootDrawnHeadless(engine, "SampleScene");
    if (!render) {
      state.SkipWithError("the scene did not boot");
      return;
    }
    std::vector<double> frames;
    for (int i = 0; i < 240; ++i) frames.push_back(StepMs(engine));
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    int over = int(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 100; }));
    state.SetIterationTime(sorted.back() / 1000);
    state.counters["max_ms"] = sorted.back();
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["frames_over_100ms"] = over;
    state.counters["ratio"] = sorted.back() / sorted[sorted.size() / 2];
  }
}
BENCHMARK(BM_GenerationFrames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The main menu, past the content warning.
void BM_MenuFrameDrawn(benchmark::State& state) {
  SceneFrame(state, "PreGen", "100 mouse 640 360\n101 button 0 down\n103 button 0 up\n");
}
BENCHMARK(BM_MenuFrameDrawn)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_GameFrameDrawn(benchmark::State& state) { SceneFrame(state, "SampleScene"); }
BENCHMARK(BM_GameFrameDrawn)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
