// The runtime's dedicated-server side: who the simulation authority is, the
// relay starts, the candidate walk of a first connection, the reconnect
// routine after a lost one and the resumed session that loses nothing on it.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/online/ZQExplorationClient.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "port/frontend/ZQPortLocaleV106.h"

using S = ZQMultiplayerState;

namespace {
// Frames, replays and acks all use this channel; it has to stay below the channel count of 2 that
// CreateRelayManager configures.
constexpr int kGameChannel = 0;
// Takes the English text first and swaps the pair for ZQPortLocaleV106::L, which wants Korean
// first. Both are plain strings, so a call with the two reversed still compiles and shows the
// wrong language.
std::string L(const char* en, const char* ko) { return ZQPortLocaleV106::L(ko, en); }
}  // namespace

// ---------------------------------------------------------------------------
// Authority

bool ZQMultiplayerRuntime::IsDedicatedPlazaServer() const {
  // A session with an exploration uuid counts here too, whatever the game mode, so callers that
  // must tell the two apart need IsDedicatedExplorationServer as well.
  return dedicatedPlazaServer && (S::GameMode == ZQMultiplayerGameMode::Plaza || !explorationPlayerUuid.empty());
}

bool ZQMultiplayerRuntime::IsDedicatedExplorationServer() const {
  return dedicatedPlazaServer && (ZQExplorationClient::Active || !explorationPlayerUuid.empty());
}

bool ZQMultiplayerRuntime::IsDedicatedInternetServer() const {
  return dedicatedInternetRelayIntent && S::Enabled && S::GameMode == ZQMultiplayerGameMode::Adventure;
}

// True for the host, or for the player whose id the relay session named as authority. Until
// SetDedicatedAuthority runs, dedicatedAuthorityId is -1 and fails the "> 0" tests, so no
// dedicated client acts as authority by accident of an unset id.
bool ZQMultiplayerRuntime::IsSimulationAuthority() const {
  const int32_t local = LocalNetworkPlayerId();
  if (IsDedicatedExplorationServer() && dedicatedAuthorityId > 0 && dedicatedAuthorityId == local) return true;
  if (IsHost()) return true;
  return (IsDedicatedPlazaServer() || IsDedicatedInternetServer()) && dedicatedAuthorityId > 0 &&
         dedicatedAuthorityId == local;
}

// Ignores ids of 0 or less and calls outside a dedicated session. The status text changes only
// when this player gains the role, not when the same id is assigned again.
void ZQMultiplayerRuntime::SetDedicatedAuthority(int32_t id) {
  if (id <= 0 || !(dedicatedPlazaServer || dedicatedInternetRelayIntent)) return;
  // Has to be read before the assignment below, since IsSimulationAuthority looks at
  // dedicatedAuthorityId.
  bool before = IsSimulationAuthority();
  dedicatedAuthorityId = id;
  if (!before && IsSimulationAuthority())
    S::Status = L("Plaza simulation authority assigned.", "광장 시뮬레이션 권한이 지정됐어.");
}

void ZQMultiplayerRuntime::RegisterDedicatedPlayerName(int32_t id, const std::string& name) {
  if (id > 0) playerNames[id] = NormalizePlayerName(name);
}

void ZQMultiplayerRuntime::UnregisterDedicatedPlayer(int32_t id) {
  if (id <= 0) return;
  playerNames.erase(id);
  lastPlayerPoses.erase(id);
  lastPlayerPoseNames.erase(id);
  RemoveRemotePlayer(id);
}

// ---------------------------------------------------------------------------
// Starts

bool ZQMultiplayerRuntime::StartDedicatedPlazaClient(const std::string&, int, const std::string& playerName) {
  if (ZQExplorationClient::Active) ZQExplorationClient::OnSessionShutdown();
  // RelayStartRequested answers true on this flag alone, so it is raised before StartClient and
  // taken back if the start fails. The host and port arguments are unused: the address comes from
  // ZQMultiplayerState.
  dedicatedPlazaRelayIntent = true;
  S::SelectPlaza();
  const int port = S::RelayPort();
  if (!StartClient(S::PlazaServerHost(), port, playerName)) {
    dedicatedPlazaRelayIntent = false;
    return false;
  }
  dedicatedPlazaServer = true;
  // No authority is known yet; SetDedicatedAuthority fills it in, and accepts an id because
  // dedicatedPlazaServer is now set.
  dedicatedAuthorityId = -1;
  pendingInternetPunchAddress.clear();
  pendingInternetPunchPort = 0;
  S::SetAddress(S::PlazaServerHost());
  S::SetPort(port);
  S::Status = L("Connecting to the shared Plaza…", "공용 광장에 접속 중…");
  return true;
}

bool ZQMultiplayerRuntime::StartDedicatedInternetRoomClient(const std::string& roomName,
                                                            const std::string& playerName) {
  std::string room = eng::Trim(roomName);
  // A blank room name becomes the default before the cut to 40, so an empty name is not stored.
  if (room.empty()) room = S::DefaultRoomName;
  S::SetRoomName(eng::TruncateUtf16(room, 40));
  S::SelectMultiplayer();
  pendingInternetPunchAddress.clear();
  pendingInternetPunchPort = 0;
  dedicatedInternetRelayIntent = true;
  // Trimming only decides whether the name is blank; a name with text in it is passed on with its
  // outer spaces.
  std::string name = eng::Trim(playerName).empty() ? S::DefaultDeviceName() : playerName;
  // For this kind of start RelayStartRequested compares both host and port, so exactly these two
  // values must be passed.
  if (!StartClient(S::PlazaServerHost(), S::RelayPort(), name)) {
    dedicatedInternetRelayIntent = false;
    return false;
  }
  return true;
}

// Strings are taken by position and integers skipped: {"Base", 7777, "Player"} gives room "Base"
// and name "Player". A missing string keeps the stored room or player name, and a third one has no
// effect.
bool ZQMultiplayerRuntime::StartDedicatedInternetRoomClient(const std::vector<LooseArg>& args) {
  std::string room = S::RoomName(), name = S::PlayerName();
  int strings = 0;
  for (const LooseArg& a : args) {
    if (a.isInt) continue;
    if (strings == 0) room = a.s;
    else if (strings == 1) name = a.s;
    ++strings;
  }
  return StartDedicatedInternetRoomClient(room, name);
}

bool ZQMultiplayerRuntime::StartDedicatedExplorationClient(const std::string&, int, const std::string& playerName,
                                                           const std::string& playerUuid) {
  dedicatedPlazaRelayIntent = true;
  explorationPlayerUuid = eng::Trim(playerUuid);
  if (explorationPlayerUuid.empty()) explorationPlayerUuid = ZQExplorationClient::PlayerUuid();
  S::SelectMultiplayer();
  // While this is set, ResetRelayState leaves explorationPlayerUuid alone, so a reset during
  // StartClient cannot drop the uuid chosen above.
  preservingExplorationStart = true;
  bool ok = false;
  try {
    ok = StartClient(S::PlazaServerHost(), S::RelayPort(), playerName);
  } catch (...) {
    // Cleared on a throw as well; otherwise later resets would go on keeping the old uuid.
    preservingExplorationStart = false;
    throw;
  }
  preservingExplorationStart = false;
  S::SelectMultiplayer();
  if (!ok) {
    dedicatedPlazaRelayIntent = false;
    // A uuid left behind would still mark a later dedicated session as Exploration, because both
    // server checks test it for being non-empty.
    explorationPlayerUuid.clear();
    return false;
  }
  dedicatedPlazaServer = true;
  dedicatedAuthorityId = -1;
  pendingInternetPunchAddress.clear();
  pendingInternetPunchPort = 0;
  S::SetAddress(S::PlazaServerHost());
  S::SetPort(S::RelayPort());
  S::Status = L("Connecting to Exploration...", "탐험 서버에 접속 중...");
  return true;
}

// Decides whether a start goes over the relay. The Plaza needs only the matching host, while an
// internet room needs its intent flag, the host and the exact relay port.
bool ZQMultiplayerRuntime::RelayStartRequested(const std::string& host, int port) const {
  if (dedicatedPlazaRelayIntent) return true;
  bool relayHost = eng::EqualsIgnoreCase(eng::Trim(host), S::PlazaServerHost());
  // A start still pending outranks the current mode, which may belong to the previous session.
  ZQMultiplayerGameMode mode = S::pendingStartMode != ZQMultiplayerGameMode::None ? S::pendingStartMode : S::GameMode;
  if (mode == ZQMultiplayerGameMode::Plaza && relayHost) return true;
  return dedicatedInternetRelayIntent && relayHost && port == S::RelayPort();
}

bool ZQMultiplayerRuntime::CreateRelayManager(std::string* error) {
  if (Hooks().onTransportStarting) Hooks().onTransportStarting();
  eng::NetConfig cfg;
  cfg.disconnectTimeoutMs = RelayDisconnectTimeoutMs;
  cfg.channels = 2;
  cfg.maxMessageBytes = ZQMaxFrameBytes;
  cfg.unconnectedMessages = false;
  cfg.broadcast = false;
  // The new manager is built first, then the assignment destroys the old one, and only after that
  // does Start run.
  manager = std::make_unique<eng::NetManager>(static_cast<eng::NetListener&>(*this), cfg);
  usingRelayTransport = true;
  return manager->Start(0, BindAddress(), error);
}

// ---------------------------------------------------------------------------
// Candidate walk

eng::NetPeerId ZQMultiplayerRuntime::BeginRelayConnect(const std::string& host, int preferredPort) {
  // Begins a walk over every port and key for one host. The preferred port goes first and
  // duplicates are dropped: preferred 7001 with candidates 7000 and 7001 gives 7001, 7000. Unlike
  // ReconnectCandidate, this walk does not change hosts.
  relayFallbackActive = true;
  relayFallbackHost = eng::Trim(host).empty() ? S::PlazaServerHost() : eng::Trim(host);
  relayFallbackPorts.clear();
  auto add = [&](int p) {
    // Keeps the later cast to uint16_t lossless: 0 becomes 1 and 70000 becomes 65535.
    p = std::clamp(p, 1, 65535);
    if (std::find(relayFallbackPorts.begin(), relayFallbackPorts.end(), p) == relayFallbackPorts.end())
      relayFallbackPorts.push_back(p);
  };
  add(preferredPort);
  for (int p : S::RelayCandidatePorts()) add(p);
  relayFallbackPortIndex = relayFallbackKeyIndex = relayFallbackAttempts = 0;
  return ConnectRelayCandidate();
}

// Tries the candidate at the current indices and returns its peer, or 0 when the walk is over, the
// manager is not running or there is nothing to try.
eng::NetPeerId ZQMultiplayerRuntime::ConnectRelayCandidate() {
  const auto& keys = S::RelayConnectionKeys();
  if (!relayFallbackActive || !IsRunning() || relayFallbackPorts.empty() || keys.empty()) return 0;
  relayFallbackPortIndex = std::clamp(relayFallbackPortIndex, 0, static_cast<int>(relayFallbackPorts.size()) - 1);
  relayFallbackKeyIndex = std::clamp(relayFallbackKeyIndex, 0, static_cast<int>(keys.size()) - 1);
  ++relayFallbackAttempts;
  int port = relayFallbackPorts[relayFallbackPortIndex];
  S::SetAddress(relayFallbackHost);
  S::SetPort(port);
  S::Status = ZQPortLocaleV106::Fill(L("Connecting to ZQ Relay… ({0})", "ZQ 릴레이에 접속 중… ({0})"),
                                     {std::to_string(relayFallbackAttempts)});
  std::string err;
  eng::NetPeerId peer = manager->Connect(relayFallbackHost, static_cast<uint16_t>(port), keys[relayFallbackKeyIndex], &err);
  // A connect that fails at once moves straight on. The two methods call each other, but each
  // round advances an index, so the depth is bounded by ports times keys.
  if (!peer) return ConnectNextRelayCandidateImmediately();
  serverPeer = peer;
  SendHelloOnAdmission(peer);
  return peer;
}

// Keys change fastest. With two ports and two keys the order is port 0 key 0, port 0 key 1, port 1
// key 0, port 1 key 1; the next step ends the walk and returns 0.
eng::NetPeerId ZQMultiplayerRuntime::ConnectNextRelayCandidateImmediately() {
  const int keyCount = static_cast<int>(S::RelayConnectionKeys().size());
  if (++relayFallbackKeyIndex >= keyCount) {
    relayFallbackKeyIndex = 0;
    ++relayFallbackPortIndex;
  }
  if (relayFallbackPortIndex >= static_cast<int>(relayFallbackPorts.size())) {
    relayFallbackActive = false;
    return 0;
  }
  return ConnectRelayCandidate();
}

// Stores the result even when it is 0, so serverPeer does not keep pointing at the failed
// candidate once the list is used up.
void ZQMultiplayerRuntime::TryNextRelayCandidate() {
  serverPeer = ConnectNextRelayCandidateImmediately();
}

// Ends the walk after a success. With the flag down and the ports gone, a late call to
// TryNextRelayCandidate finds nothing to connect to.
void ZQMultiplayerRuntime::MarkRelayConnected() {
  relayFallbackActive = false;
  relayFallbackPorts.clear();
  relayFallbackPortIndex = relayFallbackKeyIndex = 0;
}

// ---------------------------------------------------------------------------
// Reconnecting

ZQMultiplayerRuntime::RelayCandidate ZQMultiplayerRuntime::ReconnectCandidate(int attempt) {
  const auto hosts = S::RelayCandidateHosts();
  const auto& ports = S::RelayCandidatePorts();
  const auto& keys = S::RelayConnectionKeys();
  const int combos = std::max(1, static_cast<int>(hosts.size() * ports.size() * keys.size()));
  // Turns the attempt, counted from 1, into an index that wraps around; adding combos keeps it
  // from going negative. With 8 combinations, attempts 1 and 9 both give 0, and attempt 0 gives 7.
  const int k = ((attempt - 1) % combos + combos) % combos;
  const int nk = static_cast<int>(keys.size()), np = static_cast<int>(ports.size()), nh = static_cast<int>(hosts.size());
  RelayCandidate c;
  // Reads k as a mixed-radix number: key fastest, then port, then host. With two of each, attempt
  // 6 gives k = 5, so key 1, port (5 / 2) % 2 = 0 and host 5 / 4 = 1.
  c.key = keys[k % nk];
  c.port = ports[(k / nk) % np];
  c.host = hosts[(k / (nk * np)) % nh];
  return c;
}

// A non-empty handle means a routine is running, and a second loss is ignored. The routine
// therefore has to empty the handle at each of its exits, or no later reconnect could start.
void ZQMultiplayerRuntime::ReconnectDedicatedRelay() {
  if (relayReconnectRoutine) return;
  relayReconnectRoutine = StartRoutine(ReconnectRoutine());
}

eng::Routine ZQMultiplayerRuntime::ReconnectRoutine() {
  // From here SendToRelay only logs frames, and the wait loop below watches for this flag to turn
  // true again.
  clientWelcomed = false;
  worldReadySent = false;
  relayReconnecting = true;
  // A session the relay resumes keeps its player id, and with it the authority
  // it holds: what this game sends meanwhile waits in the log.
  if (!relayResumable) S::LocalPlayerId = 0;
  pendingRemotePoses.clear();
  pendingRemoteNames.clear();
  RebuildRemoteVisuals();
  const float start = eng::Time::realtimeSinceStartup();
  int attempt = 0;
  for (;;) {
    // Checked only between attempts, so giving up can come later than the limit by one attempt and
    // its pause. The message names two minutes itself and does not follow the constant.
    if (shuttingDown || !S::Enabled || eng::Time::realtimeSinceStartup() - start >= RelayReconnectLimitSeconds) {
      relayReconnecting = false;
      // Emptied before Fail, so a ResetRelayState reached from there finds no handle and does not
      // try to stop the routine that is still executing.
      relayReconnectRoutine = {};
      Fail(L("Could not reconnect to the server for two minutes.", "2분 동안 서버에 다시 접속하지 못했어."));
      co_return;
    }
    ++attempt;
    S::Status = ZQPortLocaleV106::Fill(L("Reconnecting to server… ({0})", "서버에 다시 접속 중… ({0})"),
                                       {std::to_string(attempt)});
    loadingStage = L("Restoring connection", "연결 복구 중");
    // The maximum keeps the loading bar from jumping back when it was already further along.
    loadingProgress = std::max(loadingProgress, 0.16f);
    // A manager that still runs is reused; a new one is made only when it has stopped.
    bool ready = IsRunning();
    if (!ready) {
      std::string err;
      ready = CreateRelayManager(&err);
    }
    if (ready) {
      RelayCandidate c = ReconnectCandidate(attempt);
      std::string err;
      serverPeer = manager->Connect(c.host, static_cast<uint16_t>(c.port), c.key, &err);
      if (serverPeer) SendHelloOnAdmission(serverPeer);
    }
    const float attemptStart = eng::Time::realtimeSinceStartup();
    // Waits up to four seconds for the Welcome. An attempt whose connect failed at once spends the
    // same time here.
    while (eng::Time::realtimeSinceStartup() - attemptStart < 4 && !clientWelcomed && !shuttingDown && S::Enabled)
      co_await eng::NextFrame();
    if (clientWelcomed) {
      relayReconnecting = false;
      relayReconnectRoutine = {};
      S::Status = L("Reconnected. Synchronizing session state.", "다시 접속했어. 세션 상태를 맞추는 중.");
      if (Hooks().sendWorldReady) Hooks().sendWorldReady();
      co_return;
    }
    // Drops a peer that never got its Welcome; otherwise it could stay open beside the one the
    // next attempt creates.
    if (manager && serverPeer) manager->Disconnect(serverPeer);
    serverPeer = 0;
    co_await eng::WaitRealSeconds(ReconnectWaitSeconds(attempt));
  }
}

// ---------------------------------------------------------------------------
// The resumed session

bool ZQMultiplayerRuntime::SendToRelay(std::span<const uint8_t> frame) {
  // True means the frame was taken into the log, not that it was delivered; false comes only when
  // there is no manager.
  if (!manager) return false;
  // Numbered and kept; before the first Welcome, or while the connection is
  // remade, it only waits.
  relayLog.Push(frame);
  if (serverPeer && clientWelcomed) manager->Send(serverPeer, frame, kGameChannel, eng::NetDelivery::ReliableOrdered);
  return true;
}

// Sorts a Welcome into three cases: a relay without resume, the same session resumed, or a new
// session. Each decides which logged frames are sent and which are dropped.
void ZQMultiplayerRuntime::AcceptRelayWelcome(const ZQWelcomeFrame& w) {
  auto send = [&](const std::vector<uint8_t>& f) {
    manager->Send(serverPeer, f, kGameChannel, eng::NetDelivery::ReliableOrdered);
  };
  if (!w.resumable || w.resumeToken.empty()) {
    // A relay that keeps nothing: what waited goes out once, and the rest plainly.
    for (const auto& f : relayLog.After(0)) send(f);
    // Must follow the loop above, which still reads the waiting frames from the log.
    relayLog.Reset();
    relayResumeToken.clear();
    relayResumable = false;
    // Makes TakeRelayBookkeeping hand every frame on untouched, with no acks and no counting.
    relayPlain = true;
    return;
  }
  relayResumable = true;
  // The flag alone is not enough: the token must match the stored one, because the frame numbers
  // in the log belong to that session.
  if (w.resumed && w.resumeToken == relayResumeToken) {
    if (!relayLog.CanResendAfter(w.resumeReceived))
      eng::Log::Warning("[ZQ Multiplayer] the relay resumed the session past what this game still holds");
    // Only what the relay has not received goes out again: with 45 frames logged and
    // resumeReceived at 40, those are 41 to 45, in their old order.
    const auto again = relayLog.After(w.resumeReceived);
    for (const auto& f : again) send(f);
    eng::Log::Info("[ZQ Multiplayer] resumed the relay session; " + std::to_string(again.size()) + " messages sent again");
    return;
  }
  // A new session. After a lost one the relay no longer knows it (or this game
  // could not serve it whole): what it was not given goes with it, and the
  // world sync brings the two sides together again.
  if (!relayResumeToken.empty()) {
    if (relayLog.held() > 0)
      eng::Log::Warning("[ZQ Multiplayer] the relay began a new session; " + std::to_string(relayLog.held()) +
                        " messages of the old one were not delivered");
    relayLog.Reset();
  }
  // Stored only now, since the tests above compare against the previous token.
  relayResumeToken = w.resumeToken;
  // On a first connection the old token was empty and the log was not reset, so frames queued
  // before the Welcome go out here. After a lost session the log is already empty.
  for (const auto& f : relayLog.After(0)) send(f);
}

// Returns true when the frame was an ack and is used up, false when the caller must go on handling
// it. Frames that are counted also return false. The frame must not be empty, as its first byte is
// read unchecked.
bool ZQMultiplayerRuntime::TakeRelayBookkeeping(std::span<const uint8_t> frame, eng::NetDelivery d) {
  if (!usingRelayTransport || relayPlain) return false;
  if (frame[0] == static_cast<uint8_t>(ZQMessageType::Ack)) {
    uint32_t n = 0;
    if (relayResumable && ZQSessionFrames::ReadAck(frame, n)) relayLog.Acknowledge(n);
    return true;
  }
  // The relay counts the same frames: reliable ones after the Welcome.
  if (clientWelcomed && relayResumable && d == eng::NetDelivery::ReliableOrdered &&
      frame[0] != static_cast<uint8_t>(ZQMessageType::Welcome))
    relayLog.CountReceived();
  return false;
}

// Sends the running total of frames received. Since it is a total, a lost ack is made good by the
// next one, and unreliable delivery is enough.
void ZQMultiplayerRuntime::SendRelayAck() {
  if (!relayResumable || !clientWelcomed || !serverPeer || !manager) return;
  if (relayLog.AckDue(eng::Time::unscaledTime()))
    manager->Send(serverPeer, ZQSessionFrames::BuildAck(relayLog.received()), kGameChannel, eng::NetDelivery::Unreliable);
}

void ZQMultiplayerRuntime::ResetRelayState() {
  // Stopped first, so that the routine cannot wake later and reconnect a session that has been
  // reset.
  if (relayReconnectRoutine) StopRoutine(relayReconnectRoutine);
  relayReconnectRoutine = {};
  relayReconnecting = false;
  relayFallbackActive = false;
  relayFallbackPorts.clear();
  relayFallbackAttempts = relayFallbackPortIndex = relayFallbackKeyIndex = 0;
  relayFallbackHost.clear();
  dedicatedPlazaServer = dedicatedPlazaRelayIntent = dedicatedInternetRelayIntent = false;
  dedicatedAuthorityId = -1;
  usingRelayTransport = false;
  relayLog.Reset();
  // A leftover token would make the next first Welcome look like the loss of an old session, and
  // AcceptRelayWelcome would then discard the frames queued before it.
  relayResumeToken.clear();
  relayResumable = relayPlain = false;
  // Kept while StartDedicatedExplorationClient is inside StartClient, because the uuid was chosen
  // just before.
  if (!preservingExplorationStart) explorationPlayerUuid.clear();
}
