/*
 * Times two operations that write to a world's block grid at random cells: stamping a structure
 * template and making a rubble crater. Each benchmark builds its own Layer, which creates the
 * chunks without generating terrain, and then seeds the shared random generator so that runs start
 * from the same sequence. The grid is not restored between iterations, so later ones work on what
 * earlier ones left.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "world/StructureTemplate.h"
#include "world/WorldGeneration.h"

namespace {
// A bare layer of 16 x 8 chunks, the game scene's size, without generation.
struct Layer {
  Layer() : engine(Config()) {
    w = eng::GameObject::Create("WorldGeneration")->AddComponent<WorldGeneration>();
    w->SetEnabled(false);
    // The size has to be set before InstantiateChunks. The random ranges below rely on it: 16 x 64
    // = 1024 cells across and 8 x 64 = 512 down.
    w->chunkWidth = 16;
    w->chunkHeight = 8;
    w->InstantiateChunks();
  }
  static eng::EngineConfig Config() {
    eng::EngineConfig cfg;
    cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-structures-bench";
    std::filesystem::create_directories(cfg.dataDir);
    cfg.headless = true;
    return cfg;
  }
  eng::Engine engine;
  WorldGeneration* w = nullptr;
};

// One generation-mode stamp of a template at a random cell.
void StampTemplate(benchmark::State& state, const char* path) {
  Layer layer;
  const StructureTemplate* t = StructureTemplates::Get(path);
  if (!t) {
    state.SkipWithError("template missing");
    return;
  }
  eng::Random::InitState(3);
  for (auto _ : state) {
    eng::Vector2Int c{eng::Random::Range(0, 1024), eng::Random::Range(0, 512)};
    layer.w->GenerateObjectAtPos(c, *t, 0.95f, true);
  }
  benchmark::DoNotOptimize(layer.w->worldBlocks.data());
}
BENCHMARK_CAPTURE(StampTemplate, Lifepod, "Lifepod")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StampTemplate, LongCorridor, "Structures/LongCorridor")->Unit(benchmark::kMicrosecond);

// The rubble crater of one pod (90 x 90 cells).
void RubbleCrater(benchmark::State& state) {
  Layer layer;
  // Fills all 1024 x 512 cells with block 1, since the bare layer has had no terrain generated for
  // a crater to act on.
  std::fill(layer.w->worldBlocks.begin(), layer.w->worldBlocks.end(), uint16_t{1});
  eng::Random::InitState(4);
  for (auto _ : state) layer.w->RubbleCrater({eng::Random::Range(0, 1024), eng::Random::Range(0, 512)});
  benchmark::DoNotOptimize(layer.w->worldBlocks.data());
}
BENCHMARK(RubbleCrater)->Unit(benchmark::kMicrosecond);
}  // namespace
