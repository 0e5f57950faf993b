/*
 * Holds the layer's blocks in one flat array and mirrors them into chunk tilemaps, of which a
 * window around the camera is drawn. SetBlock writes the array, marks the cell's chunk and fires
 * its change event at once; the tiles follow later, when FlushChunkRedraws runs from the physics
 * hook, LateUpdate or GetClosestChunk. The grid can be read and written before InstantiateChunks
 * has run, but chunk lookups give null until then. Run settings sit in a static table that
 * outlives a layer, read by name or through slots that remember where a value lies.
 */
#include "world/WorldGeneration.h"

#include "creatures/RadiationLine.h"

#include "engine/core/Time.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light2D.h"
#include "engine/render/Renderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Statics.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "engine/tilemap/TilemapRenderer.h"
#include "engine/tilemap/TilemapShadowCaster2D.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "world/ChunkScript.h"
#include "world/RunSettingSlots.h"

WorldGeneration* WorldGeneration::world = nullptr;
RunSettingTable WorldGeneration::runSettings;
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
  // The match is on the exact stored type and converts nothing: a setting held as int 3 and read
  // as float is logged and gives 0.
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

// Keeps the address of the value and hands it out while the table's change count is the same,
// which saves the lookup by name. Once an address is kept the name is no longer compared, so a
// slot must serve one name.
const RunSettingValue* RunSettingSlot::Find(const char* name) {
  const RunSettingTable& table = WorldGeneration::runSettings;
  if (value && changes == table.changes()) return value;
  const auto it = table.find(name);
  if (it == table.end()) return value = nullptr;  // not kept: the name may come
  changes = table.changes();
  return value = &it->second;
}
template <> float RunSettingSlow<float>(const char* name) { return WorldGeneration::GetRunSettingFloat(name); }
template <> int RunSettingSlow<int>(const char* name) { return WorldGeneration::GetRunSettingInt(name); }
template <> bool RunSettingSlow<bool>(const char* name) { return WorldGeneration::GetRunSettingBool(name); }

WorldGeneration::WorldGeneration() {
  static StaticsReset registerOnce;
  world = this;
  // Pending chunk redraws land before any physics query or step sees the tiles.
  preFlushHook_ = eng::PhysicsWorld::AddFlushHook([this] { FlushChunkRedraws(); });
}

WorldGeneration::~WorldGeneration() {
  // The hook captures this, so it must go before the object does.
  eng::PhysicsWorld::RemoveFlushHook(preFlushHook_);
  // A destroyed layer is no layer: leaving `world` pointing here would hand
  // every later reader freed memory.
  if (world == this) {
    // Skipped when a newer layer has taken world over, so the old one's end leaves the new pointer
    // and exposure alone.
    world = nullptr;
    eng::Light2D::sceneExposure = 1;  // the layer's look leaves with it
  }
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
  // Half the size moves the world origin to the middle of the grid: at width 1024, x -0.5 becomes
  // 511.5 and cell 511. The cast truncates toward zero, so a point less than one unit left of the
  // grid still gives column 0.
  float x = pos.x + static_cast<float>(halfWidth());
  float y = pos.y + static_cast<float>(halfHeight());
  return {static_cast<int>(x), static_cast<int>(y)};
}

// The half added gives the centre of the cell: at width 1024, cell 512 lies at 0.5.
eng::Vector2 WorldGeneration::BlockToWorldPos(eng::Vector2Int cell) const {
  return {static_cast<float>(cell.x) - static_cast<float>(halfWidth()) + 0.5f,
          static_cast<float>(cell.y) - static_cast<float>(halfHeight()) + 0.5f};
}

eng::Vector2 WorldGeneration::StruckBlockPoint(eng::Vector2 point, eng::Vector2 normal, eng::Vector2 dir) const {
  const eng::Vector2 along = point + dir * 0.05f;
  return GetBlock(along) == 0 ? point - normal * 0.05f : along;
}

// A cell outside the grid reads the nearest edge cell, not air; an empty grid reads 0. Columns lie
// one after another: at height 512, cell (2, 3) is entry 1027.
uint16_t WorldGeneration::GetBlock(eng::Vector2Int cell) const {
  if (width == 0 || height == 0 || worldBlocks.empty()) return 0;
  int x = std::clamp(cell.x, 0, static_cast<int>(width) - 1);
  int y = std::clamp(cell.y, 0, static_cast<int>(height) - 1);
  return worldBlocks[static_cast<size_t>(x) * height + y];
}

void WorldGeneration::SetBlock(eng::Vector2Int cell, uint16_t id) {
  if (width == 0 || height == 0 || worldBlocks.empty()) return;
  eng::Vector2Int c{std::clamp(cell.x, 0, static_cast<int>(width) - 1),
                    std::clamp(cell.y, 0, static_cast<int>(height) - 1)};
  if (ZQWorldStateSync::InterceptSetBlock(c, id)) return;
  worldBlocks[static_cast<size_t>(c.x) * height + c.y] = id;
  // Follows the write because the listeners run inside this call and may read the new block.
  UpdateChunkClosest(c);
  ZQWorldStateSync::NotifyBlockChanged(c, id);
}

// Raw write: no chunk is marked, no event fires and no sync is told, so the tiles show it after an
// UpdateWorld or another redraw of the chunk. Clamps one short of the far edge: at width 1024 the
// highest column written is 1022.
void WorldGeneration::SetBlockNoUpdate(eng::Vector2Int cell, uint16_t id) {
  if (width < 2 || height < 2 || worldBlocks.empty()) return;
  int x = std::clamp(cell.x, 0, static_cast<int>(width) - 2);
  int y = std::clamp(cell.y, 0, static_cast<int>(height) - 2);
  worldBlocks[static_cast<size_t>(x) * height + y] = id;
}

// --- Chunks --------------------------------------------------------------------

int ChunkEvent::AddListener(std::function<void()> fn) {
  listeners_.emplace_back(nextId_, std::make_shared<std::function<void()>>(std::move(fn)));
  return nextId_++;
}
void ChunkEvent::RemoveListener(int id) {
  for (auto& l : listeners_)
    if (l.first == id) l.second = nullptr;  // dropped after any dispatch in progress
  // While a dispatch runs, the emptied entry stays, since erasing it would shift the indexes
  // Invoke is counting through.
  if (depth_ == 0) Compact();
}
void ChunkEvent::Compact() {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l.second; }),
                   listeners_.end());
}
void ChunkEvent::Invoke() {
  // By index and without copying: bulk writes fire this thousands of times.
  // Listeners added during the dispatch wait for the next one.
  ++depth_;
  size_t n = listeners_.size();
  for (size_t i = 0; i < n && i < listeners_.size(); ++i)
    if (listeners_[i].second) {
      auto fn = listeners_[i].second;  // kept alive while it runs; the vector may grow
      (*fn)();
    }
  // A listener may set off this same event again; the outermost Invoke does the erasing. A
  // listener must not rebuild the chunks, for that destroys the event being dispatched.
  if (--depth_ == 0) Compact();
}

eng::Tilemap* WorldGeneration::chunkAt(int cx, int cy) const {
  if (!ChunkInGrid(cx, cy) || chunks.empty()) return nullptr;
  return chunks[ChunkIndex(cx, cy)];
}

// Gives the chunk's centre, with the grid's middle at the origin: 16 chunks across put chunk 0 at
// -8 * 64 + 32 = -480.
eng::Vector3 WorldGeneration::ChunkPosition(int cx, int cy) const {
  return {(cx - chunkWidth * 0.5f) * CHUNKSIZE + CHUNKSIZE / 2,
          (cy - chunkHeight * 0.5f) * CHUNKSIZE + CHUNKSIZE / 2, 0};
}

std::pair<uint32_t, uint32_t> WorldGeneration::LayerChunkCounts() {
  constexpr uint32_t kDefaultW = 16, kDefaultH = 8, kMaxChunks = 64;
  auto path = eng::Files::SafeJoin(eng::Files::AssetsDir(), "world/grid.json");
  auto text = path ? eng::Files::ReadText(*path, 1u << 16) : std::nullopt;
  if (!text) return {kDefaultW, kDefaultH};
  std::string err;
  eng::json j = eng::ParseJson(*text, &err);
  // Each key falls back on its own, so a bad width leaves a valid height in force. Within an
  // object, a missing or non-integer value does so without a log.
  auto read = [&](const char* key, uint32_t fallback) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return fallback;
    int64_t v = j[key].get<int64_t>();
    if (v < 1 || v > kMaxChunks) {
      eng::Log::Warning(std::string("[World] world/grid.json: ") + key + " out of range");
      return fallback;
    }
    return static_cast<uint32_t>(v);
  };
  if (!j.is_object()) eng::Log::Warning("[World] world/grid.json could not be read " + err);
  return {read("chunkWidth", kDefaultW), read("chunkHeight", kDefaultH)};
}

// chunkWidth and chunkHeight must be set beforehand. The chunks come out empty and undrawn:
// UpdateWorld fills the tiles and UpdateChunkVisibility turns the renderers on.
void WorldGeneration::InstantiateChunks() {
  DestroyChunks();
  width = chunkWidth * CHUNKSIZE;
  height = chunkHeight * CHUNKSIZE;
  // A block array of the right size is kept, so blocks laid before the chunks exist survive;
  // otherwise it is refilled with 0.
  if (worldBlocks.size() != static_cast<size_t>(width) * height)
    worldBlocks.assign(static_cast<size_t>(width) * height, 0);
  if (!worldGrid) worldGrid = eng::GameObject::Create("Grid", gameObject());
  size_t n = static_cast<size_t>(chunkWidth) * chunkHeight;
  chunkObjects.assign(n, nullptr);
  chunks.assign(n, nullptr);
  renderChunks.assign(n, nullptr);
  chunkScripts.assign(n, nullptr);
  ChunkUpdated.assign(n, ChunkEvent{});
  chunkDrawn.assign(n, 0);
  redrawPending_.assign(n, 0);
  redrawQueue_.clear();
  for (int cx = 0; cx < static_cast<int>(chunkWidth); ++cx) {
    for (int cy = 0; cy < static_cast<int>(chunkHeight); ++cy) {
      size_t i = ChunkIndex(cx, cy);
      eng::GameObject* go = eng::GameObject::Create("Chunk", worldGrid);
      go->SetLayer(kChunkLayer);
      go->SetTag(kChunkTag);
      go->transform().SetPosition(ChunkPosition(cx, cy));
      auto* map = go->AddComponent<eng::Tilemap>();
      map->SetChunkAlignment({-CHUNKSIZE / 2, -CHUNKSIZE / 2});
      auto* rb = go->AddComponent<eng::Rigidbody2D>();
      rb->SetBodyType(eng::RigidbodyType2D::Static);
      go->AddComponent<eng::TilemapCollider2D>();
      go->AddComponent<eng::TilemapShadowCaster2D>();
      auto* script = go->AddComponent<ChunkScript>();
      script->pos = {cx, cy};
      chunkObjects[i] = go;
      chunks[i] = map;
      auto* renderer = go->AddComponent<eng::TilemapRenderer>();
      renderer->sortingOrder = kChunkSortingOrder;
      renderer->SetEnabled(false);  // until the visibility window turns it on
      renderChunks[i] = renderer;
      chunkScripts[i] = script;
    }
  }
}

void WorldGeneration::DestroyChunks() {
  for (eng::GameObject* go : chunkObjects)
    if (go) eng::Engine::DestroyImmediate(go);
  chunkObjects.clear();
  chunks.clear();
  renderChunks.clear();
  chunkScripts.clear();
  ChunkUpdated.clear();
  chunkDrawn.clear();
  redrawPending_.clear();
  // Queued indexes refer to the old arrays; a later flush would use them on emptied ones.
  redrawQueue_.clear();
}

void WorldGeneration::UpdateChunkClosest(eng::Vector2Int cell) {
  UpdateChunk({cell.x / CHUNKSIZE, cell.y / CHUNKSIZE});
}

void WorldGeneration::UpdateChunk(eng::Vector2Int chunk) {
  if (chunks.empty()) return;  // a bare grid (no chunk objects yet) has nothing to redraw
  if (!ChunkInGrid(chunk.x, chunk.y)) {
    eng::Log::Error("UpdateChunk: chunk (" + std::to_string(chunk.x) + ", " + std::to_string(chunk.y) +
                    ") is outside the chunk grid");
    return;
  }
  size_t i = ChunkIndex(chunk.x, chunk.y);
  // The flag lets a chunk enter the queue once per flush, while the event fires on every call: a
  // hundred writes in one chunk can cost one redraw and a hundred dispatches. Listeners may run
  // before the tiles change, so they have to read worldBlocks.
  if (!redrawPending_[i]) {
    redrawPending_[i] = 1;
    redrawQueue_.push_back(i);
  }
  ChunkUpdated[i].Invoke();
}

void WorldGeneration::RedrawChunkNow(int cx, int cy) {
  eng::Tilemap* map = chunks[ChunkIndex(cx, cy)];
  if (!map) return;
  const eng::CellBounds area{-CHUNKSIZE / 2, -CHUNKSIZE / 2, CHUNKSIZE / 2, CHUNKSIZE / 2};
  // The source starts at the chunk's first cell and steps by height from column to column: chunk
  // (1, 2) at height 512 starts at 64 * 512 + 128 = 32896.
  map->SetTilesById(area, &worldBlocks[static_cast<size_t>(cx * CHUNKSIZE) * height + cy * CHUNKSIZE], height, tiles);
}

void WorldGeneration::FlushChunkRedraws() {
  if (redrawQueue_.empty()) return;
  std::vector<size_t> queue;
  // The swap leaves an empty queue, so a chunk marked during the redraws goes into the next flush
  // and the vector being walked does not change.
  queue.swap(redrawQueue_);
  for (size_t i : queue) {
    redrawPending_[i] = 0;
    // Undoes ChunkIndex: with 8 chunks per column, index 19 is chunk (2, 3).
    RedrawChunkNow(static_cast<int>(i / chunkHeight), static_cast<int>(i % chunkHeight));
  }
}

void WorldGeneration::UpdateWorld() {
  redrawQueue_.clear();
  std::fill(redrawPending_.begin(), redrawPending_.end(), 0);
  if (chunks.empty()) return;
  for (int cx = 0; cx < static_cast<int>(chunkWidth); ++cx)
    for (int cy = 0; cy < static_cast<int>(chunkHeight); ++cy) RedrawChunkNow(cx, cy);
}

// Catches what no physics query or step has flushed during the frame.
void WorldGeneration::LateUpdate() {
  FlushChunkRedraws();
}

eng::Tilemap* WorldGeneration::GetClosestChunk(eng::Vector2Int cell) const {
  if (chunks.empty()) return nullptr;
  // Pending tiles are written first, so the caller gets a tilemap with the marked changes already
  // in it.
  const_cast<WorldGeneration*>(this)->FlushChunkRedraws();
  int cx = std::clamp(cell.x / CHUNKSIZE, 0, static_cast<int>(chunkWidth) - 1);
  int cy = std::clamp(cell.y / CHUNKSIZE, 0, static_cast<int>(chunkHeight) - 1);
  return chunks[ChunkIndex(cx, cy)];
}

eng::Renderer* WorldGeneration::GetClosestChunkRenderer(eng::Vector2Int cell) const {
  if (renderChunks.empty()) return nullptr;
  int cx = std::clamp(cell.x / CHUNKSIZE, 0, static_cast<int>(chunkWidth) - 1);
  int cy = std::clamp(cell.y / CHUNKSIZE, 0, static_cast<int>(chunkHeight) - 1);
  return renderChunks[ChunkIndex(cx, cy)];
}

ChunkScript* WorldGeneration::GetClosestChunkScript(eng::Vector2 pos) const {
  if (chunkScripts.empty()) return nullptr;
  eng::Vector2Int cell = WorldToBlockPos(pos);
  int cx = std::clamp(cell.x / CHUNKSIZE, 0, static_cast<int>(chunkWidth) - 1);
  int cy = std::clamp(cell.y / CHUNKSIZE, 0, static_cast<int>(chunkHeight) - 1);
  return chunkScripts[ChunkIndex(cx, cy)];
}

eng::TilePtr WorldGeneration::ZQTile(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= tiles.size()) return nullptr;
  return tiles[static_cast<size_t>(id)];
}

eng::Vector3 WorldGeneration::CameraPosition() const {
  eng::Camera* cam = mainCam ? mainCam : eng::Camera::main();
  return cam ? cam->transform().position() : eng::Vector3{};
}

void WorldGeneration::UpdateChunkVisibility() {
  if (generatingWorld || chunks.empty()) return;
  eng::Vector3 cam = CameraPosition();
  // Integer division truncates toward zero, so the centre can be the chunk
  // right of the camera for a camera just left of the middle.
  int cx = static_cast<int>(chunkWidth * 0.5f) + static_cast<int>(cam.x) / CHUNKSIZE;
  // With 8 chunks in height, y 70 gives 4 + 1 = 5, while y 10 and y -10 both give 4.
  int cy = static_cast<int>(chunkHeight * 0.5f) + static_cast<int>(cam.y) / CHUNKSIZE;
  // Visits 7 by 7 chunks, turns the inner 5 by 5 on and the outer ring off. A step of one chunk
  // thus switches off the row left behind; chunks beyond the ring keep their state, which
  // DisableAllChunks can clear after a longer jump.
  for (int i = cx - 3; i <= cx + 3; ++i) {
    for (int j = cy - 3; j <= cy + 3; ++j) {
      if (!ChunkInGrid(i, j)) continue;
      bool on = i != cx - 3 && i != cx + 3 && j != cy - 3 && j != cy + 3;
      size_t k = ChunkIndex(i, j);
      chunkDrawn[k] = on ? 1 : 0;
      if (renderChunks[k]) renderChunks[k]->SetEnabled(on);
    }
  }
}

void WorldGeneration::DisableAllChunks() {
  std::fill(chunkDrawn.begin(), chunkDrawn.end(), 0);
  for (eng::Renderer* r : renderChunks)
    if (r) r->SetEnabled(false);
}

void WorldGeneration::RefreshChunkWindow(eng::Vector3 cam) {
  if (chunks.empty()) return;
  float dx = cam.x - lastCameraPos.x, dy = cam.y - lastCameraPos.y, dz = cam.z - lastCameraPos.z;
  // Compares a squared distance with 32, so a move of about 5.7 units is enough, z included.
  if (dx * dx + dy * dy + dz * dz > static_cast<float>(HALFCHUNKSIZE())) {
    lastCameraPos = cam;
    if (!chunks.empty() && !instantiatingWorld) UpdateChunkVisibility();
  }
}
