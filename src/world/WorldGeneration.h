#pragma once
// The current layer of the underground world: the block grid and its chunks,
// the block table and block damage, the run settings and the layer's state.
// The grid half lives in WorldGeneration.cpp; the generation pipeline adds its
// own translation units (WorldGenerationPipeline.cpp) to this class.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "world/RunSettingValue.h"

namespace eng { class Tilemap; }
class ChunkScript;
struct BlockInfo;

// One damaged cell: accumulated damage and its crack overlay.
struct BlockDamage {
  float damage = 0;
  eng::Vector2Int pos{};
  eng::GameObject* spr = nullptr;  // crack overlay object, or none
  int lastVisualStage = -1;

  void UpdateSprite();
  void DestroySprite();
};

// An argument-less event with a list of listeners (a chunk's change event).
class ChunkEvent {
 public:
  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  void Invoke();
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
};

class WorldGeneration : public eng::Component {
 public:
  enum class OverrideSceneType { None = 0, Tutorial = 1, Debug = 2 };

  static constexpr int CHUNKSIZE = 64;
  static int HALFCHUNKSIZE() { return static_cast<int>(CHUNKSIZE * 0.5f); }

  // The current layer; set when the component is created, kept after it is destroyed.
  static WorldGeneration* world;
  static std::map<std::string, RunSettingValue> runSettings;
  static float globalDecayRate;
  static const int LinecastNeighbours[4][2];

  // Typed run-setting access. A missing key or another stored type is a
  // caller error: it is logged and 0 / false is returned.
  static float GetRunSettingFloat(const std::string& name);
  static int GetRunSettingInt(const std::string& name);
  static bool GetRunSettingBool(const std::string& name);

  WorldGeneration();
  ~WorldGeneration() override;

  // --- Grid -----------------------------------------------------------------
  uint32_t width = 0, height = 0;
  uint32_t chunkWidth = 0, chunkHeight = 0;
  std::vector<uint16_t> worldBlocks;  // [x * height + y]; x left→right, y bottom→top
  int biomeDepth = 0;
  bool generatingWorld = false;
  bool cutsceneActive = false;  // a cutscene runs: the body's per-frame steps pause
  bool instantiatingWorld = false;
  eng::Vector3 lastCameraPos{};
  OverrideSceneType biomeOverride = OverrideSceneType::None;
  bool unchippedMode = false;
  bool lineOfSight = false;
  int totalTraveled = 0;
  float lootRarityMultiplier = 1;
  float trapRarityMultiplier = 1;
  float ambientTemperature = 24;
  float temperatureOffset = 0;
  std::vector<BlockDamage> blockDamages;

  uint32_t halfWidth() const { return static_cast<uint32_t>(width * 0.5f); }
  uint32_t halfHeight() const { return static_cast<uint32_t>(height * 0.5f); }

  eng::Vector2Int WorldToBlockPos(eng::Vector2 pos) const;
  eng::Vector2 BlockToWorldPos(eng::Vector2Int cell) const;
  uint16_t GetBlock(eng::Vector2Int cell) const;
  uint16_t GetBlock(eng::Vector2 pos) const { return GetBlock(WorldToBlockPos(pos)); }
  void SetBlock(eng::Vector2Int cell, uint16_t id);
  void SetBlock(int x, int y, uint16_t id) { SetBlock(eng::Vector2Int{x, y}, id); }
  void SetBlock(eng::Vector2 pos, uint16_t id) { SetBlock(WorldToBlockPos(pos), id); }
  void SetBlockNoUpdate(eng::Vector2Int cell, uint16_t id);

  static uint64_t lehmer64(uint64_t state) { return state * 0xda942042e4dd58b5ULL; }

  static bool unchipped() { return world && world->unchippedMode; }
  static bool lineOfSightEnabled() { return world && (world->lineOfSight || world->unchippedMode); }
  float totalLootRarity() const;
  float totalTrapRarity() const;
};
