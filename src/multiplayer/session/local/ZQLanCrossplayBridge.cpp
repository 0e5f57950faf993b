/*
 * Trades bar-separated text datagrams on one UDP socket, so that a device in the menu learns of a
 * nearby host. Update drives it: it leaves plaza sessions alone, reopens a closed socket, drains
 * what has arrived, then advertises when hosting or queries when idle in the menu. An accepted
 * advertisement ends up in the static Last* fields, which TryGetRecentHost reads and Forget
 * empties. Start records the live bridge in gActive, through which ForceRefresh can send a query
 * outside the normal schedule.
 */
#include "multiplayer/session/local/ZQLanCrossplayBridge.h"

#include <arpa/inet.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/local/ZQLanText.h"

using S = ZQMultiplayerState;
using Bridge = ZQLanCrossplayBridge;

std::string Bridge::LastHostAddress;
int32_t Bridge::LastHostPort = 0;
std::string Bridge::LastRoomName;
float Bridge::LastSeenRealtime = 0;

namespace {

Bridge* gActive = nullptr;

// Constructed as a function-local static in Start, so the reset is registered once however many
// bridges start.
struct Registered {
  Registered() {
    eng::Statics::RegisterReset("ZQLanCrossplayBridge", [] {
      Bridge::LastHostAddress.clear();
      Bridge::LastHostPort = 0;
      Bridge::LastRoomName.clear();
      Bridge::LastSeenRealtime = 0;
      gActive = nullptr;
    });
  }
};

std::string ActiveSceneName() {
  eng::Engine* e = eng::Engine::currentOrNull();
  return e && e->activeScene() ? e->activeScene()->name() : std::string();
}

std::string B64(const std::string& text) {
  return text.empty() ? std::string() : eng::Base64Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Falls back to the raw field when it is not Base64 or does not decode to UTF-8, so a name sent as
// plain text still shows up.
std::string DecodeName(const std::string& field) {
  std::string out;
  if (eng::Base64Decode(field, out) && eng::IsValidUtf8(out)) return out;
  return field;
}

}  // namespace

Bridge::Network Bridge::DefaultNetwork() {
  Network n;
  if (zqlan::LoopbackOnlyNetwork()) n = {zqlan::LoopbackPort(BridgeDiscoveryPort), "127.0.0.1", "127.0.0.1", false};
  return n;
}

Bridge::Network& Bridge::Net() {
  static Network n = DefaultNetwork();
  static bool registered = false;
  if (!registered) {
    registered = true;
    // The reset assigns into the same static object, so references handed out earlier stay valid
    // and see the defaults.
    eng::Statics::RegisterReset("ZQLanCrossplayBridge.Net", [] { Net() = DefaultNetwork(); });
  }
  return n;
}

bool Bridge::HasRecentHost() {
  // LastSeenRealtime is on the realtimeSinceStartup clock, while the send timers use unscaledTime;
  // the two must not be compared with each other. A host heard exactly 5 s ago no longer counts.
  return !LastHostAddress.empty() && LastHostPort >= 1 &&
         eng::Time::realtimeSinceStartup() - LastSeenRealtime < RecentHostSeconds;
}

// Both outputs are written even when the result is false, and may then hold an old or empty host,
// so callers must check the result first.
bool Bridge::TryGetRecentHost(std::string& address, int& port) {
  address = LastHostAddress;
  port = LastHostPort;
  return HasRecentHost();
}

void Bridge::Forget() {
  LastHostAddress.clear();
  LastHostPort = 0;
  LastRoomName.clear();
  LastSeenRealtime = 0;
}

void Bridge::ForceRefresh() {
  Forget();
  Bridge* b = gActive;
  if (!b) {
    auto found = eng::Engine::FindObjectsOfType<Bridge>();
    if (found.empty()) return;
    b = found.front();
  }
  gActive = b;
  // Makes a query due at the next menu Update. If the socket has to be opened and that fails,
  // OpenSocket replaces this 0 with its retry time.
  b->nextQuery_ = 0;
  if (!b->socket_.IsOpen() && !b->OpenSocket(eng::Time::unscaledTime())) return;
  b->Broadcast(BuildQuery());
}

// The multicast lock of a phone's Wi-Fi has no counterpart on this platform;
// the bridge works without it, as it does when the lock cannot be had.
void Bridge::Start() {
  static Registered once;
  gActive = this;
  OpenSocket(eng::Time::unscaledTime());
}

void Bridge::OnDestroy() {
  // A bridge started later may have taken over gActive, and its registration must survive the end
  // of this one.
  if (gActive == this) gActive = nullptr;
  CloseSocket();
}

bool Bridge::OpenSocket(float now) {
  CloseSocket();
  const Network& n = Net();
  bool ok = socket_.Open() && socket_.Bind(n.bindAddress, static_cast<uint16_t>(n.port), true) &&
            socket_.SetBroadcast(true) && socket_.SetNonBlocking(true);
  if (!ok) {
    CloseSocket();
    // The query timer doubles as the retry timer: a failure at 10 s blocks both reopening and
    // querying until 12 s. Success leaves it alone, so Update can open the socket and query in the
    // same frame.
    nextQuery_ = now + RetryOpenSeconds;
  }
  return ok;
}

bool Bridge::HostingRunningSession() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return S::Enabled && !S::IsPlaza() && S::GameMode != ZQMultiplayerGameMode::Plaza &&
         S::Role == ZQMultiplayerRole::Host && rt && rt->IsRunning();
}

void Bridge::Update() {
  const float now = eng::Time::unscaledTime();
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  const bool running = S::Enabled && rt && rt->IsRunning();
  const bool inMenu = eng::EqualsIgnoreCase(ActiveSceneName(), "PreGen");
  // Entering a plaza also drops the remembered host. The socket comes back through the reopening
  // step below once the plaza is left.
  if (S::IsPlaza() || (rt && rt->IsDedicatedPlazaServer())) {
    CloseSocket();
    Forget();
    return;
  }
  if (!running && !inMenu) return;
  if (!socket_.IsOpen() && now >= nextQuery_) OpenSocket(now);
  Receive();
  if (running) {
    if (S::GameMode != ZQMultiplayerGameMode::Plaza && S::Role == ZQMultiplayerRole::Host && now >= nextAdvertise_) {
      nextAdvertise_ = now + AdvertiseInterval;
      Broadcast(BuildAdvertisement());
    }
  } else if (now >= nextQuery_) {
    nextQuery_ = now + QueryInterval;
    Broadcast(BuildQuery());
  }
}

void Bridge::Receive() {
  if (!socket_.IsOpen()) return;
  std::vector<uint8_t> buf;
  while (socket_.HasPending()) {
    eng::NetEndpoint from;
    if (!socket_.ReceiveFrom(buf, from)) break;
    std::string text(buf.begin(), buf.end());
    // Skips only this datagram and goes on with the queue, as does the catch below for one whose
    // handling throws.
    if (!eng::IsValidUtf8(text)) continue;
    try {
      HandleDatagram(text, from);
    } catch (...) {
    }
  }
}

std::string Bridge::BuildQuery() { return std::string(Prefix) + "|9000|Q"; }

std::string Bridge::BuildAdvertisement() {
  int players = 1;
  // RemotePlayerCount leaves out the host, hence the + 1: three remote players are advertised as
  // 4.
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance) players = rt->RemotePlayerCount() + 1;
  // Base64 has no "|" in its alphabet, so names cannot shift the fields that SplitBars cuts.
  return std::string(Prefix) + "|9000|R|" + std::to_string(S::Port()) + "|" + B64(S::RoomName()) + "|" +
         B64(S::PlayerName()) + "|" + std::to_string(players);
}

void Bridge::HandleDatagram(const std::string& text, const eng::NetEndpoint& from) {
  std::vector<std::string> f = zqlan::SplitBars(text);
  if (f.size() < 3 || f[0] != Prefix || f[1] != "9000") return;
  if (f[2] == "Q") {
    // The answer goes straight to the asker instead of being broadcast, and leaves nextAdvertise_
    // unchanged.
    if (HostingRunningSession() && socket_.IsOpen()) socket_.SendTo(from, BuildAdvertisement());
  } else if (f[2] == "R") {
    int32_t port = 0;
    // All seven fields must be present, although the host name and player count are not stored.
    if (f.size() < 7 || !zqlan::ParsePort(f[3], port)) return;
    // The address comes from the packet's source, since the advertisement carries only a port.
    LastHostAddress = from.address;
    LastHostPort = port;
    LastRoomName = DecodeName(f[4]);
    LastSeenRealtime = eng::Time::realtimeSinceStartup();
  }
}

std::vector<eng::NetEndpoint> Bridge::BroadcastTargets() {
  const Network& n = Net();
  const uint16_t port = static_cast<uint16_t>(n.port);
  std::vector<eng::NetEndpoint> out{{n.broadcastAddress, port}};
  if (!n.interfaceBroadcasts) return out;
  std::set<std::string> served{n.broadcastAddress};
  try {
    for (const auto& i : eng::UdpSocket::ListIPv4Interfaces()) {
      if (!i.up || i.loopback) continue;
      in_addr a, m;
      if (inet_pton(AF_INET, i.address.c_str(), &a) != 1 || inet_pton(AF_INET, i.netmask.c_str(), &m) != 1) continue;
      in_addr b;
      b.s_addr = a.s_addr | ~m.s_addr;
      char text[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, &b, text, sizeof text);
      // Two interfaces on one subnet yield the same address, which must be sent to once. The set
      // already holds the general broadcast address.
      if (served.insert(text).second) out.push_back({text, port});
    }
  } catch (...) {
  }
  return out;
}

void Bridge::Broadcast(const std::string& datagram) {
  if (!socket_.IsOpen()) return;
  for (const eng::NetEndpoint& to : BroadcastTargets()) socket_.SendTo(to, datagram);
}
