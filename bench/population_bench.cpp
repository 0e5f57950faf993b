#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/noise/Noise.h"
#include "items/Item.h"
#include "items/ItemTemplates.h"
#include "world/BuildingEntity.h"
#include "world/LayerTerrain.h"
#include "world/WorldGeneration.h"
#include "world/WorldObjectTemplates.h"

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

// One layer: terrain and borders, the redraw that builds the colliders, and
// (second argument 1) the layer's population program (rays, checks and the
// objects whose templates exist), the placed objects removed again between
// iterations. Without the population it shows what the program adds.
void LayerWithPopulation(benchmark::State& state) {
  eng::Engine engine(Config());
  WorldObjectTemplates::RegisterAll();
  ItemTemplates::RegisterAll();
  WorldGeneration* w = WorldGeneration::CreateLayerObject();
  w->SetEnabled(false);  // no pipeline of its own
  w->chunkWidth = kChunksX;
  w->chunkHeight = kChunksY;
  w->biomeDepth = static_cast<int>(state.range(0));
  w->InstantiateChunks();
  uint32_t seed = 1;
  for (auto _ : state) {
    eng::Random::InitState(seed++);
    GenerateTerrainNow(*w);
    w->UpdateWorld();
    engine.Step(1.0f / 60.0f);
    if (state.range(1) != 0) w->PopulateLayer();
    state.PauseTiming();
    for (auto* it : eng::Engine::FindObjectsOfType<Item>()) eng::Engine::Destroy(it->gameObject());
    for (auto* b : eng::Engine::FindObjectsOfType<BuildingEntity>()) eng::Engine::Destroy(b->gameObject());
    engine.Step(1.0f / 60.0f);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * w->width * w->height);
}
BENCHMARK(LayerWithPopulation)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {0, 1}})
    ->ArgNames({"layer", "population"})
    ->Unit(benchmark::kMillisecond);
}  // namespace
