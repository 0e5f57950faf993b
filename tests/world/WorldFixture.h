#pragma once
// A bare layer for grid tests: chunk objects and a palette, no generation.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tilemap/Tilemap.h"
#include "support/EngineFixture.h"
#include "world/BlockInfo.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"
#include "world/WorldServices.h"

namespace test {

class WorldTest : public EngineTest {
 protected:
  WorldGeneration* world = nullptr;
  FluidManager* fluids = nullptr;

  // The component stays disabled, so its start (the generation pipeline)
  // never runs; the grid is built directly.
  WorldGeneration* MakeWorld(uint32_t chunksX, uint32_t chunksY) {
    eng::GameObject* go = eng::GameObject::Create("World");
    world = go->AddComponent<WorldGeneration>();
    world->SetEnabled(false);
    world->chunkWidth = chunksX;
    world->chunkHeight = chunksY;
    world->tiles.assign(BlockInfo::kBlockCount, nullptr);
    for (int id = 1; id < BlockInfo::kBlockCount; ++id) {
      auto t = std::make_shared<eng::Tile>();
      t->name = BlockInfo::NameKey(static_cast<uint16_t>(id));
      t->sprite = eng::Sprite::Solid(4, 4, eng::Color::gray());
      world->tiles[static_cast<size_t>(id)] = t;
    }
    world->worldBlocks.clear();
    world->InstantiateChunks();
    fluids = eng::GameObject::Create("Fluids")->AddComponent<FluidManager>();
    fluids->SetEnabled(false);
    fluids->ResetGrid();
    return world;
  }
  // Fills a rectangle of cells directly (no redraw).
  void Fill(int x0, int y0, int x1, int y1, uint16_t id) {
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) world->Cell(x, y) = id;
  }
};

}  // namespace test
