// Host migration of a hosted session: the host keeps every client told who
// else is connected and where; when a client loses its host, every remaining
// client runs the same election on that roster, and the elected one opens a
// new host on the old port while the others reconnect to it. No message is
// exchanged during the election itself: all clients hold the same roster and seed.
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerReflection.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/local/ZQInternetPortMapper.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQRemotePlayerVisual.h"

using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;

namespace {

// Parses straight into out, so "12x" returns false yet leaves 12 there; callers must not use the
// value after a failure.
bool ParseInt32(std::string_view v, int32_t& out) {
  std::string t = eng::Trim(v);
  std::string_view s = t;
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Empty fields are kept, and an empty text gives one empty field, so the result always has at
// least one element.
std::vector<std::string> SplitOn(std::string_view text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// Knuth's subtractive generator in the form every client must share. Its sums and
// differences wrap around in 32 bits, as the shared form's do.
class SubtractiveRandom {
  // Goes through unsigned because signed overflow is undefined in C++, while the sequence depends
  // on wrapping.
  static int32_t Sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
  static int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

 public:
  explicit SubtractiveRandom(int32_t seed) {
    constexpr int32_t kSeed = 161803398;
    // INT32_MIN has no positive counterpart in 32 bits, so abs would overflow on it.
    int32_t subtraction = seed == INT32_MIN ? INT32_MAX : std::abs(seed);
    int32_t mj = Sub(kSeed, subtraction);
    slots_[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
      // 21 and 55 share no factor, so i = 1, 2, 3 lands on 21, 42, 8 and the loop fills each of
      // the slots 1 to 54 exactly once. Slot 0 stays unused.
      int ii = (21 * i) % 55;
      slots_[ii] = mk;
      mk = Sub(mj, mk);
      if (mk < 0) mk = Add(mk, M);
      mj = slots_[ii];
    }
    for (int k = 1; k < 5; ++k)
      for (int i = 1; i < 56; ++i) {
        // Works in place, so later slots of a pass already see the changed earlier ones. Changing
        // the loop order would change the sequence and split the election between clients.
        slots_[i] = Sub(slots_[i], slots_[1 + (i + 30) % 55]);
        if (slots_[i] < 0) slots_[i] = Add(slots_[i], M);
      }
  }
  int32_t Draw() {
    // Both indexes run round 1..55, starting from 0 and 21, so the first draw subtracts slot 22
    // from slot 1. The result is stored back and feeds later draws.
    if (++next_ >= 56) next_ = 1;
    if (++nextp_ >= 56) nextp_ = 1;
    int32_t v = Sub(slots_[next_], slots_[nextp_]);
    // A draw of M would scale to about 1.0, one past the last candidate, so it is stepped down to
    // M - 1.
    if (v == M) --v;
    if (v < 0) v = Add(v, M);
    slots_[next_] = v;
    return v;
  }
  static constexpr int32_t M = 2147483647;

 private:
  int32_t slots_[56] = {};
  int next_ = 0, nextp_ = 21;
};

}  // namespace

int32_t ZQMultiplayerRuntime::ElectionGeneratorSeed(int32_t seed, int n) {
  // Mixes the candidate count into the seed, so a changed roster size also changes the draw.
  // Unsigned arithmetic keeps the product well defined.
  uint32_t mixed = static_cast<uint32_t>(seed) ^ (static_cast<uint32_t>(n) * 397u) ^ 0x51F15EEDu;
  return static_cast<int32_t>(mixed);
}

int ZQMultiplayerRuntime::ElectionIndex(int32_t seed, int n) {
  // The -1 is no usable index; MigrationRoutine handles an empty candidate list before calling
  // this.
  if (n <= 0) return -1;
  SubtractiveRandom r(ElectionGeneratorSeed(seed, n));
  // Multiplying by the reciprocal can round differently from dividing by M, so keep this form:
  // clients must agree on the result.
  double sample = r.Draw() * (1.0 / SubtractiveRandom::M);
  // A sample of 0.7 among 3 candidates gives 2.1, hence index 2. The clamp keeps the index inside
  // the list in any case.
  return std::clamp(static_cast<int>(sample * n), 0, n - 1);
}

bool ZQMultiplayerRuntime::IsHostedSession() const {
  return !dedicatedPlazaRelayIntent && !dedicatedPlazaServer && !dedicatedInternetRelayIntent && !usingRelayTransport;
}

std::string ZQMultiplayerRuntime::GetPeerAddress(eng::NetPeerId peer) const {
  if (!manager) return {};
  return manager->EndpointOf(peer).address;
}

void ZQMultiplayerRuntime::BroadcastMigrationRoster() {
  if (dedicatedPlazaRelayIntent || dedicatedPlazaServer || !IsHost() || !IsRunning()) return;
  std::string entries;
  for (const auto& [peer, id] : peerIds) {
    // Id 1 is the host, who cannot be a candidate to replace itself.
    if (id < 2) continue;
    if (!entries.empty()) entries += ";";
    // The receiver cuts at "|", ";" and "," before decoding, so the format relies on E keeping
    // those characters out of names and addresses.
    entries += std::to_string(id) + "," + X::E(NameOrDefault(id)) + "," + X::E(GetPeerAddress(peer));
  }
  if (entries.empty()) return;
  BroadcastExtensionFromHost("MIGROSTER|" + std::to_string(S::SessionSeed) + "|" + std::to_string(S::Port()) + "|" +
                             std::to_string(static_cast<int>(S::GameMode)) + "|" + entries);
}

void ZQMultiplayerRuntime::AcceptMigrationRoster(const std::string& payload) {
  if (dedicatedPlazaRelayIntent || dedicatedPlazaServer || dedicatedInternetRelayIntent || payload.empty()) return;
  std::vector<std::string> f = SplitOn(payload, '|');
  int32_t seed = 0, port = 0, mode = 0;
  // Header values are parsed into locals first, so a malformed roster leaves the last good one in
  // place.
  if (f.size() < 5 || f[0] != "MIGROSTER" || !ParseInt32(f[1], seed) || !ParseInt32(f[2], port) ||
      !ParseInt32(f[3], mode))
    return;
  migrationSeed = seed;
  migrationPort = std::clamp(port, 1, 65535);
  migrationMode = mode;
  // Each roster replaces the previous one entirely, so a player who left cannot be elected later.
  migrationRoster.clear();
  for (const std::string& piece : SplitOn(f[4], ';')) {
    if (piece.empty()) continue;
    std::vector<std::string> parts = SplitOn(piece, ',');
    int32_t id = 0;
    // A bad entry is skipped alone, without dropping the others. If an id appears twice, the later
    // entry wins.
    if (parts.size() < 3 || !ParseInt32(parts[0], id) || id <= 1) continue;
    MigrationPeerInfo info;
    info.id = id;
    std::string name = X::D(parts[1]);
    info.name = NormalizePlayerName(eng::IsValidUtf8(name) ? name : "Player " + std::to_string(id));
    info.address = X::D(parts[2]);
    migrationRoster[id] = std::move(info);
  }
}

void ZQMultiplayerRuntime::HandleHostLostAndMigrate(eng::NetDisconnectReason reason) {
  if (migrationInProgress) return;
  // Starting point for the takeover time logged by StartMigratedHost, which therefore includes the
  // wait before it.
  hostLostAt = eng::Time::realtimeSinceStartup();
  migrationRoutine = StartRoutine(MigrationRoutine(reason));
}

eng::Routine ZQMultiplayerRuntime::MigrationRoutine(eng::NetDisconnectReason reason) {
  if (migrationInProgress) co_return;
  // Set before the first wait, so further reports of the lost host are ignored while this routine
  // is suspended.
  migrationInProgress = true;
  std::vector<int32_t> candidates;
  for (const auto& [id, info] : migrationRoster)
    if (id != 1) candidates.push_back(id);
  // The election yields a position, not an id, so every client needs the same order. With ids 2, 3
  // and 5, index 1 means player 3 everywhere.
  std::sort(candidates.begin(), candidates.end());
  if (candidates.empty()) {
    migrationInProgress = false;
    migrationRoutine = {};
    Fail(std::string("방장 연결이 종료되었습니다: ") + eng::NetDisconnectReasonName(reason));
    co_return;
  }
  // A seed of 0 counts as not received and falls back to the session's own. The port does likewise
  // below 1, a value that an accepted roster cannot leave because it is clamped.
  const int32_t seed = migrationSeed != 0 ? migrationSeed : S::SessionSeed;
  const int32_t elected = candidates[static_cast<size_t>(ElectionIndex(seed, static_cast<int>(candidates.size())))];
  const std::string name = S::PlayerName();
  const int port = migrationPort >= 1 ? migrationPort : S::Port();
  const ZQMultiplayerGameMode mode = migrationMode == 2 ? ZQMultiplayerGameMode::Plaza : ZQMultiplayerGameMode::Adventure;
  S::Status = "방장 이전 중…";
  eng::Log::Info("[ZQ Multiplayer] host lost; player " + std::to_string(elected) + " takes over");
  // LocalPlayerId is still the id given by the lost host, the same numbering as the roster.
  // StartMigratedHost and StartMigratedClient overwrite it, so the comparison has to come first.
  if (elected == S::LocalPlayerId) {
    co_await eng::WaitRealSeconds(MigratedHostWait);
    migrationRoutine = {};
    if (!StartMigratedHost(port, name, mode, seed)) Fail("방장 이전에 실패했습니다.");
    co_return;
  }
  auto entry = migrationRoster.find(elected);
  if (entry != migrationRoster.end() && !eng::Trim(entry->second.address).empty()) {
    // Copied because AcceptMigrationRoster may clear the map during the wait, which would leave a
    // reference or iterator dangling.
    const std::string address = entry->second.address;
    co_await eng::WaitRealSeconds(MigratedClientWait);
    migrationRoutine = {};
    if (!StartMigratedClient(address, port, name, mode, seed)) Fail("새 방장에게 다시 연결하지 못했습니다.");
    co_return;
  }
  // Neither Start method runs on this path, so the flag they would clear has to be cleared here,
  // or later host losses would be ignored.
  migrationInProgress = false;
  migrationRoutine = {};
  Fail("새 방장의 주소를 찾을 수 없습니다.");
}

// Drops everything tied to the old connection, since peers and player ids are assigned afresh
// under the new host. The migration roster, seed and port are not touched, so they last until
// another roster is accepted.
void ZQMultiplayerRuntime::StopTransportForMigration() {
  if (manager) {
    // An exception from Stop must not keep the old manager alive or skip the clearing below.
    try { manager->Stop(); } catch (...) {}
    manager.reset();
  }
  serverPeer = 0;
  peerIds.clear();
  peerHelloAccepted.clear();
  helloDeadlines.clear();
  playerNames.clear();
  lastPlayerPoses.clear();
  lastPlayerPoseNames.clear();
  pendingRemotePoses.clear();
  pendingRemoteNames.clear();
  // Destroyed explicitly before the map drops its entries.
  for (auto& [id, p] : remotePlayers) p->Destroy();
  remotePlayers.clear();
  worldReadySent = false;
  nextPlayerId = 2;
}

bool ZQMultiplayerRuntime::StartMigratedHost(int port, const std::string& playerName, ZQMultiplayerGameMode mode,
                                             int32_t seed) {
  try {
    StopTransportForMigration();
    if (mode == ZQMultiplayerGameMode::Plaza) S::SelectPlaza();
    else S::SelectMultiplayer();
    S::ClearRequestedStartMode();
    S::Role = ZQMultiplayerRole::Host;
    S::LocalPlayerId = 1;
    S::SessionSeed = seed;
    port = std::clamp(port, 1, 65535);
    S::SetPort(port);
    S::SetPlayerName(playerName);
    // Must follow StopTransportForMigration, which empties playerNames. The promoted player
    // becomes id 1, and newcomers are numbered from 2.
    playerNames[1] = S::PlayerName();
    nextPlayerId = 2;
    std::string err;
    // Failure is thrown so that the catch below handles it like any other startup error: flag
    // cleared, reason reported, false returned.
    if (!CreateManager(&err, static_cast<uint16_t>(port), false))
      throw std::runtime_error("UDP 포트 " + std::to_string(port) + "를 열 수 없습니다.");
    ZQInternetPortMapper::BeginMapping(port);
    // The new host has no server to wait for, so it counts itself as welcomed at once.
    clientWelcomed = true;
    migrationInProgress = false;
    if (Hooks().onHostMigrationPromoted) Hooks().onHostMigrationPromoted();
    S::Status = "새 방장이 되었습니다.";
    nextMigrationRosterSend = 0;
    eng::Log::Info("[ZQ Multiplayer] became the new host on UDP " + std::to_string(port) + " after " +
                   eng::FormatNumber(eng::Time::realtimeSinceStartup() - hostLostAt, "0.00") + " s");
    return true;
  } catch (const std::exception& e) {
    migrationInProgress = false;
    Fail(std::string("방장 이전 실패: ") + e.what());
    return false;
  }
}

bool ZQMultiplayerRuntime::StartMigratedClient(const std::string& address, int port, const std::string& playerName,
                                               ZQMultiplayerGameMode mode, int32_t seed) {
  try {
    StopTransportForMigration();
    if (mode == ZQMultiplayerGameMode::Plaza) S::SelectPlaza();
    else S::SelectMultiplayer();
    S::ClearRequestedStartMode();
    S::Role = ZQMultiplayerRole::Client;
    // The id from the lost host no longer applies; 0 stands in until the new host assigns one.
    S::LocalPlayerId = 0;
    S::SessionSeed = seed;
    S::SetAddress(address);
    port = std::clamp(port, 1, 65535);
    S::SetPort(port);
    S::SetPlayerName(playerName);
    std::string err;
    if (!CreateManager(&err, 0, true)) throw std::runtime_error("네트워크 소켓을 시작할 수 없습니다.");
    serverPeer = manager->Connect(address, static_cast<uint16_t>(port), S::ConnectionKey(), &err);
    clientWelcomed = false;
    RaiseLoading(0.55f, "새 방장에게 연결 중");
    // Cleared as soon as the attempt has been made, so losing the new host can start another
    // migration.
    migrationInProgress = false;
    // A peer of 0 means Connect gave no connection; MigrationRoutine then reports the failure.
    return serverPeer != 0;
  } catch (const std::exception& e) {
    migrationInProgress = false;
    Fail(std::string("방장 이전 재접속 실패: ") + e.what());
    return false;
  }
}
