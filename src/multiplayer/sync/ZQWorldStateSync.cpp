/*
 * Keeps the clients' block grid and entities in line with the authority's during adventure play. A
 * client announces its layer and terrain hash once its world stands; the authority answers with
 * the grid in tiles if the hashes differ, then with the entities, and the client hashes the result
 * and asks again on a mismatch. In between, client edits go to the authority as requests, and
 * accepted changes are gathered per frame and broadcast in batches. Writes that come from the
 * network run under suppressBlockNotify, so the setter's hooks do not send them round again.
 * Packets that arrive before the client's world is ready wait in pendingClientPackets until Update
 * applies them.
 */
#include "multiplayer/sync/ZQWorldStateSync.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "body/Body.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQFullStateSyncV106.h"
#include "multiplayer/sync/ZQInvulnerabilityController.h"
#include "multiplayer/sync/ZQMultiplayerItemActionSync.h"
#include "multiplayer/sync/ZQMultiplayerActionSync.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQSyncModule.h"
#include "world/WorldGeneration.h"

using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;

ZQWorldStateSync* ZQWorldStateSync::instance = nullptr;
bool ZQWorldStateSync::suppressBlockNotify = false;
int32_t ZQWorldStateSync::nextEntityId = 1;

namespace {

void RegisterReset() {
  // The static flag keeps the reset from being registered again when a later instance wakes.
  static bool registered = false;
  if (registered) return;
  registered = true;
  eng::Statics::RegisterReset("ZQWorldStateSync", [] {
    ZQWorldStateSync::suppressBlockNotify = false;
    ZQWorldStateSync::nextEntityId = 1;
  });
}

ZQMultiplayerRuntime* Runtime() { return ZQMultiplayerRuntime::Instance; }

bool RunningRuntime() {
  ZQMultiplayerRuntime* rt = Runtime();
  return rt && rt->IsRunning();
}

bool Authority() {
  ZQMultiplayerRuntime* rt = Runtime();
  return rt && rt->IsSimulationAuthority();
}

std::string ActiveScene() {
  eng::Engine* e = eng::Engine::currentOrNull();
  return e && e->activeScene() ? e->activeScene()->name() : std::string();
}

float Now() { return eng::Time::unscaledTime(); }

// Writes with the hooks held back, clearing the guard whatever happens.
template <class F>
void Replicated(F&& write) {
  // The guard is a plain flag, not a counter: a nested call would clear it for the rest of the
  // outer write, so keep these calls flat.
  ZQWorldStateSync::suppressBlockNotify = true;
  try {
    write();
  } catch (...) {
    ZQWorldStateSync::suppressBlockNotify = false;
    throw;
  }
  ZQWorldStateSync::suppressBlockNotify = false;
}

// Clamping before the cast keeps a value from wrapping: 70000 becomes 65535 instead of 4464, and
// -1 becomes 0 instead of 65535.
uint16_t ClampBlock(int32_t b) { return static_cast<uint16_t>(std::clamp<int32_t>(b, 0, 65535)); }

// The world's setter would clamp a stray cell onto the border; a cell outside
// the grid is refused instead, so no other cell is written in its place.
bool InGrid(const WorldGeneration& w, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && static_cast<uint32_t>(x) < w.width && static_cast<uint32_t>(y) < w.height;
}

void Refused(const std::string& why, const std::string& text) {
  eng::Log::Warning("World sync refused " + why + ": " + text.substr(0, 96));
}

constexpr uint64_t kFnvPrime = 0x100000001B3ull;

}  // namespace

// ---------------------------------------------------------------------------
// Lifecycle

void ZQWorldStateSync::Awake() {
  RegisterReset();
  zq_sync::ClaimModule(instance, this);
}

void ZQWorldStateSync::OnDestroy() { eng::ReleaseSingleton(instance, this); }

ZQWorldStateSync* ZQWorldStateSync::EnsureInstance() { return zq_sync::EnsureModule(instance); }

bool ZQWorldStateSync::IsAdventureGameplay() {
  return S::Enabled && S::GameMode == ZQMultiplayerGameMode::Adventure && !S::IsPlaza() &&
         eng::EqualsIgnoreCase(ActiveScene(), "SampleScene");
}

bool ZQWorldStateSync::WorldReady() {
  WorldGeneration* w = WorldGeneration::world;
  // A layer fading out for its successor is as good as gone: announcing it would
  // fetch the next layer's grid for the old one, and changes for the next layer
  // wait until it stands.
  return IsAdventureGameplay() && w && w->worldExists() && !w->generatingWorld && !w->doingRegen;
}

// Drops what belongs to one layer. runningTransfers stays, because its entries are removed by the
// transfers themselves when they end.
void ZQWorldStateSync::ClearTables() {
  pendingClientPackets.clear();
  // Changes of a layer that is gone mean nothing on the next one.
  pendingBlocks.clear();
  pendingBlockIndex.clear();
  hostEntities.clear();
  clientEntities.clear();
  nextEntityId = 1;
}

void ZQWorldStateSync::ResetSession() {
  // The two statics are reset before the instance test, so they are put back even when no module
  // exists.
  suppressBlockNotify = false;
  nextEntityId = 1;
  if (!instance) return;
  ZQWorldStateSync& s = *instance;
  s.pendingClientPackets.clear();
  s.hostEntities.clear();
  s.clientEntities.clear();
  s.runningTransfers.clear();
  s.pendingBlocks.clear();
  s.pendingBlockIndex.clear();
  // A negative time means that no resync has been asked for yet, so RequestResync does not apply
  // its interval to the first one.
  s.lastResyncRequest = -1;
  s.nextHostScan = s.nextHostDiscovery = s.nextClientCheck = s.nextSpawnerSweep = 0;
  s.lastAnnouncedBiome = s.incomingTerrainBiome = INT32_MIN;
  s.wantReadyAnnouncement = s.wasWorldReady = false;
  s.terrainSerial = 0;
  s.incomingTerrainSerial = -1;
  s.incomingTerrainWidth = s.incomingTerrainHeight = 0;
  s.incomingTerrainExpectedHash = 0;
  s.lastScene.clear();
}

void ZQWorldStateSync::BeginLayerTransition(int32_t) {
  ZQWorldStateSync* s = EnsureInstance();
  if (!s) return;
  s->ClearTables();
  // Zero makes the timed work due at once when the next layer is ready, instead of after the rest
  // of an old interval.
  s->nextHostScan = s->nextHostDiscovery = s->nextClientCheck = s->nextSpawnerSweep = 0;
  s->lastAnnouncedBiome = INT32_MIN;
  // Only a client owes an announcement. Update sends it when the new layer stands, and clearing
  // lastAnnouncedBiome makes even a return to the same depth count as new.
  s->wantReadyAnnouncement = Runtime() && !Authority();
  s->wasWorldReady = false;
  // Without a current serial, tiles still arriving from the old layer's transfer are ignored.
  s->incomingTerrainSerial = -1;
}

void ZQWorldStateSync::RegisterWithRouters() {
  X::SetClientHandler(X::ClientSlot::WorldState, [](const std::string& t) { return HandleClientExtension(t); });
  X::SetServerHandler(X::ServerSlot::WorldState,
                      [](int32_t sender, const std::string& t) { return HandleServerExtension(sender, t); });
  X::services().handleWorldReady = [](int32_t p, const std::string& t) { HandleWorldReady(p, t); };
  X::services().sessionResets.push_back([] { ResetSession(); });
  ZQMultiplayerRuntime::Hooks().sendWorldReady = [] { SendWorldReady(); };
  // The world's other modules take their slots with it.
  ZQFullStateSyncV106::RegisterWithRouters();
  ZQFullStateSyncV106::RegisterGameMembers();
  ZQInvulnerabilityController::RegisterHooks();
  ZQMultiplayerItemActionSync::RegisterWithRouters();
}

// ---------------------------------------------------------------------------
// The tile setter's hooks

namespace {
// The layer's own build writes its grid through the same calls as play does. Every device of
// the session builds the layer from the session's seed, so those writes are its own: neither
// asked of the authority nor sent to the others (the grids are compared once the build is done).
bool LayerBeingBuilt() {
  const WorldGeneration* w = WorldGeneration::world;
  return w && w->generatingWorld;
}
}  // namespace

// True means the edit is taken over here and false leaves it to the caller. A client's edit
// becomes a "WBR" request and shows in its grid only when the authority's broadcast returns, while
// the authority and replicated writes pass straight through.
bool ZQWorldStateSync::InterceptSetBlock(eng::Vector2Int cell, uint16_t id) {
  if (suppressBlockNotify || !IsAdventureGameplay() || LayerBeingBuilt()) return false;
  // While the players elect a new host nobody owns the grid: an edit would
  // stay on this device alone, so it waits for the new host like any other.
  if (Runtime() && Runtime()->MigrationInProgress()) return true;
  if (!RunningRuntime() || Authority()) return false;
  // A replayed explosion digs the same cells on every player.
  if (ZQMultiplayerActionSync::IsApplyingReplicatedExplosion()) return false;
  Body* body = X::GetLocalBody();
  WorldGeneration* w = WorldGeneration::world;
  if (!body || !w) return true;
  eng::Vector3 p = body->gameObject()->transform().position();
  eng::Vector2 c = w->BlockToWorldPos(cell);
  // The same limit is checked again by the authority against the position it knows for the player;
  // testing here saves a request that would be dropped.
  if (std::hypot(p.x - c.x, p.y - c.y) > MaxEditDistance) return true;
  Runtime()->SendExtensionToServer("WBR|" + std::to_string(cell.x) + "|" + std::to_string(cell.y) + "|" +
                                   std::to_string(id));
  return true;
}

void ZQWorldStateSync::NotifyBlockChanged(eng::Vector2Int cell, uint16_t id) {
  if (suppressBlockNotify || !IsAdventureGameplay() || !RunningRuntime() || LayerBeingBuilt()) return;
  ZQWorldStateSync* s = EnsureInstance();
  if (!Authority()) return;
  // With a module the change waits for LateUpdate and joins the frame's batch; without one it is
  // sent alone at once.
  if (s) {
    s->QueueBlockBroadcast(cell, id);
    return;
  }
  Runtime()->BroadcastExtensionFromHost("WB|" + std::to_string(cell.x) + "|" + std::to_string(cell.y) + "|" +
                                        std::to_string(id));
}

void ZQWorldStateSync::QueueBlockBroadcast(eng::Vector2Int cell, uint16_t id) {
  // The index maps a cell to its place in pendingBlocks, so both must be cleared together. If cell
  // (4, 7) is set to 3 and then to 0, the second call finds place 0 and overwrites it, and one
  // triple "|4|7|0" goes out.
  auto [it, fresh] = pendingBlockIndex.try_emplace({cell.x, cell.y}, pendingBlocks.size());
  if (fresh) pendingBlocks.emplace_back(cell, id);
  else pendingBlocks[it->second].second = id;  // a cell changed twice in a frame goes out once, as it is now
}

std::vector<std::string> ZQWorldStateSync::BuildBlockTexts(
    const std::vector<std::pair<eng::Vector2Int, uint16_t>>& cells, size_t maxText) {
  std::vector<std::string> texts;
  std::string text = "WB";
  for (const auto& [cell, id] : cells) {
    std::string triple = "|" + std::to_string(cell.x) + "|" + std::to_string(cell.y) + "|" + std::to_string(id);
    // A text is closed before a triple that would pass maxText, so no triple is split. With
    // maxText 20 and triples of 7 characters, two fit (2 + 7 + 7 = 16) and the third opens a new
    // text. The size test against 2 keeps a bare "WB" from being pushed when a single triple is
    // too long by itself.
    if (text.size() > 2 && text.size() + triple.size() > maxText) {
      texts.push_back(std::move(text));
      text = "WB";
    }
    text += triple;
  }
  if (text.size() > 2) texts.push_back(std::move(text));
  return texts;
}

void ZQWorldStateSync::FlushBlockChanges() {
  if (pendingBlocks.empty()) return;
  std::vector<std::pair<eng::Vector2Int, uint16_t>> cells;
  // The queue is emptied before the checks, so changes gathered by a device that is no longer the
  // authority, or has left adventure play, are discarded instead of being sent later.
  cells.swap(pendingBlocks);
  pendingBlockIndex.clear();
  ZQMultiplayerRuntime* rt = Runtime();
  if (!rt || !rt->IsRunning() || !Authority() || !IsAdventureGameplay()) return;
  for (const std::string& t : BuildBlockTexts(cells)) rt->BroadcastExtensionFromHost(t);
}

void ZQWorldStateSync::LateUpdate() {
  if (instance == this) FlushBlockChanges();
}

// ---------------------------------------------------------------------------
// The authority's side

bool ZQWorldStateSync::HandleServerExtension(int32_t sender, const std::string& text) {
  if (text.empty()) return false;
  std::vector<std::string> f = X::Split(text);
  if (!EnsureInstance()) return false;
  // A resync is forced: the grid is sent whatever the hash says, and the transfer is not entered
  // in runningTransfers. The serial must be a number but is not used further.
  if (f[0] == "WRESYNC" && f.size() >= 3) {
    int32_t serial = 0;
    uint64_t hash = 0;
    if (X::TryInt(f[1], serial) && ParseHash(f[2], hash) && Authority() && IsAdventureGameplay())
      instance->StartRoutine(instance->SendTerrainAndEntitySnapshot(sender, INT32_MIN, hash, true));
    return true;
  }
  if (f[0] == "WBR" && f.size() >= 4) {
    int32_t x = 0, y = 0, b = 0;
    WorldGeneration* w = WorldGeneration::world;
    if (!X::TryInt(f[1], x) || !X::TryInt(f[2], y) || !X::TryInt(f[3], b) || !IsAdventureGameplay() || !w ||
        !w->worldExists())
      return true;
    if (!InGrid(*w, x, y)) {
      Refused("a request outside the grid from player " + std::to_string(sender), text);
      return true;
    }
    ZQMultiplayerRuntime* rt = Runtime();
    eng::Vector3 pos;
    // Reach is measured from the position the authority holds for the sender, not from anything in
    // the request; without a known position the request is dropped.
    if (!rt || !rt->TryGetPlayerWorldPosition(sender, pos)) return true;
    eng::Vector2 c = w->BlockToWorldPos({x, y});
    if (std::hypot(pos.x - c.x, pos.y - c.y) > MaxEditDistance) return true;
    uint16_t id = ClampBlock(b);
    // The write runs with the hooks silenced, so NotifyBlockChanged does not queue it and the line
    // below has to.
    Replicated([&] { w->SetBlock(eng::Vector2Int{x, y}, id); });
    // With the frame's other changes, so a cell's last value is the one that goes out last.
    instance->QueueBlockBroadcast({x, y}, id);
    return true;
  }
  if (f[0] == "WER" && f.size() >= 13) {
    instance->ApplyClientEntityRequest(sender, f);
    return true;
  }
  return false;
}

void ZQWorldStateSync::HandleWorldReady(int32_t player, const std::string& text) {
  std::vector<std::string> f = X::Split(text);
  int32_t layer = INT32_MIN;
  // A missing layer stays INT32_MIN and an unreadable one becomes 0. A missing or unreadable hash
  // ends as 0, which makes the transfer send the whole grid.
  if (f.size() > 1 && !X::TryInt(f[1], layer)) layer = 0;
  uint64_t hash = 0;
  if (f.size() > 2 && !ParseHash(f[2], hash)) hash = 0;
  SendSnapshotToPlayerInternal(player, layer, hash);
}

void ZQWorldStateSync::SendSnapshotToPlayerInternal(int32_t player, int32_t clientLayer, uint64_t clientHash) {
  if (!Runtime() || !Authority() || !IsAdventureGameplay()) return;
  ZQWorldStateSync* s = EnsureInstance();
  if (!s) return;
  // A client announces once when its world becomes ready and once when its body
  // is found or its layer is done; a report for the same layer while its transfer
  // runs would send the grid twice: the transfer's end check answers it.
  auto it = s->runningTransfers.find(player);
  if (it != s->runningTransfers.end() && it->second.first == clientLayer) return;
  s->StartRoutine(s->SendTerrainAndEntitySnapshot(player, clientLayer, clientHash, false));
}

eng::Routine ZQWorldStateSync::SendTerrainAndEntitySnapshot(int32_t player, int32_t clientLayer,
                                                             uint64_t clientHash, bool force) {
  // The destructor removes the player's entry on every way out of the coroutine, the early
  // co_return lines included; a leftover entry would block later reports for that layer. Forced
  // transfers add no entry and so remove none.
  struct Running {
    ZQWorldStateSync* self;
    int32_t player;
    bool on;
    ~Running() {
      if (on && instance == self) self->runningTransfers.erase(player);
    }
  } running{this, player, !force};
  if (!force) runningTransfers[player] = {clientLayer, clientHash};
  const float deadline = eng::Time::realtimeSinceStartup() + 20;
  // The client may be ready before the authority's own layer is. The transfer waits up to 20
  // seconds for it, and the test after the loop gives up if that was not enough.
  while ((!Runtime() || !Authority() || !WorldReady()) && eng::Time::realtimeSinceStartup() < deadline)
    co_await eng::NextFrame();
  WorldGeneration* w = WorldGeneration::world;
  ZQMultiplayerRuntime* rt = Runtime();
  if (!rt || !Authority() || !WorldReady() || !w) co_return;
  const int32_t layer = w->biomeDepth;
  const uint64_t hash = ComputeTerrainHash(*w);
  // The grid is skipped only when the layer matches and the client's hash is nonzero and equal to
  // ours. The reset and the entities are sent in either case.
  const bool needed = force || clientLayer != layer || clientHash == 0 || clientHash != hash;
  eng::Log::Info("World sync: player " + std::to_string(player) + " reports " + HashText(clientHash) + ", ours " +
                 HashText(hash) + (needed ? ": sending the whole grid" : ": the terrain agrees"));
  // A fresh serial ties header, tiles and end together, so the client can tell this transfer's
  // parts from those of an earlier one.
  const int32_t serial = ++terrainSerial;
  // The grid's texts are counted, so the log tells what a join cost.
  size_t gridBytes = 0;
  auto send = [&](const std::string& text) {
    gridBytes += text.size();
    rt->SendExtensionToPlayer(player, text);
  };
  rt->SendExtensionToPlayer(player, "WRESET|" + std::to_string(layer) + "|" + std::to_string(serial));
  if (needed) {
    const int width = static_cast<int>(w->width), height = static_cast<int>(w->height);
    send("WTB|" + std::to_string(serial) + "|" + std::to_string(layer) + "|" + std::to_string(width) + "|" +
         std::to_string(height) + "|" + HashText(hash));
    int sinceBreak = 0;
    for (int y0 = 0; y0 < height; y0 += TileSize) {
      // The last row and column of tiles are cut to what is left: a height of TileSize + 5 gives a
      // second row of tiles that is 5 cells high.
      const int th = std::min(TileSize, height - y0);
      for (int x0 = 0; x0 < width; x0 += TileSize) {
        const int tw = std::min(TileSize, width - x0);
        // The layer may have gone while we waited a frame.
        if (WorldGeneration::world != w || !Runtime()) co_return;
        send("WTC|" + std::to_string(serial) + "|" + std::to_string(x0) + "|" + std::to_string(y0) + "|" +
             std::to_string(tw) + "|" + std::to_string(th) + "|" + EncodeTile(*w, x0, y0, tw, th));
        // Spreading the tiles over frames keeps one join from filling a single frame. The world
        // can change during each wait, hence the checks before the next tile and before the end
        // text.
        if (++sinceBreak == TilesPerFrame) {
          sinceBreak = 0;
          co_await eng::NextFrame();
        }
      }
    }
    if (WorldGeneration::world != w || !Runtime()) co_return;
    // The end text repeats the hash taken before the first tile, which is what the client compares
    // its finished grid with.
    send("WTE|" + std::to_string(serial) + "|" + HashText(hash));
    eng::Log::Info("World sync: the grid went to player " + std::to_string(player) + " in " +
                   std::to_string(gridBytes) + " bytes");
  }
  // Each exchange ends with the world's entities as they are now.
  DiscoverHostEntities();
  TickHostEntities(false);
  SendEntitySnapshotTo(player);
}

// ---------------------------------------------------------------------------
// The client's side

bool ZQWorldStateSync::HandleClientExtension(const std::string& text) {
  static const char* kPrefixes[] = {"WB|", "WES|", "WED|", "WRESET", "WTB|", "WTC|", "WTE|"};
  bool ours = false;
  for (const char* p : kPrefixes) ours |= eng::StartsWith(text, p);
  if (!ours) return false;
  ZQWorldStateSync* s = EnsureInstance();
  if (!s) return true;
  // Texts that come too early are kept in order of arrival, so a header still precedes its tiles
  // when Update replays them. A layer transition empties the list.
  if (WorldReady()) s->ApplyClientPacket(text);
  else s->pendingClientPackets.push_back(text);
  return true;
}

void ZQWorldStateSync::ApplyClientPacket(const std::string& text) {
  std::vector<std::string> f = X::Split(text);
  WorldGeneration* w = WorldGeneration::world;
  const std::string& tag = f[0];
  if (tag == "WB") {
    if (!w || !w->worldExists()) return;
    // One cell or a batch of them, checked whole before any is written.
    std::vector<std::pair<eng::Vector2Int, uint16_t>> cells;
    // The tag is followed by whole triples: 7 fields are one tag and two cells, since (7 - 1) % 3
    // is 0, while 6 fields are refused.
    bool ok = f.size() >= 4 && (f.size() - 1) % 3 == 0;
    for (size_t i = 1; ok && i + 2 < f.size(); i += 3) {
      int32_t x = 0, y = 0, b = 0;
      ok = X::TryInt(f[i], x) && X::TryInt(f[i + 1], y) && X::TryInt(f[i + 2], b) && InGrid(*w, x, y);
      if (ok) cells.emplace_back(eng::Vector2Int{x, y}, ClampBlock(b));
    }
    if (!ok) {
      Refused("a block change", text);
      // The refused change may have left this grid behind the authority's, so the whole terrain is
      // compared again through a resync.
      RequestResync();
      return;
    }
    Replicated([&] {
      for (const auto& [cell, id] : cells) w->SetBlock(cell, id);
    });
    return;
  }
  if (tag == "WTB") {
    int32_t v[4];
    uint64_t hash = 0;
    bool ok = f.size() >= 6;
    for (int i = 0; ok && i < 4; ++i) ok = X::TryInt(f[1 + i], v[i]);
    // The fields of the transfer are set only after the entire header has been read, so a bad one
    // leaves an earlier transfer as it was.
    if (!ok || !ParseHash(f[5], hash) || v[2] <= 0 || v[3] <= 0) {
      Refused("a transfer header", text);
      RequestResync();
      return;
    }
    incomingTerrainSerial = v[0];
    incomingTerrainBiome = v[1];
    incomingTerrainWidth = v[2];
    incomingTerrainHeight = v[3];
    incomingTerrainExpectedHash = hash;
    return;
  }
  if (tag == "WTC") {
    int32_t serial = 0, x0 = 0, y0 = 0, tw = 0, th = 0;
    if (f.size() < 7 || !X::TryInt(f[1], serial) || serial != incomingTerrainSerial || !w || !w->worldExists())
      return;  // a tile of another transfer, or of none
    if (!HeaderMatchesWorld(*w)) return;  // the layers come together first; nothing to ask for yet
    // A tile must lie inside the grid it was announced for and carry exactly its cells;
    // a refused tile leaves the grid short of the announced hash, so "WTE" asks again.
    std::string data;
    // The position is compared with the size minus the tile, which avoids adding two received
    // numbers that could overflow. On a width of 100, a tile 10 wide may start at 90 but not at
    // 91. The tile's size is bounded first, so the byte count, two per cell, stays small.
    if (!X::TryInt(f[2], x0) || !X::TryInt(f[3], y0) || !X::TryInt(f[4], tw) || !X::TryInt(f[5], th) || tw <= 0 ||
        th <= 0 || tw > TileSize || th > TileSize || x0 < 0 || y0 < 0 || x0 > incomingTerrainWidth - tw ||
        y0 > incomingTerrainHeight - th || !eng::Base64Decode(f[6], data) ||
        data.size() != static_cast<size_t>(tw) * th * 2) {
      Refused("a terrain tile", text);
      return;
    }
    // Cells are rebuilt row by row with the low byte first, as EncodeTile wrote them: bytes 02 01
    // give 0x0102. The casts to uint8_t matter, because a signed char of 0x80 or more would fill
    // the upper bits with ones. The world is refreshed once, at "WTE", not per tile.
    Replicated([&] {
      size_t k = 0;
      for (int j = 0; j < th; ++j)
        for (int i = 0; i < tw; ++i, k += 2)
          w->Cell(x0 + i, y0 + j) = static_cast<uint16_t>(static_cast<uint8_t>(data[k]) |
                                                          (static_cast<uint8_t>(data[k + 1]) << 8));
    });
    return;
  }
  if (tag == "WTE") {
    int32_t serial = 0;
    uint64_t hash = 0;
    if (f.size() < 3 || !X::TryInt(f[1], serial) || serial != incomingTerrainSerial || !ParseHash(f[2], hash) || !w ||
        !w->worldExists())
      return;
    const bool sameGrid = HeaderMatchesWorld(*w);
    Replicated([&] { w->UpdateWorld(); });
    // The hash is taken after UpdateWorld, so it covers the grid as the refresh leaves it.
    const uint64_t mine = ComputeTerrainHash(*w);
    // The transfer is closed before the result is judged; later tiles with its serial are ignored
    // and RequestResync is free to ask again.
    incomingTerrainSerial = -1;
    // A transfer for another layer or grid size cannot succeed; asking again would
    // repeat it until the layer sync brings the two together, and the new
    // layer's announcement asks then.
    if (!sameGrid)
      eng::Log::Info("World sync: a transfer for layer " + std::to_string(incomingTerrainBiome) + ", " +
                     std::to_string(incomingTerrainWidth) + " x " + std::to_string(incomingTerrainHeight) +
                     ", does not fit this grid; waiting for the layers to meet");
    if (mine == hash) eng::Log::Info("World sync: the terrain agrees with the authority (" + HashText(mine) + ")");
    // This request does not wait for ResyncInterval, but it stamps the time, so a refused block
    // change shortly afterwards does not add another.
    if (mine != hash && sameGrid && RunningRuntime() && !Authority()) {
      Refused("the terrain after a transfer (hash " + HashText(mine) + ")", text);
      Runtime()->SendExtensionToServer("WRESYNC|" + std::to_string(serial) + "|" + HashText(mine));
      lastResyncRequest = Now();
    }
    return;
  }
  if (tag == "WES") return ApplyEntityState(f, text);
  if (tag == "WED") return ApplyEntityRemoval(f);
  // "WRESET" needs nothing.
}

bool ZQWorldStateSync::HeaderMatchesWorld(const WorldGeneration& w) const {
  return w.biomeDepth == incomingTerrainBiome && static_cast<int32_t>(w.width) == incomingTerrainWidth &&
         static_cast<int32_t>(w.height) == incomingTerrainHeight;
}

void ZQWorldStateSync::RequestResync() {
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !RunningRuntime() || Authority() || !IsAdventureGameplay()) return;
  // A transfer under way already ends in a check of its own.
  if (incomingTerrainSerial != -1) return;
  const float now = Now();
  if (lastResyncRequest >= 0 && now - lastResyncRequest < ResyncInterval) return;
  lastResyncRequest = now;
  // No transfer is being answered here, so the serial is sent as 0; the authority needs only a
  // readable number in that place.
  Runtime()->SendExtensionToServer("WRESYNC|0|" + HashText(ComputeTerrainHash(*w)));
}

// ---------------------------------------------------------------------------
// Readiness

void ZQWorldStateSync::SendWorldReady() {
  if (ZQWorldStateSync* s = EnsureInstance()) {
    // The wish is stored first, so a call made too early is not lost: Update tries again while the
    // world is ready.
    s->wantReadyAnnouncement = true;
    s->TryAnnounceWorldReady();
  }
}

void ZQWorldStateSync::AnnounceLayerReady() { SendWorldReady(); }

void ZQWorldStateSync::TryAnnounceWorldReady() {
  WorldGeneration* w = WorldGeneration::world;
  // On the authority or before the layer stands this returns with the wish still set, so the
  // announcement is delayed and not dropped.
  if (!wantReadyAnnouncement || !WorldReady() || !RunningRuntime() || Authority() || !w) return;
  // Before the welcome the text would go nowhere; the wish waits for it.
  if (Runtime()->IsConnecting()) return;
  const std::string hash = HashText(ComputeTerrainHash(*w));
  eng::Log::Info("World sync: announcing layer " + std::to_string(w->biomeDepth) + " (" + hash + ")");
  Runtime()->SendExtensionToServer("WORLDREADY|" + std::to_string(w->biomeDepth) + "|" + hash);
  wantReadyAnnouncement = false;
  // Remembering the layer stops Update from raising the wish again on its next pass.
  lastAnnouncedBiome = w->biomeDepth;
}

void ZQWorldStateSync::Update() {
  if (instance != this) return;
  std::string scene = ActiveScene();
  // Another scene means another world, so its tables, its announcement and any half-received
  // transfer are dropped before anything else runs.
  if (scene != lastScene) {
    lastScene = scene;
    ClearTables();
    wantReadyAnnouncement = wasWorldReady = false;
    lastAnnouncedBiome = INT32_MIN;
    incomingTerrainSerial = -1;
  }
  if (!IsAdventureGameplay() || !RunningRuntime()) return;
  const bool ready = WorldReady();
  WorldGeneration* w = WorldGeneration::world;
  if (!Authority() && ready) {
    // An announcement is due when the world has just become ready, or when its depth differs from
    // the last one announced, which also catches a change that never showed as unready.
    if (!wasWorldReady || (w && w->biomeDepth != lastAnnouncedBiome)) wantReadyAnnouncement = true;
    TryAnnounceWorldReady();
  }
  wasWorldReady = ready;
  const float now = Now();
  if (Authority()) {
    // Discovery runs less often than the scan of known entities, so a new entity can take up to
    // about 0.85 seconds to be found.
    if (ready && now >= nextHostDiscovery) {
      nextHostDiscovery = now + 0.85f;
      DiscoverHostEntities();
    }
    if (ready && now >= nextHostScan) {
      nextHostScan = now + 0.125f;
      TickHostEntities(false);
    }
    return;
  }
  if (!ready) return;
  if (!pendingClientPackets.empty()) {
    std::vector<std::string> pending;
    // Swapping the list out first leaves the member empty, so the loop does not walk a list that
    // could change under it.
    pending.swap(pendingClientPackets);
    for (const std::string& t : pending) ApplyClientPacket(t);
  }
  if (now >= nextClientCheck) {
    nextClientCheck = now + 0.16f;
    CheckClientLocalChanges();
  }
  if (now >= nextSpawnerSweep) {
    nextSpawnerSweep = now + 6;
    DisableClientSpawners();
  }
}

// ---------------------------------------------------------------------------
// Hash and tiles

uint64_t ZQWorldStateSync::ComputeTerrainHash() {
  WorldGeneration* w = WorldGeneration::world;
  return w ? ComputeTerrainHash(*w) : 0;
}

uint64_t ZQWorldStateSync::ComputeTerrainHash(const WorldGeneration& w) {
  // An empty world hashes to 0, the value the authority treats as no hash and answers with the
  // full grid.
  if (w.chunks.empty()) return 0;
  uint64_t h = 0x14650FB0739D0383ull;
  // Depth and size go in before the cells, so equal blocks on another layer or in another shape
  // still give a different start. The order of the steps is part of the protocol: both sides must
  // mix the same values in the same sequence.
  h = (h ^ static_cast<uint32_t>(w.biomeDepth)) * kFnvPrime;
  h = (h ^ static_cast<uint32_t>(w.width)) * kFnvPrime;
  h = (h ^ static_cast<uint32_t>(w.height)) * kFnvPrime;
  const size_t hgt = w.height;
  for (size_t y = 0; y < hgt; ++y)
    for (size_t x = 0; x < w.width; ++x) {
      // Cells are stored column by column but hashed row by row. With a height of 10, cell (3, 4)
      // is at 3 * 10 + 4 = 34.
      const uint16_t b = w.worldBlocks[x * hgt + y];
      h = (h ^ (b & 0xFFu)) * kFnvPrime;
      h = (h ^ (b >> 8)) * kFnvPrime;
    }
  return h;
}

std::string ZQWorldStateSync::HashText(uint64_t hash) {
  // Sixteen digits and the closing zero need 17 characters. The leading zeros keep the text at a
  // fixed length.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(hash));
  return buf;
}

bool ZQWorldStateSync::ParseHash(std::string_view text, uint64_t& out) {
  std::string t = eng::Trim(text);
  // Sixteen hex digits are exactly 64 bits, so the shifts below cannot push a digit out.
  if (t.empty() || t.size() > 16) return false;
  uint64_t v = 0;
  for (char c : t) {
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    // Each digit moves the earlier ones up by four bits: "1F" gives 1, then 16 + 15 = 31. The
    // output is written only after the last digit has passed, so a failed parse leaves it
    // unchanged.
    v = (v << 4) | static_cast<uint64_t>(d);
  }
  out = v;
  return true;
}

std::string ZQWorldStateSync::EncodeTile(const WorldGeneration& w, int x0, int y0, int tw, int th) {
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(tw) * th * 2);
  for (int j = 0; j < th; ++j)
    for (int i = 0; i < tw; ++i) {
      // The caller must keep the tile inside the grid, as nothing is checked here. Each cell gives
      // two bytes, low byte first, so a tile of 2 by 3 cells gives 12 bytes before the Base64
      // step; the receiver refuses any other length.
      const uint16_t b = w.worldBlocks[static_cast<size_t>(x0 + i) * w.height + static_cast<size_t>(y0 + j)];
      bytes.push_back(static_cast<uint8_t>(b & 0xFF));
      bytes.push_back(static_cast<uint8_t>(b >> 8));
    }
  return eng::Base64Encode(bytes.data(), bytes.size());
}
