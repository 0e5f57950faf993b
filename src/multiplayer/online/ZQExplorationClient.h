#pragma once
// The client side of the exploration mode: one persistent world held by the
// dedicated server, the player's run (body, limbs, items, position) kept there
// instead of in the device's save. It prepares the layer the server names,
// applies the downloaded save, uploads the run every 5 s, drops everything
// carried where the player died, shows the respawn countdown and follows the
// server's world resets. A component of the runtime object, added on demand.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class Item;

class ZQExplorationClient : public eng::Component {
 public:
  static constexpr const char* UuidPref = "ZQMP.Exploration.PlayerUuid";
  // The secret that proves the player id is this player's, in the data folder (never in the prefs or logs).
  static constexpr const char* OwnerKeyFile = "exploration-owner.key";
  static constexpr int ExplorationPort = 19132;
  static constexpr size_t ChunkBytes = 2700;
  static constexpr int32_t MaxChunks = 2048;
  static constexpr float SaveSeconds = 5;
  static constexpr int GuiDepth = -32760;

  static bool Active;
  static int64_t RespawnAtUnix;
  static ZQExplorationClient* instance;

  // The persistent player id; made (32 hex digits) and stored on first use.
  // Made anew when the owner key is made anew: an id whose key is lost cannot be proven.
  static std::string PlayerUuid();
  // The owner key (64 hex digits), made and kept on first use; the relay keeps only its hash.
  static std::string OwnerKey();
  // The player's text for a refused upload ("EXPSAVEREFUSED"), by the relay's reason word.
  static std::string RefusalText(const std::string& reason);
  static void BeginExploration();
  // Payloads whose first field starts with "EXP"; true when consumed.
  static bool HandleClientExtension(const std::string& payload);
  static void NotifyLocalDeathState(bool dead);
  static void OnSessionShutdown();
  // Seconds since 1970-01-01 UTC.
  static int64_t UnixNow();
  static std::string RespawnButtonText();
  static std::string RespawnCountdownText(int64_t seconds);
  // The spiral slot of the index-th item dropped at a death.
  static eng::Vector2 DeathDropOffset(int index);
  // The save blob with the layer progress of the current world written over it.
  static std::string PreparePlayerOnlySave(const std::string& blob);

  float nextSave = 0;
  int32_t saveRevision = 0;
  std::map<int32_t, std::string> loadChunks;
  int32_t loadExpected = 0;
  eng::Vector2 loadPosition{};
  bool loadPending = false;
  bool applyingSave = false;
  bool newPlayerPositionPending = false;
  eng::Vector2 newPlayerPosition{};
  bool worldMetaPending = false;
  bool preparingWorld = false;
  int32_t targetBiomeDepth = 0;
  bool deathItemsDropped = false;
  int appliedLoads = 0;     // downloads of the server's run applied
  std::string lastRefusal;  // the reason word of the last upload the server refused
  std::set<std::string> refusalsTold;  // told once each per session
  std::string refusalToTell;           // waits until the player can see it
  bool layerReady = false;  // "EXPMETAREADY" was sent for the layer last named

  bool Handle(const std::string& payload);
  // Sends one upload; the blob source is the full save unless a test gives one.
  void TrySendSave(bool force);
  void DropAllItemsAtDeathPosition();
  bool TryApplyPosition(float x, float y, bool clear);

  void Awake() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  static ZQExplorationClient* Ensure();
  eng::Routine ConnectRoutine();
  eng::Routine PreparePersistentWorld();
  eng::Routine ApplyPendingSave();
  eng::Routine RespawnAtLayerStart();
  eng::Routine ReloadWorldAfterReset();
  std::optional<std::string> CaptureSaveBlob();
  void SendSaveBlob(const std::string& blob, eng::Vector2 position);
  void PlaceDeathDrop(Item* item, eng::Vector3 deathPosition, int index);
};
