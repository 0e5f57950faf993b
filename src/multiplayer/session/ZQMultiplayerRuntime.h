#pragma once
// The session runtime on the persistent multiplayer object: hosts or joins a
// session over reliable UDP, admits players by Hello and Welcome, relays and
// shows poses, follows the host's scene and ends every session through one
// orderly Shutdown.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/net/NetManager.h"
#include "engine/sprite/Texture.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQPlayerPose.h"
#include "multiplayer/session/ZQResendLog.h"
#include "multiplayer/session/ZQSessionFrames.h"
#include "multiplayer/session/ZQVisualPart.h"

class ZQRemotePlayerVisual;

// What the extension layer and other modules hear from the session. Unset
// hooks do nothing; the layer that owns each sets it when it is built.
struct ZQSessionHooks {
  std::function<void(int32_t sender, const std::string& text)> handleServerMessage;
  std::function<void(const std::string& text)> handleClientMessage;
  std::function<void(int32_t id, const std::string& name)> onHostPlayerJoined;
  std::function<void(int32_t id, const std::string& name)> onHostPlayerLeft;
  std::function<void(int32_t id, const std::string& name)> onRemotePlayerLeftLocal;
  std::function<void()> onClientWelcomed;
  std::function<void()> onHostSessionStarted;
  std::function<void()> onHostMigrationPromoted;
  std::function<void()> onRuntimeShutdown;
  std::function<void()> onTransportStarting;  // a host, join or room is about to open its transport
  std::function<void()> notifyLocalLeaving;
  std::function<void(const std::string& scene)> onSceneLoaded;
  std::function<void(bool dead)> publishHostDeathState;
  std::function<void()> sendWorldReady;
  std::function<bool(int32_t id)> isPlayerDead;  // the shared dead-player set
};

class ZQMultiplayerRuntime : public eng::Component, private eng::NetListener {
 public:
  static constexpr const char* ObjectName = "ZQ Multiplayer Runtime";
  static constexpr float PoseInterval = 0.0666667f;
  static constexpr float BodySearchInterval = 0.5f;
  static constexpr float SpriteRefreshInterval = 1.25f;
  static constexpr int HostDisconnectTimeoutMs = 10000;
  // A connected peer that sends no Hello within this (unscaled seconds) is
  // dropped; one address may hold this many peers that have not joined yet.
  // A joiner gets the slack of a joined peer (the disconnect time-out): a game
  // that stalls while it joins, on a loaded machine, must not lose its join to a
  // stall its session would have survived.
  static constexpr float HelloTimeout = HostDisconnectTimeoutMs / 1000.0f;
  static constexpr size_t MaxUnjoinedPerAddress = 4;

  static ZQMultiplayerRuntime* Instance;
  static ZQSessionHooks& Hooks();
  // Where the session socket binds ("0.0.0.0" by default; tests use loopback).
  static void SetBindAddress(std::string address);
  static std::string BindAddress();

  ZQMultiplayerRuntime();
  ~ZQMultiplayerRuntime() override;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  // Name labels over the puppets.
  void OnGUI() override;
  // Label font size for a screen height: height / 42, limited to 14..28.
  static int LabelFontSize(int screenHeight);
  // The texts over the players (name tags and the chat overlay's bubbles), laid out
  // together in GUI pixels so none covers another; both drawers draw from this.
  struct OverheadText {
    enum class Kind { Name, Chat, Speech } kind = Kind::Name;
    int32_t playerId = 0;
    std::string text;
    eng::Rect rect;
  };
  struct OverheadBubble {
    int32_t playerId = 0;
    std::string text;
    bool speech = false;
    eng::Vector2 size;  // measured in the bubble's style
  };
  // The chat overlay's bubbles of the moment; unset without the overlay.
  static inline std::function<std::vector<OverheadBubble>()> overheadBubbles;
  std::vector<OverheadText> LayOutOverheadTexts() const;
  // Keeps each text in its player's column and lifts it above the ones already placed,
  // lowest first, so texts of players standing together stack upward.
  static void StackOverheadTexts(std::vector<OverheadText>& texts);

  // --- Starting and ending -----------------------------------------------------
  bool StartHost(int port, const std::string& playerName);
  // The loose form: an int sets the port, the first string the name, the second the room.
  struct LooseArg { bool isInt = false; int i = 0; std::string s; };
  bool StartHost(const std::vector<LooseArg>& args);
  bool StartClient(const std::string& address, int port, const std::string& playerName);
  // A direct join of a player host over the Internet: probes the host's endpoint first.
  bool StartInternetClient(const std::string& address, int port, const std::string& playerName);
  void Shutdown();
  void Fail(const std::string& text);
  // What the join screen says when a direct join ended before the host's
  // Welcome, in the interface language: no answer, or refused.
  static std::string JoinFailedText(eng::NetDisconnectReason reason);
  // What the player reads when the relay refused every key this game offered.
  static std::string KeyRefusedText();
  static std::string NormalizePlayerName(std::string_view v) { return ZQMultiplayerState::NormalizePlayerName(v); }

  // --- State read by other modules ---------------------------------------------
  bool IsRunning() const;
  bool IsHost() const { return ZQMultiplayerState::Role == ZQMultiplayerRole::Host; }
  bool IsConnecting() const;
  bool IsLoading() const;
  float LoadingProgress() const { return std::clamp(loadingProgress, 0.0f, 1.0f); }
  float SceneLoadProgress() const { return std::clamp(sceneLoadProgress, 0.0f, 1.0f); }
  const std::string& LoadingStage() const { return loadingStage; }
  bool IsSceneLoading() const { return sceneLoadInProgress; }
  bool HasLocalBody() const { return localBody.get() != nullptr; }
  bool LocalPlayerDead() const { return localPlayerDead; }
  void SetLocalPlayerDead(bool v) { localPlayerDead = v; }
  bool MatchEnded() const { return matchEnded; }
  void SetMatchEnded(bool v) { matchEnded = v; }
  void MarkPlazaReady();

  // --- Player queries ------------------------------------------------------------
  int32_t LocalNetworkPlayerId() const;
  int RemotePlayerCount() const { return static_cast<int>(remotePlayers.size()); }
  std::string GetPlayerName(int32_t id) const;
  std::string GetPlayerNamePublic(int32_t id) const;
  std::vector<int32_t> GetConnectedPlayerIds() const;
  int GetPlayerPingMs(int32_t id) const;
  bool TryGetPlayerWorldPosition(int32_t id, eng::Vector3& out) const;
  ZQRemotePlayerVisual* RemotePlayer(int32_t id) const;
  bool TryGetRemotePlayerTransform(int32_t id, eng::Transform*& out) const;
  // Union of the enabled, active renderers below the root; a 0.8 x 1.8 box at
  // the root when none draws.
  static bool TryCollectRendererBounds(eng::GameObject* root, eng::Vector3& min, eng::Vector3& max);
  bool TryGetPlayerRenderBounds(int32_t id, eng::Vector3& min, eng::Vector3& max) const;
  bool TryGetAllPlayerRenderBounds(eng::Vector3& min, eng::Vector3& max) const;
  std::string GetSpectateTargetName() const;
  void ApplyRemoteSkin(int32_t id, const std::map<std::string, eng::TexturePtr>* textures);
  bool IsPlayerDeadPublic(int32_t id) const;
  bool TryFindRemotePlayerAlongRay(float ox, float oy, float dx, float dy, float maxDistance, float radius,
                                   int32_t& id, eng::Vector3& position) const;

  // --- Spectating ------------------------------------------------------------------
  bool ShouldSpectateInsteadOfDeathScreen() const;
  bool SetManualSpectating(bool on, int32_t requestedId);
  int32_t FindNextSpectateTarget(int32_t afterId) const;
  bool TryGetSpectateTarget(int32_t& id, eng::Vector3& position);
  bool ManualSpectating() const { return manualSpectating; }
  int32_t SpectateTargetId() const { return spectateTargetId; }

  // --- Poses -------------------------------------------------------------------------
  void SendLocalState();
  void ApplyRemotePose(int32_t id, const std::string& name, const ZQPlayerPose& pose);
  void ApplyPendingRemotePoses();
  void RemoveRemotePlayer(int32_t id);
  // A session message as received from the host (the direct device link feeds its peer's in here too).
  void HandleClientMessage(std::span<const uint8_t> frame);
  void RebuildRemoteVisuals();
  void TickRemotePlayers();
  const std::vector<ZQVisualPart>& LocalParts() const { return localParts; }

  // --- Sending (the extension senders build on these) --------------------------------
  bool SendToServer(std::span<const uint8_t> frame, eng::NetDelivery d);
  bool SendToPlayer(int32_t id, std::span<const uint8_t> frame, eng::NetDelivery d);
  void Broadcast(std::span<const uint8_t> frame, eng::NetDelivery d, eng::NetPeerId except = 0);
  // The four extension senders of a hosted session (reliable ordered). On the
  // host, traffic addressed to itself is handled at once instead of sent.
  void SendExtensionToServer(const std::string& text);
  void BroadcastExtensionFromHost(const std::string& text);
  void BroadcastExtensionFromHostExcept(const std::string& text, int32_t exceptPlayerId);
  void SendExtensionToPlayer(int32_t playerId, const std::string& text);
  // The host of a hosted session, or the client that the dedicated server named.
  bool IsSimulationAuthority() const;
  // The room shown by relay starts (exploration sessions are another issue's).
  bool IsDedicatedPlazaServer() const;
  bool IsDedicatedExplorationServer() const;
  bool IsDedicatedInternetServer() const;
  int32_t DedicatedAuthorityId() const { return dedicatedAuthorityId; }
  // Called by the client router for the dedicated server's roster messages.
  void SetDedicatedAuthority(int32_t id);
  void RegisterDedicatedPlayerName(int32_t id, const std::string& name);
  void UnregisterDedicatedPlayer(int32_t id);
  bool ApplyRemoteCondition(const std::vector<std::string>&) { return false; }

  // --- The dedicated relay server ----------------------------------------------
  static constexpr int RelayDisconnectTimeoutMs = 4500;
  static constexpr float RelayReconnectLimitSeconds = 120;
  bool StartDedicatedPlazaClient(const std::string& address, int port, const std::string& playerName);
  bool StartDedicatedInternetRoomClient(const std::string& roomName, const std::string& playerName);
  bool StartDedicatedInternetRoomClient(const std::vector<LooseArg>& args);
  bool StartDedicatedExplorationClient(const std::string& address, int port, const std::string& playerName,
                                       const std::string& playerUuid);
  // The candidate walk of a first relay connection.
  eng::NetPeerId BeginRelayConnect(const std::string& host, int preferredPort);
  eng::NetPeerId ConnectRelayCandidate();
  eng::NetPeerId ConnectNextRelayCandidateImmediately();
  void TryNextRelayCandidate();
  void MarkRelayConnected();
  void ReconnectDedicatedRelay();
  bool IsRelayReconnecting() const { return relayReconnecting; }
  // A relay that resumes sessions: the reliable frames sent to it are kept
  // until it acknowledges them and sent again after a lost connection.
  bool RelayResumable() const { return relayResumable; }
  const ZQResendLog& RelayLog() const { return relayLog; }
  // The candidate of reconnect attempt n (1-based): host, port and key.
  struct RelayCandidate { std::string host; int port = 0; std::string key; };
  static RelayCandidate ReconnectCandidate(int attempt);
  static float ReconnectWaitSeconds(int attempt) { return std::min(0.75f + 0.35f * attempt, 5.0f); }
  void SendCurrentPlayerSnapshotToPlayer(int32_t id);

  // --- Markers on the session socket (NAT and firewall paths) --------------------
  static constexpr int ProbeCount = 4;
  static constexpr float ProbeSpacingSeconds = 0.18f, ProbeAnswerSeconds = 0.9f;
  bool TrySendUnconnectedMarker(const std::string& marker, const std::string& address, int port);
  bool SendInternetNatKeepAlive(const std::string& address, int port);
  bool SendLanFirewallPunch(const std::string& address, int port);
  void FlushPendingInternetPunch();
  void SendInternetProbeBurst(const std::string& address, int port);
  static std::string NormalizeLanAddress(const std::string& address);
  static void ParseEndpointInput(std::string& address, int& port);

  // --- Host migration (hosted sessions) --------------------------------------------
  struct MigrationPeerInfo {
    int32_t id = 0;
    std::string name, address;
  };
  static constexpr float MigrationRosterInterval = 1.75f;
  static constexpr float MigratedHostWait = 0.45f, MigratedClientWait = 1.75f;
  void BroadcastMigrationRoster();
  void AcceptMigrationRoster(const std::string& payload);
  std::string GetPeerAddress(eng::NetPeerId peer) const;
  void HandleHostLostAndMigrate(eng::NetDisconnectReason reason);
  void StopTransportForMigration();
  bool StartMigratedHost(int port, const std::string& playerName, ZQMultiplayerGameMode mode, int32_t seed);
  bool StartMigratedClient(const std::string& address, int port, const std::string& playerName,
                           ZQMultiplayerGameMode mode, int32_t seed);
  // The roster index that every client elects: Knuth's subtractive generator
  // seeded with seed ^ (n * 397) ^ 0x51F15EED, first draw scaled to n.
  static int ElectionIndex(int32_t seed, int n);
  static int32_t ElectionGeneratorSeed(int32_t seed, int n);
  bool MigrationInProgress() const { return migrationInProgress; }

  // Scene events (subscribed while the runtime exists).
  void OnSceneLoaded(const std::string& scene);
  void BeginSessionSceneLoad(const std::string& scene);

 private:
  // NetListener
  bool OnConnectionRequest(const eng::NetEndpoint& from, std::string_view key) override;
  void OnUnconnectedMessage(const eng::NetEndpoint& from, std::span<const uint8_t> data) override;
  void OnPeerConnected(eng::NetPeerId peer) override;
  void OnPeerDisconnected(eng::NetPeerId peer, eng::NetDisconnectReason reason) override;
  void OnNetworkError(const eng::NetEndpoint& where, const std::string& errorName) override;
  void OnReceive(eng::NetPeerId peer, std::span<const uint8_t> data, int channel, eng::NetDelivery d) override;

  void HandleHostMessage(eng::NetPeerId peer, std::span<const uint8_t> frame);
  std::vector<uint8_t> BuildClientHello() const;
  void SendHelloOnAdmission(eng::NetPeerId peer);
  void SendExistingPlayerNames(eng::NetPeerId peer);
  void FindLocalBody();
  void UpdateDeathState();
  void DropPeersWithoutHello();
  void EndFailedJoin();
  void LoadServerScene(const std::string& scene);
  void ResetRuntime();
  bool CreateManager(std::string* error, uint16_t port, bool any);
  bool CreateRelayManager(std::string* error);
  bool RelayStartRequested(const std::string& host, int port) const;
  eng::Routine ReconnectRoutine();
  bool SendToRelay(std::span<const uint8_t> frame);
  void AcceptRelayWelcome(const ZQWelcomeFrame& w);
  // Counts a frame from the relay or takes its acknowledgement; true when the frame was that.
  bool TakeRelayBookkeeping(std::span<const uint8_t> frame, eng::NetDelivery d);
  void SendRelayAck();
  eng::Routine ProbeBurstRoutine(std::string address, int port);
  eng::Routine MigrationRoutine(eng::NetDisconnectReason reason);
  bool IsHostedSession() const;
  void ResetRelayState();
  void RaiseLoading(float atLeast, const char* stage);
  std::string NameOrDefault(int32_t id) const;
  eng::NetPeerId PeerOfPlayer(int32_t id) const;

 public:
  // Runtime fields (read by tests and modules).
  eng::Handle<eng::GameObject> localBody;
  std::vector<ZQVisualPart> localParts;
  float nextStateSend = 0, nextBodySearch = 0, nextSpriteRefresh = 0;
  bool sceneLoadInProgress = false;
  bool localPlayerDead = false, publishedLocalDead = false, hasPublishedLocalDead = false;
  float loadingProgress = 0, sceneLoadProgress = 0;
  std::string loadingStage;
  bool worldReadySent = false;
  std::unique_ptr<eng::NetManager> manager;
  eng::NetPeerId serverPeer = 0;
  eng::NetPeerId helloSentOnAdmission = 0;  // the attempt whose Hello the transport sends on admission
  // A direct join not welcomed yet, and how it ended when it did (handled in
  // the next Update, outside the transport's event delivery).
  bool joiningDirectly = false, joinEnded = false;
  eng::NetDisconnectReason joinEndReason = eng::NetDisconnectReason::ConnectionFailed;
  std::map<eng::NetPeerId, int32_t> peerIds;
  std::map<eng::NetPeerId, bool> peerHelloAccepted;
  std::map<eng::NetPeerId, float> helloDeadlines;  // peers that have not sent Hello yet
  int32_t nextPlayerId = 2;
  std::map<int32_t, std::string> playerNames;
  std::map<int32_t, ZQPlayerPose> lastPlayerPoses;
  std::map<int32_t, std::string> lastPlayerPoseNames;
  std::map<int32_t, std::unique_ptr<ZQRemotePlayerVisual>> remotePlayers;
  std::map<int32_t, ZQPlayerPose> pendingRemotePoses;
  std::map<int32_t, std::string> pendingRemoteNames;
  bool clientWelcomed = false;
  bool shuttingDown = false;
  // What the server said when it refused this client: the session notice tells it.
  std::string serverRefusal;
  // The relay refused the connection itself: it knows none of this game's keys
  // (another build), which no retry changes.
  bool serverRefusedKey = false;
  // Milliseconds since the transport last heard this client's server (its
  // keep-alives count), or -1 without a connected server.
  int64_t ServerSilenceMs() const { return manager && serverPeer ? manager->SinceHeardMs(serverPeer) : -1; }
  bool internetProbeAcknowledged = false;
  bool matchEnded = false, manualSpectating = false;
  int32_t spectateTargetId = -1;

  // Dedicated sessions.
  bool dedicatedPlazaServer = false;
  bool dedicatedPlazaRelayIntent = false;
  bool dedicatedInternetRelayIntent = false;
  int32_t dedicatedAuthorityId = -1;
  bool relayFallbackActive = false;
  std::string relayFallbackHost;
  std::vector<int> relayFallbackPorts;
  int relayFallbackPortIndex = 0, relayFallbackKeyIndex = 0, relayFallbackAttempts = 0;
  bool relayReconnecting = false;
  eng::RoutineHandle relayReconnectRoutine;
  std::string explorationPlayerUuid;
  bool preservingExplorationStart = false;
  std::string pendingInternetPunchAddress;
  int pendingInternetPunchPort = 0;
  bool usingRelayTransport = false;
  // The relay's session: its token, whether it resumes (false until its first
  // Welcome says so; a relay that does not is sent to plainly) and the log.
  ZQResendLog relayLog;
  std::string relayResumeToken;
  bool relayResumable = false, relayPlain = false;
  eng::RoutineHandle probeBurstRoutine;

  // Host migration.
  std::map<int32_t, MigrationPeerInfo> migrationRoster;
  int32_t migrationSeed = 0, migrationPort = 0, migrationMode = 0;
  float nextMigrationRosterSend = 0;
  bool migrationInProgress = false;
  eng::RoutineHandle migrationRoutine;
  // Unscaled time at which the host was lost, for the resume measurement.
  float hostLostAt = -1;

 private:
  int sceneListener_ = 0;
  std::string lastScene_;
  bool claimed_ = false;
};
