#pragma once
// The block grid of an adventure session belongs to the simulation authority.
// A client's own tile changes travel to the authority as requests ("WBR"),
// the authority writes and broadcasts them ("WB"); a client whose world
// becomes ready announces its layer and grid hash ("WORLDREADY") and gets the
// authority's whole grid in 16 x 16 tiles when the hashes differ. Outside an
// adventure session nothing is intercepted and nothing is sent.
#include <climits>
#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "multiplayer/sync/ZQWorldSyncEntity.h"

class WorldGeneration;
class BuildingEntity;

class ZQWorldStateSync : public eng::Component {
 public:
  static ZQWorldStateSync* instance;
  // Set while a replicated change is written: the hooks neither intercept nor re-send it.
  static bool suppressBlockNotify;
  static int32_t nextEntityId;
  static constexpr float MaxEditDistance = 10.5f;
  static constexpr int TileSize = 16;
  static constexpr int TilesPerFrame = 32;

  // The authority's registry of replicated world entities.
  struct HostEntity {
    std::string id;
    eng::Handle<BuildingEntity> entity;
    eng::Handle<ZQWorldSyncEntity> marker;
    WorldEntityState last;
    bool hasLast = false;
  };
  std::map<std::string, HostEntity> hostEntities;
  std::map<std::string, eng::Handle<ZQWorldSyncEntity>> clientEntities;
  std::vector<std::string> pendingClientPackets;
  float nextHostScan = 0, nextHostDiscovery = 0, nextClientCheck = 0, nextSpawnerSweep = 0;
  std::string lastScene;
  bool wantReadyAnnouncement = false;
  int32_t lastAnnouncedBiome = INT32_MIN;
  bool wasWorldReady = false;
  int32_t terrainSerial = 0;
  int32_t incomingTerrainSerial = -1, incomingTerrainBiome = INT32_MIN;
  int32_t incomingTerrainWidth = 0, incomingTerrainHeight = 0;
  uint64_t incomingTerrainExpectedHash = 0;
  // When this client last asked for a whole grid after a refused message (-1: never).
  float lastResyncRequest = -1;
  // Transfers under way that a repeated announcement would only duplicate: player, layer, hash.
  std::map<int32_t, std::pair<int32_t, uint64_t>> runningTransfers;
  static constexpr float ResyncInterval = 2;
  // The authority's tile changes of this frame, latest id per cell in the order
  // first changed; sent at the frame's end as few "WB" texts as fit, so one blast
  // is a message or two rather than one per cell.
  std::vector<std::pair<eng::Vector2Int, uint16_t>> pendingBlocks;
  std::map<std::pair<int32_t, int32_t>, size_t> pendingBlockIndex;
  // Below the frame writer's 4,096 units with room for the relay's wrapper.
  static constexpr size_t MaxBlockBatchText = 3800;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  static bool IsAdventureGameplay();
  static bool WorldReady();
  static ZQWorldStateSync* EnsureInstance();

  // Hooks of the world's tile setter.
  static bool InterceptSetBlock(eng::Vector2Int cell, uint16_t id);
  static void NotifyBlockChanged(eng::Vector2Int cell, uint16_t id);
  // Queues a change for the frame's "WB" broadcast; FlushBlockChanges sends the queue.
  void QueueBlockBroadcast(eng::Vector2Int cell, uint16_t id);
  void FlushBlockChanges();
  // "WB|x|y|id" followed by more "|x|y|id" triples: the cells of one batch.
  static std::vector<std::string> BuildBlockTexts(const std::vector<std::pair<eng::Vector2Int, uint16_t>>& cells,
                                                  size_t maxText = MaxBlockBatchText);

  // Router entries; true when the message was claimed.
  static bool HandleServerExtension(int32_t sender, const std::string& text);
  static bool HandleClientExtension(const std::string& text);
  // Installs the module's router slots and session hooks (at start-up).
  static void RegisterWithRouters();

  static void ResetSession();
  static void BeginLayerTransition(int32_t targetLayer);
  static void SendWorldReady();
  static void AnnounceLayerReady();
  void TryAnnounceWorldReady();
  static void HandleWorldReady(int32_t player, const std::string& text);
  static void SendSnapshotToPlayerInternal(int32_t player, int32_t clientLayer, uint64_t clientHash);

  static uint64_t ComputeTerrainHash();
  static uint64_t ComputeTerrainHash(const WorldGeneration& w);
  static std::string HashText(uint64_t hash);
  static bool ParseHash(std::string_view text, uint64_t& out);
  // Block ids of a tile, row by row from y0 upward, two bytes each, low byte first, in Base64.
  static std::string EncodeTile(const WorldGeneration& w, int x0, int y0, int tw, int th);

  // --- World entities ---------------------------------------------------------------
  static constexpr float EntityEditReach = 12;
  static constexpr float BindReach = 4;
  void DiscoverHostEntities();
  void TickHostEntities(bool force);
  std::string BuildEntityPacket(const HostEntity& h) const;
  void ApplyClientEntityRequest(int32_t sender, const std::vector<std::string>& f);
  void CheckClientLocalChanges();
  static void DisableClientSpawners();
  ZQWorldSyncEntity* BindOrSpawn(const std::string& networkId, const std::string& resourceKey,
                                 const std::string& entityId, eng::Vector2 spawn, eng::Vector2 current);
  static WorldEntityState Capture(const BuildingEntity* e);
  static bool StateChanged(const WorldEntityState& a, const WorldEntityState& b);
  // The first `count` state fields (11 or 13), "|"-separated.
  static std::string StateFields(const WorldEntityState& s, int count);
  static bool TryParseState(const std::vector<std::string>& f, size_t i, WorldEntityState& out);
  static std::string ResolveResourceKey(const BuildingEntity* e);
  static std::string NormalizeName(std::string_view name);
  static float ShortestAngle(float a, float b);
  static bool TypeNameContainsSpawner(const eng::Component& c);
  static bool IsSyncMarker(const eng::Component& c);
  static bool IsBuilderObject(const eng::GameObject* go);

 private:
  void ApplyClientPacket(const std::string& text);
  void ApplyEntityState(const std::vector<std::string>& f, const std::string& text);
  void ApplyEntityRemoval(const std::vector<std::string>& f);
  void SendEntitySnapshotTo(int32_t player);
  bool HeaderMatchesWorld(const WorldGeneration& w) const;
  // Asks the authority for its whole grid after a refused message, at most every ResyncInterval.
  void RequestResync();
  eng::Routine SendTerrainAndEntitySnapshot(int32_t player, int32_t clientLayer, uint64_t clientHash, bool force);
  void ClearTables();
};
