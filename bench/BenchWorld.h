#pragma once
// What the benchmarks that play on a small layer share: an engine of their own
// in a scratch data folder and a bare layer of grey tiles (no generation runs).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tilemap/Tilemap.h"
#include "world/BlockInfo.h"
#include "world/WorldGeneration.h"

namespace bench {

inline eng::EngineConfig Config(const std::string& name) {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / ("vessrin-bench-" + name);
  return cfg;
}

// A layer of `chunks` x `chunks` chunks with its chunk objects; fill its cells, then UpdateWorld.
inline WorldGeneration* MakeBareLayer(uint32_t chunks) {
  eng::GameObject* go = eng::GameObject::Create("World");
  WorldGeneration* w = go->AddComponent<WorldGeneration>();
  w->SetEnabled(false);
  w->chunkWidth = w->chunkHeight = chunks;
  w->tiles.assign(BlockInfo::kBlockCount, nullptr);
  for (int id = 1; id < BlockInfo::kBlockCount; ++id) {
    auto t = std::make_shared<eng::Tile>();
    t->sprite = eng::Sprite::Solid(4, 4, eng::Color::gray());
    w->tiles[static_cast<size_t>(id)] = t;
  }
  w->worldBlocks.clear();
  w->InstantiateChunks();
  return w;
}

}  // namespace bench
