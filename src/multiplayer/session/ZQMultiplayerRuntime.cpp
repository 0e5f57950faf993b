/*
 * Runs a multiplayer session from start to end: it opens the transport as host or client, admits
 * players through a Hello answered by a Welcome, and then passes on poses, scene changes and
 * extension texts. Update polls the network first, and the handlers called from there fill the
 * maps of peers, names and poses that the rest of the frame works with. The local body gates the
 * pose traffic: until it is found, incoming poses wait in pending maps. Both ways of starting run
 * Shutdown first, which closes the old transport and empties that shared state.
 */
#include "multiplayer/session/ZQMultiplayerRuntime.h"

#include <cmath>
#include <utility>
#include <limits>

#include "engine/core/Engine.h"
#include "multiplayer/online/ZQExplorationClient.h"
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "engine/render/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQLocalBody.h"
#include "multiplayer/session/ZQMultiplayerReflection.h"
#include "multiplayer/session/ZQSpriteAccess.h"
#include "multiplayer/session/ZQStatusTranslator.h"
#include "multiplayer/sync/ZQCrossplay.h"
#include "multiplayer/sync/ZQDeathReportBridge.h"
#include "multiplayer/sync/ZQMultiplayerSkinSync.h"
#include "multiplayer/session/local/ZQDirectMultiplayerV107.h"
#include "multiplayer/session/local/ZQInternetPortMapper.h"
#include "multiplayer/session/local/ZQLanCrossplayBridge.h"
#include "multiplayer/session/relay/ZQMultiplayerBackgroundSession.h"
#include "multiplayer/sync/ZQRemotePlayerVisual.h"
#include "port/frontend/ZQPortLocaleV106.h"

using S = ZQMultiplayerState;
using eng::NetDelivery;

ZQMultiplayerRuntime* ZQMultiplayerRuntime::Instance = nullptr;

namespace {

constexpr int kGameChannel = 0;

// Whether `wrapped` fits one extension frame; a longer text would be cut there
// and reach the other side as a different message, so it is not sent at all.
bool FitsExtension(const std::string& wrapped) {
  // The length is counted in UTF-16 units, not in bytes, so a Korean syllable of three UTF-8 bytes
  // counts as one. Callers pass the text with its wrapper already in front, since the wrapper
  // takes up room too.
  if (eng::Utf16Length(wrapped) <= ZQFieldMax::ExtensionPayload) return true;
  eng::Log::Warning("[ZQ Multiplayer] an extension text too long for one frame was not sent: " + wrapped.substr(0, 48));
  return false;
}

struct RuntimeStatics {
  ZQSessionHooks hooks;
  std::string bindAddress = "0.0.0.0";
};
RuntimeStatics& RS() {
  static RuntimeStatics s;
  static bool registered = false;
  if (!registered) {
    registered = true;
    // The reset puts hooks and bind address back to their defaults between engine starts, so no
    // hook outlives what it captured. The flag is set before this call, so RS() inside the lambda
    // does not register again.
    eng::Statics::RegisterReset("ZQMultiplayerRuntime.statics", [] { RS() = RuntimeStatics{}; });
  }
  return s;
}

// Unscaled time keeps the network timers running when the game is paused or slowed.
float Now() { return eng::Time::unscaledTime(); }

std::string ActiveSceneName() {
  eng::Engine* e = eng::Engine::currentOrNull();
  return e && e->activeScene() ? e->activeScene()->name() : std::string();
}

std::string DefaultName(int32_t id) { return "Player " + std::to_string(id); }

}  // namespace

ZQSessionHooks& ZQMultiplayerRuntime::Hooks() { return RS().hooks; }
void ZQMultiplayerRuntime::SetBindAddress(std::string address) { RS().bindAddress = std::move(address); }
std::string ZQMultiplayerRuntime::BindAddress() { return RS().bindAddress; }

ZQMultiplayerRuntime::ZQMultiplayerRuntime() = default;

ZQMultiplayerRuntime::~ZQMultiplayerRuntime() {
  if (manager) manager->Stop();
  eng::ReleaseSingleton(Instance, this);
}

void ZQMultiplayerRuntime::Awake() {
  // A second runtime does not get the singleton and stays unclaimed. Update, OnGUI and OnDestroy
  // test claimed_ and do nothing for it, so it cannot end the first one's session.
  if (!eng::ClaimSingleton(Instance, this, false)) return;
  claimed_ = true;
  lastScene_ = ActiveSceneName();
  sceneListener_ = eng::Engine::current().AddSceneLoadedListener(
      [this](const std::string& name, eng::LoadSceneMode) { OnSceneLoaded(name); });
}

void ZQMultiplayerRuntime::OnDestroy() {
  if (!claimed_) return;
  if (sceneListener_) eng::Engine::current().RemoveSceneLoadedListener(sceneListener_);
  sceneListener_ = 0;
  // Shutdown runs while Instance still points here, because the hooks and modules it calls may
  // look the runtime up. The singleton is released after it.
  Shutdown();
  eng::ReleaseSingleton(Instance, this);
  claimed_ = false;
}

// ---------------------------------------------------------------------------
// Per-frame work

void ZQMultiplayerRuntime::Update() {
  if (!claimed_) return;
  if (manager) manager->PollEvents();
  // The disconnect handler only sets this flag. Shutdown destroys the manager, which must not
  // happen while PollEvents is still running inside it, so the join is ended here once polling has
  // returned.
  if (joinEnded) {
    EndFailedJoin();
    return;
  }
  // A direct device link session without a transport of its own carries the poses itself;
  // the body search, the puppets and the loading still go on here, or neither device would
  // see the other and the loading screen would stay up.
  const bool linkOnly = !IsRunning() && ZQDirectMultiplayerV107::OverrideRuntimeIdentity();
  // From here on a session has to be enabled and either have a running transport or be a device
  // link that supplies the identity itself.
  if (!S::Enabled || (!IsRunning() && !linkOnly)) return;
  if (linkOnly) {
    FindLocalBody();
    TickRemotePlayers();
    UpdateDeathState();
    return;
  }
  if (IsHost()) {
    DropPeersWithoutHello();
    if (Now() >= nextMigrationRosterSend) {
      nextMigrationRosterSend = Now() + MigrationRosterInterval;
      BroadcastMigrationRoster();
    }
  }
  FindLocalBody();
  TickRemotePlayers();
  UpdateDeathState();
  SendRelayAck();
  float now = Now();
  // Poses go out only once a body is found, at most one per PoseInterval. The next time is counted
  // from now, so a long frame is followed by one pose and not by a burst.
  if (localBody && now >= nextStateSend) {
    nextStateSend = now + PoseInterval;
    SendLocalState();
  }
  if (localBody && now >= nextSpriteRefresh) {
    nextSpriteRefresh = now + SpriteRefreshInterval;
    for (auto& [id, p] : remotePlayers) p->RefreshSprites(localParts);
  }
}

// Peers that connect and then stay silent would hold their slots for good.
void ZQMultiplayerRuntime::DropPeersWithoutHello() {
  const float now = Now();
  for (auto it = helloDeadlines.begin(); it != helloDeadlines.end();) {
    if (now < it->second) {
      ++it;
      continue;
    }
    manager->Disconnect(it->first);
    it = helloDeadlines.erase(it);
  }
}

// Keeps the current body as long as it exists and is active in the hierarchy; otherwise it
// searches again, at most once per BodySearchInterval. A new body brings a new part list, the
// rebuilding of the puppets and the end of the loading screen.
void ZQMultiplayerRuntime::FindLocalBody() {
  if (eng::GameObject* b = localBody.get(); b && b->activeInHierarchy()) return;
  float now = Now();
  if (now < nextBodySearch) return;
  nextBodySearch = now + BodySearchInterval;
  eng::GameObject* found = ZQMultiplayerReflection::FindLocalBodyRoot();
  localBody = found;
  localParts.clear();
  if (!found) return;
  localParts = ZQMultiplayerReflection::CollectVisualParts(found, ZQMultiplayerReflection::MaxVisualParts);
  // Puppets made from the previous body's parts go first and the waiting poses are applied after
  // that. In the other order the puppets just created from those poses would be destroyed at once.
  RebuildRemoteVisuals();
  ApplyPendingRemotePoses();
  S::Status = IsHost() ? "멀티 게임 실행 중 · 호스트" : "멀티 게임 실행 중 · 클라이언트";
  sceneLoadProgress = 1;
  // In the plaza the progress stops at 0.97 and MarkPlazaReady completes it. In other modes
  // finding the body completes the loading, and a client reports its world ready once per scene,
  // since OnSceneLoaded clears worldReadySent.
  if (S::IsPlaza()) {
    RaiseLoading(0.97f, "광장 준비 중");
  } else {
    loadingProgress = 1;
    loadingStage = "완료";
    if (!IsHost() && !worldReadySent) {
      worldReadySent = true;
      if (Hooks().sendWorldReady) Hooks().sendWorldReady();
    }
  }
}

void ZQMultiplayerRuntime::UpdateDeathState() {
  // Without a body the player counts as alive, so the gap between two scenes is not reported as a
  // death. In the plaza nobody counts as dead.
  bool dead = localBody && !S::IsPlaza() && !ZQLocalBody::IsAlive(localBody.get());
  localPlayerDead = dead;
  // The first pass publishes even when the player is alive, because nothing has been published
  // yet. After that only a change goes out.
  if (hasPublishedLocalDead && publishedLocalDead == dead) return;
  // A client's notice could not reach the host before Welcome; it publishes then.
  if (!IsHost() && !clientWelcomed) return;
  hasPublishedLocalDead = true;
  publishedLocalDead = dead;
  ZQDeathReportBridge::NotifyLocalDeathState(dead);
  if (ZQExplorationClient::Active) ZQExplorationClient::NotifyLocalDeathState(dead);
  // A device link without a transport ends here: the local listeners above have been told and
  // there is nothing to send over.
  if (!IsRunning() || !S::Enabled) return;
  if (IsHost()) {
    if (Hooks().publishHostDeathState) Hooks().publishHostDeathState(dead);
  } else {
    SendExtensionToServer(std::string("PDEAD|") + (dead ? "1" : "0"));
  }
}

void ZQMultiplayerRuntime::RaiseLoading(float atLeast, const char* stage) {
  // Progress moves only upward: a call with 0.55 while the bar stands at 0.96 leaves it at 0.96.
  // The stage text is replaced all the same, unless it is null.
  loadingProgress = std::max(loadingProgress, atLeast);
  if (stage) loadingStage = stage;
}

void ZQMultiplayerRuntime::MarkPlazaReady() {
  if (!S::IsPlaza()) return;
  loadingProgress = 1;
  sceneLoadProgress = 1;
  loadingStage = "완료";
  S::Status = ZQStatusTranslator::IsKorean() ? "광장 준비 완료" : "Plaza ready";
}

// ---------------------------------------------------------------------------
// Scenes

void ZQMultiplayerRuntime::OnSceneLoaded(const std::string& scene) {
  // Leaving the game scene ends a plaza visit.
  std::string previous = std::exchange(lastScene_, scene);
  // A plaza visit lives in SampleScene. Going from there to any other scene ends the session, and
  // the return skips the preparations for a new game scene below. A reload of SampleScene itself
  // does not end it.
  if (S::IsPlaza() && eng::EqualsIgnoreCase(previous, "SampleScene") && !eng::EqualsIgnoreCase(scene, "SampleScene")) {
    Shutdown();
    return;
  }
  // Reaching PreGen ends whatever session or mode is still set. The method does not return here,
  // so the scene and body state below is cleared as well.
  if (eng::EqualsIgnoreCase(scene, "PreGen")) {
    if (S::Enabled || S::Role != ZQMultiplayerRole::None || S::GameMode != ZQMultiplayerGameMode::None) Shutdown();
    else S::SelectSingleplayer();
  }
  sceneLoadInProgress = false;
  sceneLoadProgress = 1;
  if (S::Enabled) RaiseLoading(0.96f, "플레이어 준비 중");
  // The seed is applied after each scene load, so devices holding the same seed begin the scene
  // from the same generator state.
  ZQMultiplayerReflection::ApplySessionSeed(S::SessionSeed);
  localBody.reset();
  localParts.clear();
  worldReadySent = false;
  // Zero makes the next FindLocalBody search at once instead of waiting out the interval set in
  // the old scene.
  nextBodySearch = 0;
  // A single load replaces the active scene: the puppets went with it.
  RebuildRemoteVisuals();
  // The host announces a scene after its own load has finished. Clients then start theirs from the
  // SceneChange frame, with the seed carried in it.
  if (S::Enabled && IsHost() && IsRunning()) {
    auto frame = ZQSessionFrames::BuildSceneChange(S::SessionSeed, scene);
    Broadcast(frame, NetDelivery::ReliableOrdered);
  }
  if (Hooks().onSceneLoaded) Hooks().onSceneLoaded(scene);
}

void ZQMultiplayerRuntime::BeginSessionSceneLoad(const std::string& scene) {
  if (scene != ActiveSceneName() && !sceneLoadInProgress) LoadServerScene(scene);
  if (S::IsPlaza()) RaiseLoading(0.96f, "광장 준비 중");
}

void ZQMultiplayerRuntime::LoadServerScene(const std::string& scene) {
  // One load runs at a time; a request made during a load is dropped. The flag is cleared by
  // OnSceneLoaded, or below when the scene does not exist.
  if (sceneLoadInProgress) return;
  sceneLoadProgress = 0;
  sceneLoadInProgress = true;
  RaiseLoading(0.55f, "멀티 월드 불러오는 중");
  S::Status = "멀티 월드 불러오는 중…";
  if (!eng::Engine::HasScene(scene)) {
    // Without clearing the flag here IsLoading would stay true and later scene loads would be
    // refused.
    sceneLoadInProgress = false;
    Fail("씬 불러오기 실패: 이 게임에 '" + scene + "' 씬이 없어.");
    return;
  }
  // The engine carries the load out at the start of the next frame; the
  // scene-loaded callback finishes the progress.
  eng::Engine::current().LoadScene(scene);
  S::Status = "멀티 월드 불러오는 중… 0%";
}

// ---------------------------------------------------------------------------
// Starting and ending

bool ZQMultiplayerRuntime::CreateManager(std::string* error, uint16_t port, bool any) {
  // The hook runs before the manager exists, so what it attaches is there from the first
  // connection event on.
  if (Hooks().onTransportStarting) Hooks().onTransportStarting();
  eng::NetConfig cfg;
  cfg.disconnectTimeoutMs = HostDisconnectTimeoutMs;
  // The same slack for a joiner's transport handshake and key (see HelloTimeout).
  cfg.handshakeTimeoutMs = HostDisconnectTimeoutMs;
  cfg.channels = 2;
  cfg.maxMessageBytes = ZQMaxFrameBytes;
  // Probes and their answers travel outside any connection, so OnUnconnectedMessage depends on
  // this setting.
  cfg.unconnectedMessages = true;
  // Only a request that carries the session's key takes a slot.
  cfg.keyTags = {eng::NetManager::KeyTag(S::ConnectionKey())};
  manager = std::make_unique<eng::NetManager>(static_cast<eng::NetListener&>(*this), cfg);
  // Hosts listen on the given port. Clients pass any as true and bind port 0, which leaves the
  // choice of a free port to the system.
  return manager->Start(any ? 0 : port, BindAddress(), error);
}

bool ZQMultiplayerRuntime::StartHost(int port, const std::string& playerName) {
  // The requested mode is taken before Shutdown, which switches the state back to single player.
  ZQMultiplayerGameMode mode = S::ConsumeRequestedStartMode();
  Shutdown();
  if (mode == ZQMultiplayerGameMode::Plaza) S::SelectPlaza();
  else S::SelectMultiplayer();
  S::ClearRequestedStartMode();
  S::SetPlayerName(playerName);
  // Out of range ports are moved to the nearest valid one: 0 becomes 1 and 70000 becomes 65535.
  // This keeps the later cast to 16 bits from wrapping.
  port = std::clamp(port, 1, 65535);
  S::SetPort(port);
  S::Role = ZQMultiplayerRole::Host;
  clientWelcomed = false;
  // The host is player 1. Joining peers are numbered from 2, the value ResetRuntime gives
  // nextPlayerId.
  S::LocalPlayerId = 1;
  if (mode == ZQMultiplayerGameMode::Plaza) {
    loadingProgress = 0.1f;
    sceneLoadProgress = 0;
    loadingStage = "광장 네트워크 준비 중";
  }
  S::SessionSeed = eng::Random::Range(100000, 2147483647);  // upper end excluded: at most 2147483646
  // The name is entered after Shutdown, which clears playerNames.
  playerNames[1] = S::PlayerName();
  std::string err;
  if (!CreateManager(&err, static_cast<uint16_t>(port), false)) {
    std::string text = "UDP 포트 " + std::to_string(port) + "를 열 수 없어.";
    Shutdown();
    // Fail follows Shutdown so that its text is the last one written to the status.
    Fail("호스트 시작 실패: " + text);
    eng::Log::Warning("[ZQ Multiplayer] host start failed: " + err);
    return false;
  }
  ZQInternetPortMapper::BeginMapping(port);
  FlushPendingInternetPunch();
  if (mode == ZQMultiplayerGameMode::Plaza) RaiseLoading(0.28f, "광장 씬 준비 중");
  S::Status = "호스트 실행 중 · UDP " + std::to_string(port);
  S::LastError.clear();
  if (Hooks().onHostSessionStarted) Hooks().onHostSessionStarted();
  return true;
}

// Sorts loosely typed arguments by type rather than position. Integers set the port and the last
// one wins; the first text is the player name, the second the room name, and further texts are
// ignored. ("A", 7000, "B") gives name A, port 7000 and room B.
bool ZQMultiplayerRuntime::StartHost(const std::vector<LooseArg>& args) {
  int port = S::DefaultPort;
  std::string name = S::PlayerName(), room;
  int strings = 0;
  for (const LooseArg& a : args) {
    if (a.isInt) {
      port = std::clamp(a.i, 1, 65535);
    } else if (strings == 0) {
      name = a.s;
      ++strings;
    } else if (strings == 1) {
      room = a.s;
      ++strings;
    }
  }
  if (!eng::Trim(room).empty()) S::SetRoomName(room);
  return StartHost(port, name);
}

bool ZQMultiplayerRuntime::StartClient(const std::string& address, int port, const std::string& playerName) {
  // The relay decision and the intents of a dedicated start outlive the
  // shutdown that every start begins with.
  const bool relay = RelayStartRequested(address, port);
  // These values are copied because Shutdown clears them or may do so; they are written back right
  // after it. Anything else that should survive a restart has to be saved here too.
  const bool plazaIntent = dedicatedPlazaRelayIntent, internetIntent = dedicatedInternetRelayIntent;
  const std::string explorationUuid = explorationPlayerUuid;
  const std::string punchAddress = pendingInternetPunchAddress;
  const int punchPort = pendingInternetPunchPort;
  ZQMultiplayerGameMode mode = S::ConsumeRequestedStartMode();
  // Starting again during a session without naming a mode keeps the mode of that session.
  if (mode == ZQMultiplayerGameMode::None && S::Enabled) mode = S::GameMode;
  Shutdown();
  // The endpoint to probe belongs to this start, not to the session it ends.
  pendingInternetPunchAddress = punchAddress;
  pendingInternetPunchPort = punchPort;
  dedicatedPlazaRelayIntent = plazaIntent;
  dedicatedInternetRelayIntent = internetIntent;
  // The exploration id is carried over only when the start belongs to a running exploration, the
  // case in which Shutdown leaves that exploration going.
  if (preservingExplorationStart) explorationPlayerUuid = explorationUuid;
  std::string host = eng::Trim(address);
  const bool typedNowhere = host.empty() || eng::EqualsIgnoreCase(host, "localhost") || host == "0.0.0.0" ||
                            host == S::LoopbackAddress;
  if (host.empty() || eng::EqualsIgnoreCase(host, "localhost") || host == "0.0.0.0") host = S::LoopbackAddress;
  // Nothing but this device typed: the LAN host heard in the last seconds is meant.
  if (!relay && typedNowhere) {
    std::string recent;
    int recentPort = 0;
    if (ZQLanCrossplayBridge::TryGetRecentHost(recent, recentPort)) {
      host = recent;
      // The port heard from the LAN host replaces the given one only if that is out of range or
      // 7790. Any other port counts as chosen on purpose and stays.
      if (port < 1 || port == 7790) port = recentPort;
    }
  }
  // "host:port" in the address field overrides the port.
  if (auto colon = host.rfind(':'); colon != std::string::npos && host.find(':') == colon) {
    // The split happens only with a single colon, so an IPv6 address with several is left whole.
    // "myhost:7000" gives port 7000; "myhost:abc" parses as 0, which keeps the earlier port but
    // still cuts the suffix.
    int p = std::atoi(host.c_str() + colon + 1);
    if (p >= 1 && p <= 65535) port = p;
    host = host.substr(0, colon);
  }
  if (mode == ZQMultiplayerGameMode::Plaza) S::SelectPlaza();
  else S::SelectMultiplayer();
  S::ClearRequestedStartMode();
  S::SetPlayerName(playerName);
  S::SetAddress(host);
  port = std::clamp(port, 1, 65535);
  S::SetPort(port);
  S::Role = ZQMultiplayerRole::Client;
  clientWelcomed = false;
  // The id is 0 until the Welcome assigns one, so no remote player can be mistaken for this one in
  // the meantime.
  S::LocalPlayerId = 0;
  loadingProgress = 0.08f;
  sceneLoadProgress = 0;
  loadingStage = "네트워크 준비 중";
  std::string err;
  if (relay) {
    // For a relay the endpoint changes only now, after SetAddress and SetPort, so the stored
    // address remains the one the player entered.
    host = S::PlazaServerHost();
    port = S::RelayPort();
    pendingInternetPunchAddress.clear();
    pendingInternetPunchPort = 0;
  }
  if (!(relay ? CreateRelayManager(&err) : CreateManager(&err, 0, true))) {
    Shutdown();
    Fail("접속 시작 실패: 네트워크 소켓을 시작할 수 없어.");
    return false;
  }
  loadingProgress = 0.16f;
  loadingStage = "서버 연결 중";
  if (relay) {
    serverPeer = BeginRelayConnect(host, port);
    if (!serverPeer) {
      ResetRelayState();
      Shutdown();
      Fail("접속 시작 실패: 릴레이 서버에 연결할 수 없어.");
      return false;
    }
    S::Status = "서버에 접속 중…";
    S::LastError.clear();
    return true;
  }
  FlushPendingInternetPunch();
  serverPeer = manager->Connect(host, static_cast<uint16_t>(port), S::ConnectionKey(), &err);
  if (!serverPeer) {
    Shutdown();
    Fail("접속 시작 실패: " + err);
    return false;
  }
  SendHelloOnAdmission(serverPeer);
  // Until the Welcome clears this flag, losing the connection ends the whole join:
  // OnPeerDisconnected sets joinEnded and the next check in Update returns to the menu state.
  joiningDirectly = true;
  S::Status = "서버에 접속 중…";
  S::LastError.clear();
  return true;
}

// Remembers the endpoint to probe and then starts a normal client, which carries it across its own
// Shutdown. With a dedicated relay there is no host endpoint to probe, so an older one is cleared.
bool ZQMultiplayerRuntime::StartInternetClient(const std::string& address, int port, const std::string& playerName) {
  if (dedicatedPlazaRelayIntent || dedicatedPlazaServer) {
    pendingInternetPunchAddress.clear();
    pendingInternetPunchPort = 0;
  } else {
    pendingInternetPunchAddress = address;
    pendingInternetPunchPort = std::clamp(port, 1, 65535);
  }
  return StartClient(address, port, playerName);
}

// Ends the session in a fixed order: notices that still need the transport, then the transport
// itself, then the hooks and the reset of all state. With no session running it still leaves the
// runtime in its initial state.
void ZQMultiplayerRuntime::Shutdown() {
  // Stopping the manager and the shutdown hook can lead back here; the flag turns such nested
  // calls into no-ops.
  if (shuttingDown) return;
  // Its last upload needs the transport, so it ends before the manager stops.
  if (ZQExplorationClient::Active && !preservingExplorationStart) ZQExplorationClient::OnSessionShutdown();
  ZQMultiplayerBackgroundSession::ClearRemoteState();
  try { ZQMultiplayerBackgroundSession::NotifyIntentionalQuit(); } catch (...) {}
  // A failing hook must not keep the socket open, so exceptions are dropped and the shutdown goes
  // on.
  if (manager && manager->IsRunning() && Hooks().notifyLocalLeaving) {
    try { Hooks().notifyLocalLeaving(); } catch (...) {}
  }
  shuttingDown = true;
  if (manager) {
    // Stopping drops whatever is still queued: the quit and leave notices go out first.
    manager->Flush();
    manager->Stop();
    manager.reset();
  }
  ZQInternetPortMapper::EndMapping();
  if (Hooks().onRuntimeShutdown) {
    try { Hooks().onRuntimeShutdown(); } catch (...) {}
  }
  ResetRuntime();
  ResetRelayState();
  // The puppets' objects are destroyed before the map lets go of them, since ResetRuntime leaves
  // remotePlayers untouched.
  for (auto& [id, p] : remotePlayers) p->Destroy();
  remotePlayers.clear();
  S::SelectSingleplayer();
  shuttingDown = false;
}

// Returns the fields of this runtime to their starting values. A field added for a session belongs
// here as well, or its value would carry over into the next one.
void ZQMultiplayerRuntime::ResetRuntime() {
  serverPeer = 0;
  helloSentOnAdmission = 0;
  joiningDirectly = joinEnded = false;
  clientWelcomed = false;
  localPlayerDead = publishedLocalDead = hasPublishedLocalDead = false;
  matchEnded = manualSpectating = false;
  loadingProgress = sceneLoadProgress = 0;
  spectateTargetId = -1;
  loadingStage.clear();
  peerIds.clear();
  peerHelloAccepted.clear();
  helloDeadlines.clear();
  playerNames.clear();
  lastPlayerPoses.clear();
  lastPlayerPoseNames.clear();
  pendingRemotePoses.clear();
  pendingRemoteNames.clear();
  worldReadySent = false;
  internetProbeAcknowledged = false;
  pendingInternetPunchAddress.clear();
  pendingInternetPunchPort = 0;
  // Both routines are stopped and not just forgotten; a probe burst or migration left running
  // would go on working for a session that has ended.
  if (probeBurstRoutine) StopRoutine(probeBurstRoutine);
  probeBurstRoutine = {};
  if (migrationRoutine) StopRoutine(migrationRoutine);
  migrationRoutine = {};
  migrationRoster.clear();
  migrationInProgress = false;
  nextMigrationRosterSend = 0;
  // A negative time means no host was lost. The Welcome handler logs the rejoin time only for
  // values from 0 up.
  hostLostAt = -1;
  nextPlayerId = 2;
  localBody.reset();
  localParts.clear();
  // Zero makes the timers due at once, so a new session searches its body in the first frame.
  nextStateSend = nextBodySearch = nextSpriteRefresh = 0;
  sceneLoadInProgress = false;
}

void ZQMultiplayerRuntime::Fail(const std::string& text) {
  S::Status = text;
  S::LastError = text;
}

// A direct join that ended before the Welcome ends its session: the join
// screen comes back (no loading screen waiting for a host that is gone) with
// the reason on it, and its Join buttons try again. What the host said
// itself, if it said why, is kept.
void ZQMultiplayerRuntime::EndFailedJoin() {
  const eng::NetDisconnectReason reason = joinEndReason;
  // The host's own message is copied before Shutdown resets the state and is shown again
  // afterwards. The general text for the disconnect reason is used only when the host gave none.
  std::string text = S::LastError;
  Shutdown();
  if (eng::Trim(text).empty()) text = JoinFailedText(reason);
  Fail(text);
  eng::Log::Warning(std::string("[ZQ Multiplayer] the join ended before the host's welcome: ") +
                    eng::NetDisconnectReasonName(reason));
}

std::string ZQMultiplayerRuntime::JoinFailedText(eng::NetDisconnectReason reason) {
  using L = ZQPortLocaleV106;
  // Here the host could not be reached at all. For the remaining reasons the text below speaks of
  // a host that turned the player away.
  if (reason == eng::NetDisconnectReason::ConnectionFailed || reason == eng::NetDisconnectReason::Timeout)
    return L::L4("호스트에 연결하지 못했습니다. 방이 아직 열려 있는지 확인한 뒤 다시 참가하세요.",
                 "Could not reach the host. Check that the room is still open, then join again.",
                 "无法连接到房主。请确认房间仍然开放，然后重新加入。",
                 "ホストに接続できませんでした。ルームがまだ開いているか確認してから、もう一度参加してください。");
  return L::L4("호스트가 참가를 받지 않았습니다. 방이 가득 찼거나 닫혔을 수 있습니다.",
               "The host did not let you in. The room may be full or closed.",
               "房主未允许你加入。房间可能已满或已关闭。",
               "ホストに参加を受け入れられませんでした。ルームが満員か、閉じられている可能性があります。");
}

std::string ZQMultiplayerRuntime::KeyRefusedText() {
  return ZQPortLocaleV106::L("서버가 이 버전의 게임을 받지 않아. 게임을 업데이트하거나 다른 서버를 골라 줘.",
                             "The server does not accept this version of the game. Update the game or choose "
                             "another server.");
}

bool ZQMultiplayerRuntime::IsRunning() const { return manager && manager->IsRunning(); }

bool ZQMultiplayerRuntime::IsConnecting() const {
  // A direct device link's guest is never welcomed: the link itself is its session.
  return S::Enabled && S::Role == ZQMultiplayerRole::Client && !clientWelcomed &&
         !ZQDirectMultiplayerV107::OverrideRuntimeIdentity();
}

bool ZQMultiplayerRuntime::IsLoading() const {
  // A progress strictly between 0 and 1 counts as loading; 0 means none was begun and 1 that it is
  // complete.
  return S::Enabled && (sceneLoadInProgress || IsConnecting() || (loadingProgress > 0 && loadingProgress < 1));
}

// ---------------------------------------------------------------------------
// Network events

bool ZQMultiplayerRuntime::OnConnectionRequest(const eng::NetEndpoint& from, std::string_view key) {
  if (S::Role != ZQMultiplayerRole::Host || key != S::ConnectionKey()) return false;
  // Counts the peers from this address that have not sent a Hello yet, ports ignored. A peer that
  // joins leaves helloDeadlines and frees its place, so several players behind one address can
  // join one after another.
  size_t unjoined = 0;
  for (const auto& [peer, deadline] : helloDeadlines)
    if (manager->EndpointOf(peer).address == from.address) ++unjoined;
  return unjoined < MaxUnjoinedPerAddress;
}

void ZQMultiplayerRuntime::OnUnconnectedMessage(const eng::NetEndpoint& from, std::span<const uint8_t> data) {
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  if (!eng::IsValidUtf8(text)) return;
  const std::string probe = "ZQ-INET-PROBE|" + std::to_string(S::ProtocolVersion);
  const std::string ack = "ZQ-INET-ACK|" + std::to_string(S::ProtocolVersion);
  // The whole text must match, protocol version included, so a game with another protocol gets no
  // answer. Only a running host answers, and only a client takes note of the answer.
  if (text == probe && S::Role == ZQMultiplayerRole::Host && IsRunning()) {
    manager->SendUnconnected(from, {reinterpret_cast<const uint8_t*>(ack.data()), ack.size()});
  } else if (text == ack && S::Role == ZQMultiplayerRole::Client) {
    if (!internetProbeAcknowledged) eng::Log::Info("[ZQ Multiplayer] the host answered the Internet path probe");
    internetProbeAcknowledged = true;
    S::Status = "인터넷 UDP 경로 확인됨 · 서버 인증 중…";
  }
}

void ZQMultiplayerRuntime::OnPeerConnected(eng::NetPeerId peer) {
  if (IsHost()) {
    // Ids go upward and are not reused within a session, so a player who comes back gets a new one
    // and cannot inherit the poses or the state of someone who left.
    int32_t id = nextPlayerId++;
    peerIds[peer] = id;
    // Until its Hello is accepted the peer receives no broadcasts, and its frames other than Hello
    // are ignored.
    peerHelloAccepted[peer] = false;
    helloDeadlines[peer] = Now() + HelloTimeout;
    // Shown through the status translator in the player's language (a prefix form: no unit after the count).
    S::Status = "플레이어 접속 · " + std::to_string(manager->ConnectedPeersCount());
    return;
  }
  serverPeer = peer;
  RaiseLoading(0.32f, "서버 인증 중");
  // exchange reads the mark and clears it. If the Hello already left on admission for this very
  // peer it is not sent twice; in the other cases it goes out here.
  if (peer != std::exchange(helloSentOnAdmission, 0))
    manager->Send(peer, BuildClientHello(), kGameChannel, NetDelivery::ReliableOrdered);
  S::Status = "서버 인증 중…";
}

// The Hello leaves the moment the host admits us, not at our next frame: a
// game that stalls while it joins (a loaded machine) must not run out the
// host's Hello time. A Hello that names a relay session to resume waits for
// the connection instead: the log may give up on that session meanwhile.
void ZQMultiplayerRuntime::SendHelloOnAdmission(eng::NetPeerId peer) {
  if (usingRelayTransport && !relayPlain && !relayResumeToken.empty() && !relayLog.overflowed()) return;
  if (manager->SendOnAdmission(peer, BuildClientHello(), kGameChannel, NetDelivery::ReliableOrdered))
    helloSentOnAdmission = peer;
}

std::vector<uint8_t> ZQMultiplayerRuntime::BuildClientHello() const {
  ZQHelloFrame hello;
  hello.protocol = S::ProtocolVersion;
  hello.playerName = S::PlayerName();
  hello.gameMode = static_cast<uint8_t>(S::GameMode);
  hello.platformTag = ZQMultiplayerBackgroundSession::PlatformTag();
  hello.roomName = S::RoomName();
  // An exploration replaces the game mode in the Hello with 3 and adds its ids. The id saved for
  // this start takes precedence over the client's current one.
  if (ZQExplorationClient::Active) {
    hello.gameMode = 3;
    hello.explorationId = explorationPlayerUuid.empty() ? ZQExplorationClient::PlayerUuid() : explorationPlayerUuid;
    hello.ownerKey = ZQExplorationClient::OwnerKey();
  }
  // Only the relay is offered a resume (hosts of a hosted session keep the four fields).
  if (usingRelayTransport && !relayPlain) {
    hello.resumable = true;
    // A log that could not keep everything cannot serve a resume: a new session then.
    hello.resumeToken = relayLog.overflowed() ? std::string() : relayResumeToken;
    hello.resumeReceived = relayLog.received();
  }
  return ZQSessionFrames::BuildHello(hello);
}

void ZQMultiplayerRuntime::OnPeerDisconnected(eng::NetPeerId peer, eng::NetDisconnectReason reason) {
  if (IsHost()) {
    auto it = peerIds.find(peer);
    if (it == peerIds.end()) return;
    int32_t id = it->second;
    peerIds.erase(it);
    peerHelloAccepted.erase(peer);
    helloDeadlines.erase(peer);
    auto nameIt = playerNames.find(id);
    // The name is copied before its entry is erased, because the hook and the status line below
    // still need it.
    std::string name = nameIt != playerNames.end() ? nameIt->second : std::string();
    playerNames.erase(id);
    lastPlayerPoses.erase(id);
    lastPlayerPoseNames.erase(id);
    // The peer is already gone from peerHelloAccepted here, so the broadcast reaches only the
    // players who remain.
    auto left = ZQSessionFrames::BuildPlayerLeft(id);
    Broadcast(left, NetDelivery::ReliableOrdered);
    RemoveRemotePlayer(id);
    if (Hooks().onHostPlayerLeft) Hooks().onHostPlayerLeft(id, name.empty() ? DefaultName(id) : name);
    S::Status = (name.empty() ? std::string("플레이어") : name) + " 연결 종료";
    BroadcastMigrationRoster();
    return;
  }
  // An event from an older connection must not end the current one. With serverPeer at 0 there is
  // no current connection to protect, and the event is handled.
  if (peer != serverPeer && serverPeer != 0) return;
  serverPeer = 0;
  // Shutdown closes the connection itself; reconnecting or migrating in response would revive the
  // session that is being ended.
  if (shuttingDown) return;
  if (joiningDirectly && !clientWelcomed) {
    joinEnded = true;
    joinEndReason = reason;
    return;
  }
  if (IsHostedSession()) {
    // The remaining clients elect a new host from the last roster.
    if (migrationInProgress) return;
    if (!relayReconnectRoutine && S::Enabled && clientWelcomed && !migrationRoster.empty()) {
      // Clearing this lets the new host's Welcome through, which would otherwise be ignored as a
      // second one. Until it arrives the client counts as connecting again.
      clientWelcomed = false;
      HandleHostLostAndMigrate(reason);
      return;
    }
  } else {
    migrationRoster.clear();
    migrationInProgress = false;
  }
  if (relayFallbackActive && !clientWelcomed && !relayReconnectRoutine) {
    TryNextRelayCandidate();
    // A peer set again means the next candidate is being tried, so this failure is not reported
    // yet.
    if (serverPeer) return;
    // The last candidate refused this game's key as well: trying again for minutes would
    // change nothing, so the attempt ends here and the player is told why.
    if (reason == eng::NetDisconnectReason::ConnectionRejected) {
      serverRefusedKey = true;
      // The dash marks a refusal that came without a text. The Error handler uses the same mark,
      // so an empty serverRefusal keeps meaning that there was none.
      serverRefusal = "-";
      Fail(KeyRefusedText());
      eng::Log::Warning("[ZQ Multiplayer] the relay refused this game's connection keys");
      return;
    }
  }
  if (relayReconnectRoutine) return;  // the routine tries the next candidate itself
  if ((dedicatedPlazaServer || dedicatedInternetRelayIntent) && S::Enabled) {
    ReconnectDedicatedRelay();
    return;
  }
  Fail(std::string("서버 연결 종료: ") + eng::NetDisconnectReasonName(reason));
}

void ZQMultiplayerRuntime::OnNetworkError(const eng::NetEndpoint&, const std::string& errorName) {
  // While relay candidates are still being tried, an error on one of them is not shown to the
  // player as the failure of the join.
  if (relayFallbackActive && !clientWelcomed) return;
  Fail("네트워크 오류: " + errorName);
}

void ZQMultiplayerRuntime::OnReceive(eng::NetPeerId peer, std::span<const uint8_t> data, int channel,
                                     eng::NetDelivery delivery) {
  // Two channels are configured, but session frames use channel 0 alone. The emptiness check also
  // covers the handlers, which read frame[0] without testing again.
  if (channel != kGameChannel || data.empty()) return;
  try {
    // A client takes frames from its current server only. Relay bookkeeping frames are consumed
    // first and do not reach the game handler.
    if (IsHost()) HandleHostMessage(peer, data);
    else if (peer == serverPeer && !TakeRelayBookkeeping(data, delivery)) HandleClientMessage(data);
  } catch (const std::exception& e) {
    Fail(std::string("패킷 처리 실패: ") + e.what());
  }
}

void ZQMultiplayerRuntime::HandleHostMessage(eng::NetPeerId peer, std::span<const uint8_t> frame) {
  // The player id comes from the connection the frame arrived on, so a client cannot speak for
  // another player by writing a different id.
  auto idIt = peerIds.find(peer);
  if (idIt == peerIds.end()) return;
  int32_t id = idIt->second;
  bool helloed = peerHelloAccepted[peer];
  std::string err;
  switch (static_cast<ZQMessageType>(frame[0])) {
    case ZQMessageType::Hello: {
      if (helloed) return;  // a second Hello does not run the join again
      ZQHelloFrame hello;
      if (!ZQSessionFrames::ReadHello(frame, hello, &err)) {
        Fail("패킷 처리 실패: " + err);
        return;
      }
      if (hello.protocol != S::ProtocolVersion || hello.gameMode != static_cast<uint8_t>(S::GameMode)) {
        std::string text = hello.protocol != S::ProtocolVersion
                               ? "프로토콜 버전이 달라. 같은 ZQ Multiplayer 9.0 빌드를 사용해 주세요."
                               : "This room is running a different game mode.";
        manager->Send(peer, ZQSessionFrames::BuildError(text), kGameChannel, NetDelivery::ReliableOrdered);
        manager->Disconnect(peer);
        return;
      }
      // A blank name is replaced by the default: the peer with id 3 becomes "Player 3".
      std::string name = eng::Trim(hello.playerName).empty() ? DefaultName(id) : hello.playerName;
      name = NormalizePlayerName(name);
      playerNames[id] = name;
      // The peer is marked as joined before the Welcome and the join hook, so broadcasts sent from
      // the hook already reach it. The Welcome still goes first: clients drop poses that come
      // before it.
      peerHelloAccepted[peer] = true;
      helloDeadlines.erase(peer);
      manager->Send(peer,
                    ZQSessionFrames::BuildWelcome(id, S::SessionSeed, static_cast<uint8_t>(S::GameMode),
                                                  ActiveSceneName()),
                    kGameChannel, NetDelivery::ReliableOrdered);
      SendExistingPlayerNames(peer);
      if (Hooks().onHostPlayerJoined) Hooks().onHostPlayerJoined(id, name);
      S::Status = name + " 접속 · " + std::to_string(manager->ConnectedPeersCount()) + "명";
      BroadcastMigrationRoster();
      return;
    }
    case ZQMessageType::PlayerState: {
      if (!helloed) return;  // nothing but Hello counts before the join
      ZQPlayerPose pose;
      if (!ZQSessionFrames::ReadPlayerState(frame, pose, &err)) {
        Fail("패킷 처리 실패: " + err);
        return;
      }
      std::string name = NameOrDefault(id);
      // The latest pose is kept so that players who join later can be shown this one at once,
      // without waiting for its next update.
      lastPlayerPoses[id] = pose;
      lastPlayerPoseNames[id] = name;
      ApplyRemotePose(id, name, pose);
      // The id is the sender's own, never one named in the frame.
      Broadcast(ZQSessionFrames::BuildStateRelay(id, name, pose), NetDelivery::Unreliable, peer);
      return;
    }
    case ZQMessageType::Extension: {
      if (!helloed) return;
      std::string payload;
      if (!ZQSessionFrames::ReadExtension(frame, payload, &err)) {
        Fail("패킷 처리 실패: " + err);
        return;
      }
      if (Hooks().handleServerMessage) Hooks().handleServerMessage(id, payload);
      return;
    }
    default:
      return;
  }
}

void ZQMultiplayerRuntime::HandleClientMessage(std::span<const uint8_t> frame) {
  std::string err;
  // Returns nothing, so the cases below can report the error and leave in one statement with
  // return bad().
  auto bad = [&] { Fail("패킷 처리 실패: " + err); };
  switch (static_cast<ZQMessageType>(frame[0])) {
    case ZQMessageType::Welcome: {
      // The protocol first: a host of another protocol may lay out the rest differently.
      int32_t protocol = 0;
      if (!ZQSessionFrames::ReadWelcomeProtocol(frame, protocol, &err)) return bad();
      if (protocol != S::ProtocolVersion) {
        Fail("서버 프로토콜이 달라.");
        return;
      }
      ZQWelcomeFrame w;
      if (!ZQSessionFrames::ReadWelcome(frame, w, &err)) return bad();
      // A repeated Welcome changes nothing. Only after a lost host or a restart, when the flag has
      // been cleared, does the next one count.
      if (clientWelcomed) return;  // the join happens once per connection
      S::LocalPlayerId = w.playerId;
      clientWelcomed = true;
      joiningDirectly = false;
      MarkRelayConnected();
      // What waited for the relay goes out before anything this Welcome sets off.
      if (usingRelayTransport) AcceptRelayWelcome(w);
      RaiseLoading(0.52f, "월드 정보 동기화 중");
      S::SessionSeed = w.sessionSeed;
      // Mode 2 in the frame selects the plaza; any other value selects ordinary multiplayer.
      if (w.gameMode == 2) S::SelectPlaza();
      else S::SelectMultiplayer();
      S::ClearRequestedStartMode();
      S::Role = ZQMultiplayerRole::Client;
      S::Status = "접속 완료 · Player " + std::to_string(w.playerId);
      if (Hooks().onClientWelcomed) Hooks().onClientWelcomed();
      ZQMultiplayerReflection::ApplySessionSeed(S::SessionSeed);
      // With another scene to load, OnSceneLoaded continues the preparation and applies the seed
      // again. If the host's scene is already active no such callback follows, so the steps are
      // taken here.
      if (!w.sceneName.empty() && w.sceneName != ActiveSceneName()) {
        LoadServerScene(w.sceneName);
      } else {
        RaiseLoading(0.92f, "플레이어 준비 중");
        // A client that reconnected after a host migration keeps its body and
        // world: it compares its grid with the new host's at once.
        if (localBody && !worldReadySent) {
          worldReadySent = true;
          loadingProgress = 1;
          loadingStage = "완료";
          if (Hooks().sendWorldReady) Hooks().sendWorldReady();
        }
      }
      if (hostLostAt >= 0) {
        eng::Log::Info("[ZQ Multiplayer] rejoined the new host " +
                       eng::FormatNumber(eng::Time::realtimeSinceStartup() - hostLostAt, "0.00") + " s after the host was lost");
        hostLostAt = -1;
      }
      return;
    }
    case ZQMessageType::PlayerStateRelay: {
      if (!clientWelcomed) return;
      ZQStateRelayFrame r;
      if (!ZQSessionFrames::ReadStateRelay(frame, r, &err)) return bad();
      if (r.playerId != S::LocalPlayerId) ApplyRemotePose(r.playerId, r.playerName, r.pose);
      return;
    }
    case ZQMessageType::PlayerLeft: {
      int32_t id = 0;
      if (!ZQSessionFrames::ReadPlayerLeft(frame, id, &err)) return bad();
      auto it = playerNames.find(id);
      std::string name = it != playerNames.end() ? it->second : std::string();
      // The hook runs before the name and the puppet are removed, so it can still look the player
      // up.
      if (Hooks().onRemotePlayerLeftLocal) Hooks().onRemotePlayerLeftLocal(id, name);
      playerNames.erase(id);
      RemoveRemotePlayer(id);
      return;
    }
    case ZQMessageType::SceneChange: {
      ZQSceneChangeFrame sc;
      if (!ZQSessionFrames::ReadSceneChange(frame, sc, &err)) return bad();
      // The new seed is stored before the load starts, because OnSceneLoaded reads it from the
      // state.
      S::SessionSeed = sc.sessionSeed;
      if (!sc.sceneName.empty() && sc.sceneName != ActiveSceneName()) LoadServerScene(sc.sceneName);
      return;
    }
    case ZQMessageType::Error: {
      std::string text;
      if (!ZQSessionFrames::ReadError(frame, text, &err)) return bad();
      serverRefusal = text.empty() ? std::string("-") : text;
      Fail(text);
      return;
    }
    case ZQMessageType::Extension: {
      std::string payload;
      if (!ZQSessionFrames::ReadExtension(frame, payload, &err)) return bad();
      if (Hooks().handleClientMessage) Hooks().handleClientMessage(payload);
      return;
    }
    default:
      return;
  }
}

void ZQMultiplayerRuntime::SendExistingPlayerNames(eng::NetPeerId peer) {
  // The host's own entry is captured afresh, so a newcomer sees the host where it stands now.
  // Without a body or parts the last stored pose, if any, is sent.
  if (eng::GameObject* body = localBody.get(); body && !localParts.empty()) {
    lastPlayerPoses[1] = ZQPlayerPose::Capture(body->transform(), localParts);
    lastPlayerPoseNames[1] = S::PlayerName();
  }
  for (const auto& [id, pose] : lastPlayerPoses) {
    auto n = lastPlayerPoseNames.find(id);
    std::string name = n != lastPlayerPoseNames.end() ? n->second : NameOrDefault(id);
    // These poses are sent reliably, unlike the running updates, because they are the newcomer's
    // first sight of the others.
    manager->Send(peer, ZQSessionFrames::BuildStateRelay(id, name, pose), kGameChannel, NetDelivery::ReliableOrdered);
  }
}

void ZQMultiplayerRuntime::SendCurrentPlayerSnapshotToPlayer(int32_t id) {
  if (!IsHost() || !IsRunning()) return;
  if (eng::NetPeerId p = PeerOfPlayer(id)) SendExistingPlayerNames(p);
}

// ---------------------------------------------------------------------------
// Sending

bool ZQMultiplayerRuntime::SendToServer(std::span<const uint8_t> frame, NetDelivery d) {
  // Reliable frames for a relay take the way through SendToRelay; unreliable poses go straight to
  // the transport, where a lost one is soon followed by a newer one.
  if (usingRelayTransport && !relayPlain && d == NetDelivery::ReliableOrdered) return SendToRelay(frame);
  return manager && serverPeer && manager->Send(serverPeer, frame, kGameChannel, d);
}

bool ZQMultiplayerRuntime::SendToPlayer(int32_t id, std::span<const uint8_t> frame, NetDelivery d) {
  eng::NetPeerId p = PeerOfPlayer(id);
  return manager && p && manager->Send(p, frame, kGameChannel, d);
}

void ZQMultiplayerRuntime::Broadcast(std::span<const uint8_t> frame, NetDelivery d, eng::NetPeerId except) {
  if (!manager) return;
  // Only joined players receive session traffic.
  for (const auto& [peer, ok] : peerHelloAccepted)
    if (ok && peer != except) manager->Send(peer, frame, kGameChannel, d);
}

void ZQMultiplayerRuntime::SendExtensionToServer(const std::string& text) {
  if (!IsRunning() || !S::Enabled) return;
  if (IsHost()) {
    // The host is its own server: its request goes directly to the server hook under id 1 and is
    // handled there like one from a client.
    if (Hooks().handleServerMessage) Hooks().handleServerMessage(1, text);
    return;
  }
  // Through a relay the request reaches the authority inside the relay's wrapper.
  if (!FitsExtension(usingRelayTransport ? ZQFieldMax::RelayRequestWrapper(S::LocalPlayerId) + text : text)) return;
  SendToServer(ZQSessionFrames::BuildExtension(text), NetDelivery::ReliableOrdered);
}

// On a dedicated session the authority's sends travel to the relay server
// wrapped, and the server hands them on; other clients send nothing.
void ZQMultiplayerRuntime::BroadcastExtensionFromHost(const std::string& text) {
  if (!IsRunning()) return;
  if (IsHost()) Broadcast(ZQSessionFrames::BuildExtension(text), NetDelivery::ReliableOrdered);
  else if (IsSimulationAuthority() && FitsExtension("DHOSTBCAST|" + text))
    SendToServer(ZQSessionFrames::BuildExtension("DHOSTBCAST|" + text), NetDelivery::ReliableOrdered);
}

void ZQMultiplayerRuntime::BroadcastExtensionFromHostExcept(const std::string& text, int32_t exceptPlayerId) {
  if (!IsRunning()) return;
  if (IsHost()) {
    auto frame = ZQSessionFrames::BuildExtension(text);
    for (const auto& [peer, id] : peerIds)
      if (id != exceptPlayerId && peerHelloAccepted[peer]) manager->Send(peer, frame, kGameChannel, NetDelivery::ReliableOrdered);
  } else if (IsSimulationAuthority()) {
    const std::string wrapped = "DHOSTBCASTEX|" + std::to_string(exceptPlayerId) + "|" + text;
    if (FitsExtension(wrapped)) SendToServer(ZQSessionFrames::BuildExtension(wrapped), NetDelivery::ReliableOrdered);
  }
}

void ZQMultiplayerRuntime::SendExtensionToPlayer(int32_t playerId, const std::string& text) {
  if (!IsRunning() || playerId < 1) return;
  if (IsHost()) {
    // Player 1 is the host itself and has no peer, so its text goes to the local client hook
    // instead of the network.
    if (playerId == 1) {
      if (Hooks().handleClientMessage) Hooks().handleClientMessage(text);
      return;
    }
    SendToPlayer(playerId, ZQSessionFrames::BuildExtension(text), NetDelivery::ReliableOrdered);
  } else if (IsSimulationAuthority()) {
    // For player 3 the relay receives "DHOSTTO|3|" followed by the text. The length is checked
    // with this prefix included.
    const std::string wrapped = "DHOSTTO|" + std::to_string(playerId) + "|" + text;
    if (FitsExtension(wrapped)) SendToServer(ZQSessionFrames::BuildExtension(wrapped), NetDelivery::ReliableOrdered);
  }
}

eng::NetPeerId ZQMultiplayerRuntime::PeerOfPlayer(int32_t id) const {
  // Searches the peers for the id and returns 0 for an unknown one. The host's id 1 gives 0 as
  // well, since the host is not a peer of itself.
  for (const auto& [peer, pid] : peerIds)
    if (pid == id) return peer;
  return 0;
}

// ---------------------------------------------------------------------------
// Poses and puppets

void ZQMultiplayerRuntime::SendLocalState() {
  eng::GameObject* body = localBody.get();
  if (!body || localParts.empty() || !manager) return;
  ZQPlayerPose pose = ZQPlayerPose::Capture(body->transform(), localParts);
  if (IsHost()) {
    lastPlayerPoses[1] = pose;
    lastPlayerPoseNames[1] = S::PlayerName();
    // Running poses are sent unreliably: a lost one is replaced by the next, and sending it again
    // would only deliver an outdated position.
    Broadcast(ZQSessionFrames::BuildStateRelay(1, S::PlayerName(), pose), NetDelivery::Unreliable);
  } else if (serverPeer && clientWelcomed) {
    manager->Send(serverPeer, ZQSessionFrames::BuildPlayerState(pose), kGameChannel, NetDelivery::Unreliable);
  }
}

void ZQMultiplayerRuntime::ApplyRemotePose(int32_t id, const std::string& name, const ZQPlayerPose& pose) {
  if (id == S::LocalPlayerId) return;
  // A partner-game player is drawn as its own character, never as an ordinary puppet.
  if (ZQCrossplayVD::TryApply(id, name, pose, localParts)) {
    // The player may have been drawn as a puppet before being recognised as a partner-game player;
    // the puppet is removed so that it does not appear twice.
    if (auto it = remotePlayers.find(id); it != remotePlayers.end()) {
      it->second->Destroy();
      remotePlayers.erase(it);
    }
    return;
  }
  ZQCrossplayVD::Remove(id);
  // Puppets are copied from the local body's parts, so without them the pose has to wait. Only the
  // newest one per player is kept, and FindLocalBody applies it later.
  if (!localBody || localParts.empty()) {
    pendingRemotePoses[id] = pose;
    pendingRemoteNames[id] = name;
    return;
  }
  auto it = remotePlayers.find(id);
  if (it == remotePlayers.end()) {
    auto visual = std::make_unique<ZQRemotePlayerVisual>(id, name, localBody.get(), localParts);
    ZQMultiplayerSkinSync::ApplyCached(id, visual.get());
    it = remotePlayers.emplace(id, std::move(visual)).first;
  }
  // The name is taken over with each applied pose, so a changed name reaches the label without a
  // message of its own.
  std::string normalized = NormalizePlayerName(name);
  playerNames[id] = normalized;
  it->second->PlayerName = normalized;
  it->second->Apply(pose);
}

void ZQMultiplayerRuntime::ApplyPendingRemotePoses() {
  if (!localBody || localParts.empty() || pendingRemotePoses.empty()) return;
  // The ids are copied first because the loop below erases from the map, and ApplyRemotePose may
  // write to it. Pose and name are likewise copied before their entries go.
  std::vector<int32_t> ids;
  for (const auto& [id, p] : pendingRemotePoses) ids.push_back(id);
  for (int32_t id : ids) {
    ZQPlayerPose pose = pendingRemotePoses[id];
    auto n = pendingRemoteNames.find(id);
    std::string name = n != pendingRemoteNames.end() ? n->second : GetPlayerName(id);
    pendingRemotePoses.erase(id);
    pendingRemoteNames.erase(id);
    ApplyRemotePose(id, name, pose);
  }
}

void ZQMultiplayerRuntime::RemoveRemotePlayer(int32_t id) {
  ZQCrossplayVD::Remove(id);
  if (auto it = remotePlayers.find(id); it != remotePlayers.end()) {
    it->second->Destroy();
    remotePlayers.erase(it);
  }
  pendingRemotePoses.erase(id);
  pendingRemoteNames.erase(id);
  // The player is already out of remotePlayers here, so the search cannot return the one who just
  // left. If nobody is left, manual spectating ends too.
  if (spectateTargetId == id) {
    int32_t next = FindNextSpectateTarget(id);
    if (next < 1) {
      spectateTargetId = -1;
      manualSpectating = false;
    } else {
      spectateTargetId = next;
    }
  }
}

// Drops the puppets without creating new ones. ApplyRemotePose makes each again, from the current
// body, when that player's next pose arrives.
void ZQMultiplayerRuntime::RebuildRemoteVisuals() {
  ZQCrossplayVD::Clear();
  for (auto& [id, p] : remotePlayers) p->Destroy();
  remotePlayers.clear();
}

void ZQMultiplayerRuntime::TickRemotePlayers() {
  ZQCrossplayVD::Tick();
  // Timed out ids are collected first, since RemoveRemotePlayer erases from the map this loop
  // walks through.
  std::vector<int32_t> timedOut;
  for (auto& [id, p] : remotePlayers) {
    p->Tick();
    if (p->IsTimedOut()) timedOut.push_back(id);
  }
  for (int32_t id : timedOut) RemoveRemotePlayer(id);
}

// ---------------------------------------------------------------------------
// Queries and spectating

std::string ZQMultiplayerRuntime::NameOrDefault(int32_t id) const {
  auto it = playerNames.find(id);
  return it != playerNames.end() ? it->second : DefaultName(id);
}

int32_t ZQMultiplayerRuntime::LocalNetworkPlayerId() const { return IsHost() ? 1 : S::LocalPlayerId; }

std::string ZQMultiplayerRuntime::GetPlayerName(int32_t id) const { return NameOrDefault(id); }

std::string ZQMultiplayerRuntime::GetPlayerNamePublic(int32_t id) const {
  int32_t local = LocalNetworkPlayerId();
  if (local > 0 && id == local) return S::PlayerName();
  // A client that has not learned the name of player 1 yet shows "Host" instead of "Player 1".
  if (id == 1 && !IsHost() && !playerNames.count(1)) return "Host";
  return GetPlayerName(id);
}

// Joins the ids from all the maps, because a player can be known by name or pose before a puppet
// exists. Sorting brings equal ids together, which unique needs; client 2 with names and puppets
// for 1 and 3 gets 1, 2, 3.
std::vector<int32_t> ZQMultiplayerRuntime::GetConnectedPlayerIds() const {
  std::vector<int32_t> ids;
  if (IsHost()) ids.push_back(1);
  else if (S::LocalPlayerId > 0) ids.push_back(S::LocalPlayerId);
  for (const auto& [id, n] : playerNames) ids.push_back(id);
  for (const auto& [id, p] : remotePlayers) ids.push_back(id);
  for (const auto& [id, p] : pendingRemotePoses) ids.push_back(id);
  for (const auto& [id, p] : lastPlayerPoses) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

int ZQMultiplayerRuntime::GetPlayerPingMs(int32_t id) const {
  // -1 means the ping is not known. A host knows its own as 0 and those of its peers; a client
  // knows only its own connection to the server.
  if (!IsRunning() || id < 1) return -1;
  if (IsHost()) {
    if (id == 1) return 0;
    eng::NetPeerId p = PeerOfPlayer(id);
    if (!p) return -1;
    return std::max(0, manager->Ping(p));
  }
  if (id != S::LocalPlayerId || !serverPeer) return -1;
  return std::max(0, manager->Ping(serverPeer));
}

ZQRemotePlayerVisual* ZQMultiplayerRuntime::RemotePlayer(int32_t id) const {
  auto it = remotePlayers.find(id);
  return it == remotePlayers.end() ? nullptr : it->second.get();
}

// Tries the sources in order: the living body, the puppet, the last pose received, then a pose
// still waiting for a body. Stored poses give x and y only, so z is 0. On failure the output is
// the zero vector.
bool ZQMultiplayerRuntime::TryGetPlayerWorldPosition(int32_t id, eng::Vector3& out) const {
  if (id == LocalNetworkPlayerId() && localBody) {
    out = localBody->transform().position();
    return true;
  }
  if (ZQRemotePlayerVisual* p = RemotePlayer(id)) {
    out = p->WorldPosition();
    return true;
  }
  if (auto it = lastPlayerPoses.find(id); it != lastPlayerPoses.end()) {
    out = {it->second.RootPosition.x, it->second.RootPosition.y, 0};
    return true;
  }
  if (auto it = pendingRemotePoses.find(id); it != pendingRemotePoses.end()) {
    out = {it->second.RootPosition.x, it->second.RootPosition.y, 0};
    return true;
  }
  out = {};
  return false;
}

bool ZQMultiplayerRuntime::IsPlayerDeadPublic(int32_t id) const {
  if (id == LocalNetworkPlayerId()) return localPlayerDead;
  return Hooks().isPlayerDead ? Hooks().isPlayerDead(id) : false;
}

bool ZQMultiplayerRuntime::TryFindRemotePlayerAlongRay(float ox, float oy, float dx, float dy, float maxDistance,
                                                       float radius, int32_t& id, eng::Vector3& position) const {
  id = -1;
  position = {};
  // A direction shorter than 0.01 cannot be normalized reliably and finds nothing; the test uses
  // the squared length 0.0001.
  if (maxDistance <= 0 || dx * dx + dy * dy < 0.0001f) return false;
  eng::Vector2 dir = eng::Vector2{dx, dy}.normalized();
  float bestT = std::numeric_limits<float>::infinity();
  for (const auto& [pid, p] : remotePlayers) {
    eng::Vector3 pos = p->WorldPosition();
    float t = eng::Vector2::Dot(dir, eng::Vector2{pos.x - ox, pos.y - oy});
    // t is the distance along the ray to the point nearest the player. Farther hits than the best
    // so far, players closer than 0.15 or behind the origin, and those past the maximum are
    // skipped; the negated comparison also rejects NaN.
    if (!(t < bestT) || t < 0.15f || t > maxDistance) continue;
    eng::Vector2 closest{ox + dir.x * t, oy + dir.y * t};
    // From the origin toward (1, 0), a player at (5, 0.3) has t = 5 and a squared offset of 0.09.
    // With radius 0.5 the limit is 0.25, so it is a hit.
    if ((eng::Vector2{pos.x, pos.y} - closest).sqrMagnitude() > radius * radius) continue;
    bestT = t;
    id = pid;
    position = pos;
  }
  return id > 0;
}

bool ZQMultiplayerRuntime::ShouldSpectateInsteadOfDeathScreen() const {
  return S::Enabled && !matchEnded && !remotePlayers.empty() && (manualSpectating || (!S::IsPlaza() && localPlayerDead));
}

// Picks the next higher id and wraps around to the lowest. With 2, 4 and 7 present, 4 leads to 7,
// 7 to 2, and the missing 5 to 7. An id below 1 starts at the lowest; with nobody to watch the
// result is -1.
int32_t ZQMultiplayerRuntime::FindNextSpectateTarget(int32_t afterId) const {
  std::vector<int32_t> ids;
  int32_t local = LocalNetworkPlayerId();
  for (const auto& [id, p] : remotePlayers)
    if (id > 0 && id != local) ids.push_back(id);
  if (ids.empty()) return -1;
  std::sort(ids.begin(), ids.end());
  if (afterId < 1) return ids.front();
  for (int32_t id : ids)
    if (id > afterId) return id;
  return ids.front();
}

bool ZQMultiplayerRuntime::SetManualSpectating(bool on, int32_t requestedId) {
  if (!on) {
    manualSpectating = false;
    spectateTargetId = -1;
    return true;
  }
  // No target, or the player itself, means the first one available. If there is none, false is
  // returned and the earlier spectating state stays as it was.
  if (requestedId < 1 || requestedId == LocalNetworkPlayerId()) {
    requestedId = FindNextSpectateTarget(-1);
    if (requestedId < 1) return false;
  }
  manualSpectating = true;
  spectateTargetId = requestedId;
  return true;
}

bool ZQMultiplayerRuntime::TryGetSpectateTarget(int32_t& id, eng::Vector3& position) {
  id = -1;
  position = {};
  if (!ShouldSpectateInsteadOfDeathScreen()) return false;
  if (spectateTargetId < 1) {
    int32_t next = FindNextSpectateTarget(-1);
    if (next < 1) return false;
    spectateTargetId = next;
  }
  if (!RemotePlayer(spectateTargetId)) {
    // A target chosen by hand is kept while its puppet is missing, for example after a scene load
    // until its next pose. A dead player's view moves on to another target instead.
    if (manualSpectating) return false;
    int32_t next = FindNextSpectateTarget(-1);
    if (next < 1 || !RemotePlayer(next)) return false;
    spectateTargetId = next;
  }
  id = spectateTargetId;
  position = RemotePlayer(id)->WorldPosition();
  return true;
}

// ---------------------------------------------------------------------------
// Name labels, bounds and skins

int ZQMultiplayerRuntime::LabelFontSize(int screenHeight) {
  int size = static_cast<int>(eng::RoundHalfEven(screenHeight / 42.0));
  return std::clamp(size, 14, 28);
}

namespace {
eng::GUIStyle NameStyle(int screenHeight) {
  // A copy is changed, so the skin's own label style stays as it is for the rest of the interface.
  eng::GUIStyle style = eng::GUI::skin()->label;
  style.alignment = eng::TextAnchor::MiddleCenter;
  style.fontStyle = eng::FontStyle::Bold;
  style.normal.textColor = eng::Color::white();
  style.fontSize = ZQMultiplayerRuntime::LabelFontSize(screenHeight);
  return style;
}
constexpr float kOverheadGap = 4;  // more than a bubble's shadow offset
}  // namespace

// Moves overlapping texts upward until they stand clear of each other, changing only the y of
// their rectangles. The order of the vector stays, because sorting is done on indices; the
// pointers in placed rely on the vector not growing meanwhile.
void ZQMultiplayerRuntime::StackOverheadTexts(std::vector<OverheadText>& texts) {
  std::vector<size_t> order(texts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const OverheadText &x = texts[a], &y = texts[b];
    // Y grows downward, so the text lowest on the screen is placed first and keeps its position.
    // Kind and player id settle ties, which gives equal positions the same order in each frame.
    if (x.rect.yMax() != y.rect.yMax()) return x.rect.yMax() > y.rect.yMax();
    if (x.kind != y.kind) return x.kind < y.kind;
    return x.playerId < y.playerId;
  });
  std::vector<const eng::Rect*> placed;
  for (size_t i : order) {
    eng::Rect& r = texts[i].rect;
    // Each lift moves the text strictly upward past one placed text, so this ends.
    for (bool moved = true; moved;) {
      moved = false;
      for (const eng::Rect* p : placed) {
        const bool apart = r.xMax() + kOverheadGap <= p->x || r.x >= p->xMax() + kOverheadGap ||
                           r.yMax() + kOverheadGap <= p->y || r.y >= p->yMax() + kOverheadGap;
        if (apart) continue;
        // The text is put just above the one it touches: with that one at y 100 and a height of
        // 20, it moves to y 76 and ends at 96, four units clear. After a lift the scan repeats,
        // since it may now touch one already passed.
        r.y = p->y - kOverheadGap - r.height;
        moved = true;
      }
    }
    placed.push_back(&r);
  }
}

std::vector<ZQMultiplayerRuntime::OverheadText> ZQMultiplayerRuntime::LayOutOverheadTexts() const {
  std::vector<OverheadText> out;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return out;
  const int h = eng::Screen::height();
  const float H = static_cast<float>(h);
  if (claimed_ && !remotePlayers.empty()) {
    const eng::GUIStyle style = NameStyle(h);
    for (const auto& [id, p] : remotePlayers) {
      const eng::Vector3 world = p->WorldPosition();
      const eng::Vector3 s = cam->WorldToScreenPoint({world.x, world.y + 1.8f, world.z});
      // Players behind the camera and those without a name get no label; a point behind the camera
      // would still project onto the screen.
      if (s.z <= 0 || p->PlayerName.empty()) continue;
      const eng::Vector2 size = style.CalcSize(eng::GUIContent(p->PlayerName));
      // Labels are padded by 8 in width and are at least 1.3 times the font size high. Screen
      // coordinates grow upward and GUI coordinates downward, hence H minus the screen y.
      const float w = size.x + 8, ht = std::max(size.y, static_cast<float>(style.fontSize) * 1.3f);
      out.push_back({OverheadText::Kind::Name, id, p->PlayerName, eng::Rect(s.x - w / 2, H - s.y - ht / 2, w, ht)});
    }
  }
  if (overheadBubbles)
    for (OverheadBubble& b : overheadBubbles()) {
      eng::Vector3 pos;
      if (!TryGetPlayerWorldPosition(b.playerId, pos)) continue;
      pos.y += b.speech ? 3.6f : 2.75f;
      const eng::Vector3 sp = cam->WorldToScreenPoint(pos);
      if (sp.z < 0) continue;
      // A bubble stands with its bottom edge on the projected point, while a name is centred on
      // its point. Both still get lifted by StackOverheadTexts if they collide.
      out.push_back({b.speech ? OverheadText::Kind::Speech : OverheadText::Kind::Chat, b.playerId, std::move(b.text),
                     eng::Rect(sp.x - b.size.x / 2, H - sp.y - b.size.y, b.size.x, b.size.y)});
    }
  StackOverheadTexts(out);
  return out;
}

void ZQMultiplayerRuntime::OnGUI() {
  if (!claimed_ || !S::Enabled || (remotePlayers.empty() && ZQCrossplayVD::Puppets.empty())) return;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  const eng::GUIStyle style = NameStyle(eng::Screen::height());
  ZQCrossplayVD::DrawNames(cam, style);
  // The layout includes the bubbles so that names make room for them, but only the names are drawn
  // here.
  for (const OverheadText& t : LayOutOverheadTexts())
    if (t.kind == OverheadText::Kind::Name) eng::GUI::Label(t.rect, eng::GUIContent(t.text), style);
}

bool ZQMultiplayerRuntime::TryGetRemotePlayerTransform(int32_t id, eng::Transform*& out) const {
  out = nullptr;
  if (id < 1 || id == LocalNetworkPlayerId()) return false;
  ZQRemotePlayerVisual* p = RemotePlayer(id);
  if (!p || !p->Root()) return false;
  // The pointer belongs to the puppet and is valid only as long as that puppet; fetch it again
  // after scene loads or when a player leaves.
  out = &p->Root()->transform();
  return true;
}

bool ZQMultiplayerRuntime::TryCollectRendererBounds(eng::GameObject* root, eng::Vector3& min, eng::Vector3& max) {
  min = max = {};
  if (!root) return false;
  bool any = false;
  for (eng::Component* r : ZQSpriteAccess::RenderersBelow(root)) {
    if (!r->enabled() || !r->gameObject()->activeInHierarchy()) continue;
    eng::Vector3 a, b;
    if (!ZQSpriteAccess::WorldBounds(r, a, b)) continue;
    if (!any) { min = a; max = b; any = true; continue; }
    min = {std::min(min.x, a.x), std::min(min.y, a.y), std::min(min.z, a.z)};
    max = {std::max(max.x, b.x), std::max(max.y, b.y), std::max(max.z, b.z)};
  }
  if (any) return true;
  // With no visible renderer a standing figure is assumed, 0.8 wide and 1.8 high around the root's
  // position. So the result is false only for a null root.
  eng::Vector3 c = root->transform().position();
  min = {c.x - 0.4f, c.y - 0.9f, c.z - 0.05f};
  max = {c.x + 0.4f, c.y + 0.9f, c.z + 0.05f};
  return true;
}

bool ZQMultiplayerRuntime::TryGetPlayerRenderBounds(int32_t id, eng::Vector3& min, eng::Vector3& max) const {
  if (id == LocalNetworkPlayerId() && localBody) return TryCollectRendererBounds(localBody.get(), min, max);
  if (ZQRemotePlayerVisual* p = RemotePlayer(id)) return p->TryGetRenderBounds(min, max);
  min = max = {};
  return false;
}

bool ZQMultiplayerRuntime::TryGetAllPlayerRenderBounds(eng::Vector3& min, eng::Vector3& max) const {
  bool any = false;
  auto add = [&](eng::Vector3 a, eng::Vector3 b) {
    // The first box is taken as it is. Growing from a zero box instead would pull the world origin
    // into the result.
    if (!any) { min = a; max = b; any = true; return; }
    min = {std::min(min.x, a.x), std::min(min.y, a.y), std::min(min.z, a.z)};
    max = {std::max(max.x, b.x), std::max(max.y, b.y), std::max(max.z, b.z)};
  };
  eng::Vector3 a, b;
  if (localBody && TryCollectRendererBounds(localBody.get(), a, b)) add(a, b);
  // A player whose game is in the background is left out of the framing.
  for (const auto& [id, p] : remotePlayers)
    if (!ZQMultiplayerBackgroundSession::IsRemoteSuspended(id) && p->TryGetRenderBounds(a, b)) add(a, b);
  if (!any) min = max = {};
  return any;
}

std::string ZQMultiplayerRuntime::GetSpectateTargetName() const {
  return spectateTargetId < 1 ? std::string() : GetPlayerNamePublic(spectateTargetId);
}

void ZQMultiplayerRuntime::ApplyRemoteSkin(int32_t id, const std::map<std::string, eng::TexturePtr>* textures) {
  // Without a puppet nothing happens here; one created later gets its skin from ApplyCached in
  // ApplyRemotePose.
  if (ZQRemotePlayerVisual* p = RemotePlayer(id)) p->ApplySkin(textures);
}
