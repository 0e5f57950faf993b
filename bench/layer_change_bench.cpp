// One layer change in the booted game scene (fade, clear, generate, finish:
// `RegenerateWorld`) against generating the same next layer from scratch on
// the same layer object (`InstantiateWorld` straight away), in the same run.
// Time is the work of the frames each takes; "ratio" is change / plain.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/AppOptions.h"
#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

namespace {

using Clock = std::chrono::steady_clock;

bool Shown(const WorldGeneration& w) {
  return w.worldExists() && !w.generatingWorld && !w.doingRegen && w.loadingObject && !w.loadingObject->activeSelf() &&
         w.timeSinceFinishedGeneration < 100;
}

// Steps frames until the layer at `depth` is shown; the milliseconds they took.
double RunUntilShown(eng::Engine& engine, WorldGeneration& w, int depth) {
  double ms = 0;
  for (int i = 0; i < 5000; ++i) {
    auto t0 = Clock::now();
    engine.Step(1.0f / 60);
    ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (w.biomeDepth == depth && Shown(w)) break;
  }
  return ms;
}

void BM_LayerChangeAgainstPlainGeneration(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench-layerchange";
  std::filesystem::remove_all(cfg.dataDir);
  cfg.seed = 1;
  cfg.seedSet = true;
  eng::Engine engine(cfg);
  app::AppOptions opts;
  opts.headless = true;
  opts.scene = WorldGeneration::kGameScene;
  int status = 0;
  if (!app::InstallGame(engine, opts, &status)) {
    state.SkipWithError("the game scene did not boot");
    return;
  }
  engine.StepFrames(600);
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !Shown(*w)) {
    state.SkipWithError("the first layer was not shown");
    return;
  }
  WorldGeneration::runSettings["layermodifierchance"] = 0.0f;
  double change = 0, plain = 0;
  for (auto _ : state) {
    // Both build layer 1 from layer 0's state.
    w->biomeDepth = 0;
    w->StartRoutine(w->RegenerateWorld(false));
    const double c = RunUntilShown(engine, *w, 1);
    w->biomeDepth = 1;
    w->StartRoutine(w->InstantiateWorld(true));
    const double p = RunUntilShown(engine, *w, 1);
    change += c;
    plain += p;
    state.SetIterationTime(c / 1000);
  }
  const double n = double(state.iterations());
  state.counters["change_ms"] = change / n;
  state.counters["plain_ms"] = plain / n;
  state.counters["ratio"] = plain > 0 ? change / plain : 0;
}
BENCHMARK(BM_LayerChangeAgainstPlainGeneration)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
