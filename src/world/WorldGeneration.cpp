#include "world/WorldGeneration.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Statics.h"

WorldGeneration* WorldGeneration::world = nullptr;
std::map<std::string, RunSettingValue> WorldGeneration::runSettings;
float WorldGeneration::globalDecayRate = 1;
const int WorldGeneration::LinecastNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

namespace {
struct StaticsReset {
  StaticsReset() {
    eng::Statics::RegisterReset("WorldGeneration", [] {
      WorldGeneration::world = nullptr;
      WorldGeneration::runSettings.clear();
      WorldGeneration::globalDecayRate = 1;
    });
  }
};

template <class T>
T GetRunSetting(const std::string& name, const char* typeName) {
  auto it = WorldGeneration::runSettings.find(name);
  if (it == WorldGeneration::runSettings.end()) {
    eng::Log::Error("Run setting \"" + name + "\" does not exist");
    return T{};
  }
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  eng::Log::Error("Run setting \"" + name + "\" is not a " + typeName);
  return T{};
}
}  // namespace

float WorldGeneration::GetRunSettingFloat(const std::string& name) {
  return GetRunSetting<float>(name, "float");
}
int WorldGeneration::GetRunSettingInt(const std::string& name) {
  return GetRunSetting<int>(name, "int");
}
bool WorldGeneration::GetRunSettingBool(const std::string& name) {
  return GetRunSetting<bool>(name, "bool");
}

WorldGeneration::WorldGeneration() {
  static StaticsReset registerOnce;
  world = this;
}

WorldGeneration::~WorldGeneration() {
  // `world` keeps pointing here until the next layer's instance replaces it,
  // but the grid itself is dropped.
  worldBlocks.clear();
  worldBlocks.shrink_to_fit();
}

float WorldGeneration::totalLootRarity() const {
  return GetRunSettingFloat("baselootdensity") * lootRarityMultiplier;
}
float WorldGeneration::totalTrapRarity() const {
  return GetRunSettingFloat("basetrapdensity") * trapRarityMultiplier;
}

// --- Grid ------------------------------------------------------------------

eng::Vector2Int WorldGeneration::WorldToBlockPos(eng::Vector2 pos) const {
  float x = pos.x + static_cast<float>(halfWidth());
  float y = pos.y + static_cast<float>(halfHeight());
  return {static_cast<int>(x), static_cast<int>(y)};
}

eng::Vector2 WorldGeneration::BlockToWorldPos(eng::Vector2Int cell) const {
  return {static_cast<float>(cell.x) - static_cast<float>(halfWidth()) + 0.5f,
          static_cast<float>(cell.y) - static_cast<float>(halfHeight()) + 0.5f};
}

uint16_t WorldGeneration::GetBlock(eng::Vector2Int cell) const {
  if (width == 0 || height == 0 || worldBlocks.empty()) return 0;
  int x = std::clamp(cell.x, 0, static_cast<int>(width) - 1);
  int y = std::clamp(cell.y, 0, static_cast<int>(height) - 1);
  return worldBlocks[static_cast<size_t>(x) * height + y];
}

void WorldGeneration::SetBlock(eng::Vector2Int cell, uint16_t id) {
  if (width == 0 || height == 0 || worldBlocks.empty()) return;
  int x = std::clamp(cell.x, 0, static_cast<int>(width) - 1);
  int y = std::clamp(cell.y, 0, static_cast<int>(height) - 1);
  worldBlocks[static_cast<size_t>(x) * height + y] = id;
}

void WorldGeneration::SetBlockNoUpdate(eng::Vector2Int cell, uint16_t id) {
  if (width < 2 || height < 2 || worldBlocks.empty()) return;
  int x = std::clamp(cell.x, 0, static_cast<int>(width) - 2);
  int y = std::clamp(cell.y, 0, static_cast<int>(height) - 2);
  worldBlocks[static_cast<size_t>(x) * height + y] = id;
}
