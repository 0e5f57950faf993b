#pragma once
// The extension layer of a session: the text form of every extension message
// (tag and "|"-separated fields), the two routers that hand received texts to
// the sync modules in their fixed order, the session's shared social state
// (admins, dead players, chat log) and the chat, system lines and host
// commands built on it. Everything runs on the main thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

class Body;
namespace eng { class GameObject; }

class ZQMultiplayerExtensions {
 public:
  // --- Text forms ---------------------------------------------------------------
  // Percent-encoding of the UTF-8 bytes (unreserved bytes kept); throws
  // std::length_error for a text of 65,520 or more UTF-16 units.
  static std::string E(std::string_view text);
  // Decodes %XX runs that form valid UTF-8; anything else stays as written.
  static std::string D(std::string_view text);
  // A chat or speech line as it may be shown: control characters gone, at most
  // `limit` UTF-16 units.
  static std::string CleanLine(std::string_view text, size_t limit);
  // Round-trip text of a float (7 significant digits when they read back exactly, else 9).
  static std::string F(float value);
  // Cuts at every "|", keeping empty fields; no fields for an empty payload.
  static std::vector<std::string> Split(std::string_view payload);
  static bool TryFloat(std::string_view text, float& value);
  // The standard integer parse: blanks around, an optional sign, 32-bit range.
  static bool TryInt(std::string_view text, int32_t& value);
  static bool IsKorean();
  static constexpr size_t MaxEscapeUnits = 65520;

  // --- Routing --------------------------------------------------------------------
  // The sync modules take their place in the routers' fixed order by slot; an
  // empty slot is passed over.
  enum class ClientSlot {
    ServerBridge, ActionSync, ItemActionSync, MapCapture, FullState, LayerSync, WorldState,
    PlayerCondition, Environment, Liquid, Skin, Count
  };
  enum class ServerSlot {
    ActionSync, ItemActionSync, FullState, LayerSync, WorldState, PlayerCondition, Environment, Liquid,
    Skin, Count
  };
  using ClientHandler = std::function<bool(const std::string& payload)>;
  using ServerHandler = std::function<bool(int32_t sender, const std::string& payload)>;
  static void SetClientHandler(ClientSlot slot, ClientHandler h);
  static void SetServerHandler(ServerSlot slot, ServerHandler h);

  // Operations of other modules that the routers call; each owner sets its own.
  struct Services {
    std::function<void()> skinForceRepublish;
    std::function<void(int32_t id, const std::string& text, bool speech)> showBubble;
    std::function<void(bool on)> setLocalInvulnerable;
    std::function<void()> resetInvulnerability;
    // Creates the object of a resource key at a place (the builder's catalogue
    // when it is installed, else the game's own entity ids).
    std::function<eng::GameObject*(const std::string& key, float x, float y)> createResource;
    std::function<void(int32_t player)> sendBuilderSnapshotToPlayer;
    std::function<void(int32_t player, const std::string& payload)> handleWorldReady;
    std::function<void(int32_t player)> sendLiquidSnapshotToPlayer;
    std::function<void()> builderClearLocalOnly;
    std::function<void()> builderResetPainter;
    std::function<void()> stopPlazaMusic;
    std::function<void()> plazaRefresh;
    std::function<bool()> explorationActive;
    // Builder edits: authoritative and received forms.
    std::function<bool(int x, int y)> canEraseCellInPlaza;
    std::function<void(int x, int y, uint16_t block)> applyAuthoritativeBlock;
    std::function<void(int x, int y, uint16_t block)> applyNetworkBlock;
    std::function<void(const std::string& key, float& x, float& y)> resolveSpawnPosition;
    std::function<std::string()> newNetworkId;
    std::function<void(const std::string& key, float x, float y, float rot, const std::string& id)> spawnFromNetwork;
    std::function<void(const std::string& id)> removeLocalById;
    // The port's items and the training dummy.
    std::function<void(Body* body, float dx, float dy, float damage)> dummyApplyDamageToBody;
    std::function<void(Body* body, float dx, float dy)> pipeKnockback;
    std::function<void(float dx, float dy)> tealmarkBlastToLocal;
    std::function<void(float x, float y)> tealmarkRemoteFx;
    std::function<void(Body* body, float facing, float force)> spawnAndThrowTealmark;
    std::function<void(const std::string& id, const std::vector<float>& values)> dummyApplyPose;
    std::function<void(const std::string& id, const std::string& text)> dummyApplySpeech;
    // The medical bridge run before a heal (circulation and medical state).
    std::function<void(Body* body)> restoreMedicalState;
    // Sync modules' session resets, run when the session ends.
    std::vector<std::function<void()>> sessionResets;
  };
  static Services& services();

  // Installs the routers and session hooks into the runtime (at start-up).
  static void Install();
  static void RegisterInstallers();

  static void HandleClientMessage(const std::string& payload);
  static void HandleServerMessage(int32_t senderId, const std::string& payload);

  // --- Actions ----------------------------------------------------------------------
  static void SendAction(int32_t targetId, const std::string& action, const std::string& argument, int count);
  static void ApplyLocalAction(const std::string& action, const std::string& argument, int count);
  static Body* GetLocalBody();
  static void HealBody(Body* body);
  static void TeleportBody(Body* body, float x, float y);
  static bool GiveItem(Body* body, const std::string& resourceKey);
  static eng::Routine ThrowTealmarkSequence(Body* body, int count, float force, float delay);
  static float GetBodyFacing(Body* body);
  static void BroadcastBuilderDummyPose(const std::string& id, float x, float y, float vx, float vy,
                                        float health = -1, int state = -1, float facing = 0, float crouch = 0,
                                        float rotation = 0);
  static void BroadcastBuilderDummySpeech(const std::string& id, const std::string& text);

  // --- Shared sets and session hooks ------------------------------------------------
  static void SetDeadState(int32_t id, bool dead);
  static bool IsPlayerDead(int32_t id);
  static void PublishHostDeathState(bool dead);
  static void OnClientWelcomed();
  static void OnRemotePlayerLeftLocal(int32_t id, const std::string& name);
  static void OnHostSessionStarted();
  static void OnHostPlayerJoined(int32_t id, const std::string& name);
  static void OnHostPlayerLeft(int32_t id, const std::string& name);
  static void OnHostMigrationPromoted();
  static void OnRuntimeShutdown();
  static void OnSceneLoaded(const std::string& sceneName);

  // --- Requests to the authority ----------------------------------------------------
  static void RequestReviveInteraction(int32_t targetId);
  static void NotifyLocalLeaving();
  static void RequestMetalPipeKnock(int32_t targetId, float dx, float dy);
  static void RequestTealmarkBlast(int32_t targetId, float ox, float oy, float dx, float dy);
  static void RequestTealmarkExplosionFx(float ox, float oy);
  static void RequestBuilderSpawn(const std::string& key, float x, float y, float rotation);
  static void RequestBuilderBlockSet(int x, int y, uint16_t block);
  static void RequestBuilderClear();
  static void RequestBuilderDelete(const std::string& networkId);
  static void SendDummyHitToPlayer(int32_t targetId, float dx, float dy, float damage);

  // --- Chat, speech and system lines ------------------------------------------------
  static constexpr size_t MaxChatLines = 80;
  static constexpr size_t ChatLimit = 240;
  static constexpr size_t SpeechLimit = 160;
  static void SubmitChat(std::string_view text);
  static void SubmitCharacterSpeech(std::string_view text);
  static void BroadcastSystem(const std::string& text);
  static void Reply(int32_t playerId, const std::string& text);
  static void AddLine(const std::string& text);
  static void AddLineOnce(const std::string& text);
  static void AppendExternalChat(std::string_view source, std::string_view text);
  static std::string JoinText(const std::string& name);
  static const std::deque<std::string>& ChatLines();
  static void ChatLinesClear();

  // --- Host commands and admin list ---------------------------------------------------
  static void SubmitCommand(std::string_view raw);
  static void ExecuteHostCommand(int32_t senderId, std::string_view raw);
  static void ExecuteTrustedServerCommand(std::string_view raw);
  static std::vector<std::string> Tokenize(std::string_view text);
  static int32_t ResolveTarget(const std::vector<std::string>& args, size_t index, int32_t fallback);
  static std::string NormalizeNameToken(std::string_view text);
  static std::string TargetError();
  static bool IsAdmin(int32_t id);
  static bool LocalIsAdmin();

  // Session state (process-long; emptied when a session ends).
  static std::set<int32_t> admins, godPlayers, deadPlayers, leaveAnnounced;
  static bool localLeaveSent;
  static bool trustedServerCommand;

  // Internal pieces shared by the router files.
  static bool HandleOwnClientTag(const std::string& payload, const std::vector<std::string>& f);
  static bool HandleOwnServerTag(int32_t sender, const std::string& payload, const std::vector<std::string>& f);
  static bool HandleDedicatedServerTag(const std::string& payload);
  static void ApplyAndBroadcast(const std::string& payload);
  static void SendAdminAndDeadListsTo(int32_t id, bool deadOnly = false);
  // A text the player sees in the interface language: Korean and English as given, any
  // other language looked up by the English (see ZQPortLocaleV106::L).
  static std::string L(const char* english, const char* korean);
  static bool OfferServer(ServerSlot slot, int32_t sender, const std::string& payload);
  // Drops a leaving player from the shared sets; its leave line, or empty when already announced.
  static std::string ForgetLeaver(int32_t id, const std::string& name);
};
