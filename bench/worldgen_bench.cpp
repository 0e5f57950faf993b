/*
 * Times terrain generation for one layer at biome depths 0 to 3 and reports cells per second. The
 * layer's size and depth are set once, before the loop, and each iteration regenerates the same
 * object.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "world/TerrainUpperLayers.h"
#include "world/WorldGeneration.h"

namespace {
// Terrain and borders of one layer of 16 x 8 chunks (1024 x 512 cells), the
// size the game scene uses.
void GenerateLayer(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-worldgen-bench";
  std::filesystem::create_directories(cfg.dataDir);
  eng::Engine engine(cfg);
  auto* w = eng::GameObject::Create("WorldGeneration")->AddComponent<WorldGeneration>();
  w->chunkWidth = 16;
  w->chunkHeight = 8;
  w->biomeDepth = static_cast<int>(state.range(0));
  uint32_t seed = 1;
  for (auto _ : state) {
    // Each iteration gets a new seed, and every depth starts again from 1, so depths are compared
    // over the same sequence.
    eng::Random::InitState(seed++);
    GenerateTerrainNow(*w);
    benchmark::DoNotOptimize(w->worldBlocks.data());
  }
  state.SetItemsProcessed(state.iterations() * w->width * w->height);
}
BENCHMARK(GenerateLayer)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
}  // namespace
