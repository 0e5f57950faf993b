// The fluid step over a whole layer (1024 x 512 cells) against a plain loop
// that reads the same bytes (each cell's liquid and the blocks beside it).
// Pushers are off: they make objects, which is not the loop's cost.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace {

struct Layer {
  eng::Engine engine;
  WorldGeneration* world = nullptr;
  FluidManager* fluids = nullptr;
  std::vector<uint8_t> start;
  Layer() : engine(Config()) {
    world = eng::GameObject::Create("World")->AddComponent<WorldGeneration>();
    world->SetEnabled(false);
    world->chunkWidth = 16;
    world->chunkHeight = 8;
    world->width = 16 * WorldGeneration::CHUNKSIZE;
    world->height = 8 * WorldGeneration::CHUNKSIZE;
    world->worldBlocks.assign(static_cast<size_t>(world->width) * world->height, 0);
    fluids = eng::GameObject::Create("Fluids")->AddComponent<FluidManager>();
    fluids->SetEnabled(false);
    fluids->liquidPushing = false;
    fluids->ResetGrid();
    // Rock in about a fifth of the cells, liquid in a third of the rest.
    uint32_t s = 99;
    for (int x = 0; x < static_cast<int>(world->width); ++x)
      for (int y = 0; y < static_cast<int>(world->height); ++y) {
        s = s * 1664525u + 1013904223u;
        uint32_t r = (s >> 8) % 100;
        if (r < 20) world->Cell(x, y) = 1;
        else if (r < 47) fluids->fluid[static_cast<size_t>(x) * world->height + y] = static_cast<uint8_t>(1 + r % 7);
      }
    // Let it settle a while: a layer in play is mostly still pools with some
    // liquid on the move, not a fresh scatter.
    eng::Random::InitState(3);
    for (int i = 0; i < 200; ++i) fluids->Sweep(Full());
    start = fluids->fluid;
  }
  FluidManager::Range Full() const {
    return {1, static_cast<int>(world->width) - 2, 1, static_cast<int>(world->height) - 2};
  }
  static eng::EngineConfig Config() {
    eng::EngineConfig cfg;
    cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-fluid-bench";
    return cfg;
  }
};

void FluidSweepFullLayer(benchmark::State& state) {
  Layer l;
  eng::Random::InitState(5);
  for (auto _ : state) {
    state.PauseTiming();
    l.fluids->fluid = l.start;
    state.ResumeTiming();
    l.fluids->Sweep(l.Full());
    benchmark::DoNotOptimize(l.fluids->fluid.data());
  }
}
BENCHMARK(FluidSweepFullLayer)->Unit(benchmark::kMicrosecond);

// The baseline: one pass over the same cells reading what the step reads (a
// cell's liquid; for a liquid cell, the liquid and block below, right and
// left), moving the liquid down or sideways the same way but with no rules.
void PlainLoopSameBytes(benchmark::State& state) {
  Layer l;
  FluidManager::Range r = l.Full();
  const size_t h = l.world->height;
  for (auto _ : state) {
    state.PauseTiming();
    l.fluids->fluid = l.start;
    state.ResumeTiming();
    uint8_t* fl = l.fluids->fluid.data();
    const uint16_t* b = l.world->worldBlocks.data();
    for (int x = r.xMin; x < r.xMax; ++x)
      for (int y = r.yMin; y < r.yMax; ++y) {
        size_t i = static_cast<size_t>(x) * h + static_cast<size_t>(y);
        if (fl[i] == 0) continue;
        if (fl[i - 1] == 0 && b[i - 1] == 0) {
          std::swap(fl[i], fl[i - 1]);
          continue;
        }
        bool right = fl[i + h] == 0 && b[i + h] == 0, left = fl[i - h] == 0 && b[i - h] == 0;
        if (right) std::swap(fl[i], fl[i + h]);
        else if (left) std::swap(fl[i], fl[i - h]);
      }
    benchmark::DoNotOptimize(fl);
  }
}
BENCHMARK(PlainLoopSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
