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

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Gradient.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/sprite/Sprite.h"
#include "world/LayerRandom.h"
#include "world/RunSettingTable.h"
#include "world/RunSettingValue.h"
#include "world/StructureTemplate.h"

namespace eng {
class AudioMixerGroup;
class Light2D;
class AudioSource;
class Material;
class Camera;
class Renderer;
class Tilemap;
struct Tile;
using TilePtr = std::shared_ptr<Tile>;
namespace ui {
class RectTransform;
}
}
class ChunkScript;
struct BlockInfo;
struct TutorialTilemap;
class Body;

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
  void Compact();
  std::vector<std::pair<int, std::shared_ptr<std::function<void()>>>> listeners_;
  int nextId_ = 1;
  int depth_ = 0;
};

class WorldGeneration : public eng::Component {
 public:
  enum class OverrideSceneType { None = 0, Tutorial = 1, Debug = 2 };

  static constexpr int CHUNKSIZE = 64;
  static constexpr int kChunkLayer = 6;
  static constexpr int kChunkSortingOrder = 1000;
  static constexpr const char* kChunkTag = "BlockGround";
  static int HALFCHUNKSIZE() { return static_cast<int>(CHUNKSIZE * 0.5f); }

  // The current layer; set when the component is created, kept after it is destroyed.
  static WorldGeneration* world;
  static RunSettingTable runSettings;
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
  // The point inside the block a ray along `dir` struck at `point` on a face with `normal`: just past
  // the face along the ray, or, where that is air (a corner struck), just behind the face.
  eng::Vector2 StruckBlockPoint(eng::Vector2 point, eng::Vector2 normal, eng::Vector2 dir) const;
  uint16_t GetBlock(eng::Vector2Int cell) const;
  uint16_t GetBlock(eng::Vector2 pos) const { return GetBlock(WorldToBlockPos(pos)); }
  void SetBlock(eng::Vector2Int cell, uint16_t id);
  void SetBlock(int x, int y, uint16_t id) { SetBlock(eng::Vector2Int{x, y}, id); }
  void SetBlock(eng::Vector2 pos, uint16_t id) { SetBlock(WorldToBlockPos(pos), id); }
  void SetBlockNoUpdate(eng::Vector2Int cell, uint16_t id);

  // --- Chunks ---------------------------------------------------------------------
  // Chunk arrays are indexed [cx * chunkHeight + cy]; empty until instantiated.
  std::vector<eng::GameObject*> chunkObjects;
  std::vector<eng::Tilemap*> chunks;
  std::vector<eng::Renderer*> renderChunks;  // the chunk's renderer, when one is attached
  std::vector<ChunkScript*> chunkScripts;
  std::vector<ChunkEvent> ChunkUpdated;
  std::vector<uint8_t> chunkDrawn;  // the window's on/off state per chunk
  std::vector<eng::TilePtr> tiles;  // block palette, index = block id
  eng::TilePtr specialNullTile;
  eng::GameObject* worldGrid = nullptr;
  eng::Camera* mainCam = nullptr;

  size_t ChunkIndex(int cx, int cy) const { return static_cast<size_t>(cx) * chunkHeight + static_cast<size_t>(cy); }
  bool ChunkInGrid(int cx, int cy) const {
    return cx >= 0 && cy >= 0 && cx < static_cast<int>(chunkWidth) && cy < static_cast<int>(chunkHeight);
  }
  eng::Tilemap* chunkAt(int cx, int cy) const;
  // The change event of a chunk (listeners re-check the cells they rest on).
  ChunkEvent& ChunkUpdatedAt(int cx, int cy) { return ChunkUpdated.at(ChunkIndex(cx, cy)); }
  // The chunk-local tile position of a cell (−32..31 on each axis).
  static eng::Vector2Int ChunkLocalTile(eng::Vector2Int cell) {
    return {cell.x % CHUNKSIZE - CHUNKSIZE / 2, cell.y % CHUNKSIZE - CHUNKSIZE / 2};
  }
  eng::Vector3 ChunkPosition(int cx, int cy) const;

  // Chunk counts of ordinary layers from data/world/grid.json (16 x 8 when
  // the file is missing or out of range).
  static std::pair<uint32_t, uint32_t> LayerChunkCounts();
  // Creates the chunk objects of the current chunk grid (and the cell grid).
  void InstantiateChunks();
  // Destroys the chunk objects and drops the chunk arrays.
  void DestroyChunks();
  void UpdateChunkClosest(eng::Vector2Int cell);
  // Marks the chunk for redrawing and fires its change event. The redraw is
  // carried out once before the next query, physics step or frame end.
  void UpdateChunk(eng::Vector2Int chunk);
  // Redraws every cell now; fires no event.
  void UpdateWorld();
  // Carries out pending chunk redraws now.
  void FlushChunkRedraws();
  int pendingRedrawCount() const { return static_cast<int>(redrawQueue_.size()); }
  eng::Tilemap* GetClosestChunk(eng::Vector2Int cell) const;
  eng::Renderer* GetClosestChunkRenderer(eng::Vector2Int cell) const;
  ChunkScript* GetClosestChunkScript(eng::Vector2 pos) const;
  eng::TilePtr ZQTile(int id) const;
  void UpdateChunkVisibility();
  void DisableAllChunks();
  bool chunkEnabled(int cx, int cy) const { return ChunkInGrid(cx, cy) && chunkDrawn[ChunkIndex(cx, cy)] != 0; }
  bool worldExists() const { return !chunks.empty() && !instantiatingWorld; }
  // Recomputes the window when the camera moved far enough (the world tick's rule).
  void RefreshChunkWindow(eng::Vector3 cameraPos);
  eng::Vector3 CameraPosition() const;

  // --- Block table and damage ------------------------------------------------------
  static std::optional<BlockInfo> GetBlockInfo(uint16_t id);
  // Whether an id arriving from outside (files, network) names a block.
  static bool IsValidBlockId(int id);
  // The bottom row of the ascent layer is the floor of the world: no exit lies below it, so
  // blasts and digging never break it (a body that went through would fall without end).
  bool IsWorldFloor(eng::Vector2Int cell) const {
    return biomeDepth == 10 && biomeOverride == OverrideSceneType::None && cell.y == 0;
  }
  void DamageBlock(eng::Vector2Int cell, float dmg, bool hitSound, bool bonusMetal, bool ignoreLoot);
  void DamageBlock(eng::Vector2 pos, float dmg, bool hitSound, bool bonusMetal) {
    DamageBlock(WorldToBlockPos(pos), dmg, hitSound, bonusMetal, false);
  }
  BlockDamage* GetBlockDamage(eng::Vector2Int cell);
  void ClearBlockDamages();
  std::vector<eng::SpritePtr> blockDamageSprites;  // crack overlays by stage
  // Where a step-sound clip of a material is chosen (the layer's footstep lists).
  std::map<std::string, std::vector<std::string>> footstepDict;
  // The step materials whose clips load at creation (every block's material, water, and
  // "Cocrete", the body's key when it stands on no block).
  std::vector<std::string> possibleFootSteps{"Rock", "Gravel", "Scrap", "Concrete", "Steel", "Glass", "Rubber", "Plastic",
                                             "Wood", "Sand", "Grass", "Snow", "Ice", "Water", "Cocrete"};
  // Builds footstepDict from the clips under "Sounds/footstep/<material>/".
  void LoadFootsteps();
  std::string RandomStepSound(const std::string& material) const;

  // Pours perChunk x chunk count liquids of one kind into basins of at most maxFill cells.
  void PlaceLiquids(float perChunk, uint8_t type, int maxFill);

  // The world tick: the chunk window follows the camera.
  void Update() override;
  void LateUpdate() override;

  // Line of sight through the grid: walks the cells from start to end and stops
  // at the first cell that is neither air nor glass and whose edge neighbours
  // inside the grid are neither air nor glass either (the outer layer of a
  // wall stays visible). Gives the point where the segment enters that cell.
  bool Linecast(eng::Vector2 start, eng::Vector2 end, eng::Vector2* hitEntryPosition, float* distance) const;

  // Colour of the floating damage numbers by damage / 100.
  eng::Gradient structureDamageGrad = DefaultStructureDamageGrad();
  static eng::Gradient DefaultStructureDamageGrad();
  // A floating damage number ("DamageText") at `pos`, gone after half a second.
  static void CreateDamageNumber(eng::Vector2 pos, int num);
  // A brief flash of `sprite` ("Special/HitFlash"), following `follow` when given.
  void CreateHitFlash(eng::SpritePtr sprite, eng::Vector2 pos, float rot, eng::Color clr, eng::Transform* follow);

 private:
  std::vector<size_t> redrawQueue_;
  std::vector<uint8_t> redrawPending_;
  int preFlushHook_ = 0;
  void RedrawChunkNow(int cx, int cy);
 public:

  static uint64_t lehmer64(uint64_t state) { return state * 0xda942042e4dd58b5ULL; }

  static bool unchipped() { return world && world->unchippedMode; }
  static bool lineOfSightEnabled() { return world && (world->lineOfSight || world->unchippedMode); }
  float totalLootRarity() const;
  float totalTrapRarity() const;

#include "world/WorldGenerationPipeline.inc"
#include "world/WorldObjectsPlacement.inc"
#include "world/WorldLayerFlow.inc"
#include "world/WorldEndings.inc"
};
