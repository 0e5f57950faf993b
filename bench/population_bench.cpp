#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/noise/Noise.h"
#include "run/GameTemplates.h"
#include "world/LayerTerrain.h"
#include "world/TerrainNoise.h"
#include "world/WorldGeneration.h"

namespace {
constexpr uint32_t kChunksX = 16, kChunksY = 8;  // the game scene's layer: 1024 x 512 cells

eng::EngineConfig Config() {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-population-bench";
  cfg.headless = true;
  std::filesystem::create_directories(cfg.dataDir);
  return cfg;
}

// The baseline: one noise field sampled once per cell of the layer.
void NoiseOnlyLoop(benchmark::State& state) {
  eng::Noise n(1);
  n.SetFrequency(0.02f);
  const int w = kChunksX * 64, h = kChunksY * 64;
  for (auto _ : state) {
    float sum = 0;
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) sum += n.GetNoise(static_cast<float>(x), static_cast<float>(y));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(NoiseOnlyLoop)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The layer's own baseline: every noise field its terrain samples, each sampled
// once over every cell of the layer, the fields made as the terrain makes them.
// One run, in milliseconds.
double LayerNoiseOnlyMs(WorldGeneration& w, uint32_t seed) {
  eng::Random::InitState(seed);
  w.AllocateGrid();
  std::unique_ptr<LayerTerrain> t = LayerTerrain::Make(w, w.biomeDepth);
  if (!t) return 0;
  const std::vector<const eng::Noise*> fields = t->Fields();
  const int width = static_cast<int>(w.width), height = static_cast<int>(w.height);
  auto t0 = Clock::now();
  float sum = 0;
  for (const eng::Noise* n : fields)
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y) sum += terrain::Sample(*n, x, y);
  benchmark::DoNotOptimize(sum);
  return Ms(t0);
}

// One layer: its chunk objects, terrain and borders, the redraw that builds
// the colliders, and (second argument 1) the layer's population program (rays,
// checks and the objects it makes, with the game's templates: world objects,
// items, hazards and creatures). As in the game, where a layer change destroys
// the old layer's chunks, each layer is built on new chunk objects; the placed
// objects and the old chunks are removed between iterations, outside the timing. Without the population it shows what the
// program adds.
// "ratio_vs_noise" is the layer's time against its own noise-only loop
// (LayerNoiseOnlyMs), run once after every iteration, outside the timing: both
// are means over the same iterations, under the same load (the fastest of a
// few baseline runs against a mean would favour the baseline).
void LayerWithPopulation(benchmark::State& state) {
  eng::Engine engine(Config());
  GameTemplates::RegisterAll();
  WorldGeneration* w = WorldGeneration::CreateLayerObject();
  w->SetEnabled(false);  // no pipeline of its own
  w->chunkWidth = kChunksX;
  w->chunkHeight = kChunksY;
  w->biomeDepth = static_cast<int>(state.range(0));
  w->InstantiateChunks();
  LayerNoiseOnlyMs(*w, 1);  // a first run warms what the timed ones use
  w->DestroyChunks();
  engine.Step(1.0f / 60.0f);
  // Everything standing now stays; every other top-level object was placed.
  std::unordered_set<const eng::GameObject*> kept;
  eng::Engine::current().ForEachObject([&](eng::GameObject* g) {
    if (!g->parent()) kept.insert(g);
  });
  uint32_t seed = 1;
  double totalMs = 0, noiseTotalMs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    w->InstantiateChunks();
    eng::Random::InitState(seed++);
    GenerateTerrainNow(*w);
    w->UpdateWorld();
    engine.Step(1.0f / 60.0f);
    if (state.range(1) != 0) w->PopulateLayer();
    totalMs += Ms(t0);
    state.PauseTiming();
    std::vector<eng::GameObject*> placed;
    eng::Engine::current().ForEachObject([&](eng::GameObject* g) {
      if (!g->parent() && !g->pendingDestroy() && !kept.count(g)) placed.push_back(g);
    });
    for (eng::GameObject* g : placed) eng::Engine::Destroy(g);
    w->DestroyChunks();
    engine.Step(1.0f / 60.0f);
    noiseTotalMs += LayerNoiseOnlyMs(*w, 1);
    state.ResumeTiming();
  }
  const double layerMs = totalMs / static_cast<double>(state.iterations());
  const double noiseMs = noiseTotalMs / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * w->width * w->height);
  state.counters["layer_ms"] = layerMs;
  state.counters["noise_ms"] = noiseMs;
  state.counters["ratio_vs_noise"] = noiseMs > 0 ? layerMs / noiseMs : 0;
}
BENCHMARK(LayerWithPopulation)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {0, 1}})
    ->ArgNames({"layer", "population"})
    ->Unit(benchmark::kMillisecond);
}  // namespace
