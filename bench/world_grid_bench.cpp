// World grid costs: 1,000 SetBlock calls in one chunk followed by a query
// (one redraw, one collider rebuild), a full-layer redraw, and the fluid
// step over the band and a 600-cell pour.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Random.h"
#include "engine/tilemap/Tilemap.h"
#include "world/BlockInfo.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace {

// A layer of the ordinary size (16 x 8 chunks) with cave-like rock.
struct Layer {
  // Declared first, so it exists before the constructor body creates objects and is destroyed
  // last.
  eng::Engine engine;
  WorldGeneration* world;
  FluidManager* fluids;
  Layer() {
    world = eng::GameObject::Create("World")->AddComponent<WorldGeneration>();
    world->SetEnabled(false);
    world->chunkWidth = 16;
    world->chunkHeight = 8;
    world->tiles.assign(BlockInfo::kBlockCount, nullptr);
    // Index 0 stays null because 0 is the empty cell; every other id needs a tile to be drawn.
    for (int id = 1; id < BlockInfo::kBlockCount; ++id) world->tiles[id] = std::make_shared<eng::Tile>();
    world->InstantiateChunks();
    // The fixed seed gives each benchmark the same rock, with about 55 % of the cells solid.
    eng::RandomGenerator rng(5);
    for (uint32_t x = 0; x < world->width; ++x)
      for (uint32_t y = 0; y < world->height; ++y)
        world->Cell(static_cast<int>(x), static_cast<int>(y)) = rng.Value() < 0.55f ? 1 : 0;
    // Cell writes straight into the grid, so the redraw and the collider work are done here once,
    // outside any timed loop.
    world->UpdateWorld();
    eng::Physics2D::SyncTransforms();
    fluids = eng::GameObject::Create("Fluids")->AddComponent<FluidManager>();
    // The benchmarks call the fluid methods themselves, so the component stays disabled.
    fluids->SetEnabled(false);
    fluids->ResetGrid();
    fluids->liquidPushing = false;
  }
};

void BM_ThousandSetBlockInOneChunkThenQuery(benchmark::State& state) {
  Layer l;
  eng::RandomGenerator rng(9);
  const int cx = 8 * 64, cy = 4 * 64;  // chunk (8, 4)
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i)
      l.world->SetBlock(cx + rng.Range(0, 64), cy + rng.Range(0, 64), rng.Value() < 0.5f ? 1 : 0);
    // The ray starts at row cy + 70, outside the chunk's own rows cy to cy + 63, and points back
    // towards it.
    benchmark::DoNotOptimize(
        eng::Physics2D::Raycast(l.world->BlockToWorldPos({cx + 32, cy + 70}), {0, -1}, 100));
  }
}
BENCHMARK(BM_ThousandSetBlockInOneChunkThenQuery)->Unit(benchmark::kMicrosecond);

// The water is not reset between iterations, so each step continues from the state the last one
// left.
void BM_FluidStepOverTheBand(benchmark::State& state) {
  Layer l;
  // Open the band around the centre and fill half of it with water.
  eng::Vector2Int c{512, 256};
  for (int x = c.x - 70; x < c.x + 70; ++x)
    for (int y = c.y - 70; y < c.y + 70; ++y) {
      // Opens 140 x 140 cells apart from a solid floor at row 190. Rows 186 to 255 are set to
      // water and rows 256 to 325 to none.
      l.world->Cell(x, y) = (y == c.y - 66) ? 1 : 0;
      l.fluids->SetLiquid(x, y, y < c.y ? liquid::kWater : 0);
    }
  eng::Vector2 centre = l.world->BlockToWorldPos(c);
  // The source is static and outlives this function, so it captures the centre by value and is
  // cleared after the loop.
  FluidManager::playerPositionSource = [centre] { return centre; };
  for (auto _ : state) l.fluids->SimulationStep();
  FluidManager::playerPositionSource = nullptr;
}
BENCHMARK(BM_FluidStepOverTheBand)->Unit(benchmark::kMicrosecond);

void BM_Pour600Cells(benchmark::State& state) {
  Layer l;
  // A closed pocket of 30 x 20 = 600 cells.
  for (int x = 99; x <= 130; ++x)
    for (int y = 99; y <= 130; ++y) l.world->Cell(x, y) = 1;
  for (int x = 100; x < 130; ++x)
    for (int y = 100; y < 120; ++y) l.world->Cell(x, y) = 0;
  for (auto _ : state) {
    // Starts in the pocket's top row, 119, and asks for exactly its capacity.
    l.fluids->StartFill({115, 119}, liquid::kWater, 600);
    if (FluidManager::fillPos.size() != 600) state.SkipWithError("the pocket was not filled");
    // Emptying the cells is timed too, and lets the next round start from the same dry pocket.
    for (auto p : FluidManager::fillPos) l.fluids->SetLiquid(p.x, p.y, 0);
  }
}
BENCHMARK(BM_Pour600Cells)->Unit(benchmark::kMicrosecond);

// No cell changes between rounds, so each of the three redraws the same grid.
void BM_FullLayerRedraw(benchmark::State& state) {
  Layer l;
  for (auto _ : state) {
    l.world->UpdateWorld();
    eng::Physics2D::SyncTransforms();
  }
}
BENCHMARK(BM_FullLayerRedraw)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
