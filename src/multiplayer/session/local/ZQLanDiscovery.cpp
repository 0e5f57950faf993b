/*
 * Keeps a list of rooms heard on the local network and announces this device's own room over the
 * same UDP socket. Awake claims the singleton and opens the socket; each Update reads a limited
 * batch of datagrams, then advertises or probes depending on whether a session is hosted, and at
 * intervals removes rooms that went silent. HandleDatagram answers probes and punch requests while
 * hosting, and turns ROOM datagrams into entries of rooms_. Readers get that map through
 * GetRoomsSnapshot and RoomCount, which expire old entries themselves.
 */
#include "multiplayer/session/local/ZQLanDiscovery.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/local/ZQLanText.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

using S = ZQMultiplayerState;

ZQLanDiscovery* ZQLanDiscovery::Instance = nullptr;

namespace {

// Written into each outgoing header, while HandleDatagram compares the received number with
// S::ProtocolVersion. Both must name the same number, or devices running this code ignore one
// another.
constexpr const char* kProtocol = "9000";

std::string ActiveSceneName() {
  eng::Engine* e = eng::Engine::currentOrNull();
  return e && e->activeScene() ? e->activeScene()->name() : std::string();
}

std::string Header(const char* kind) { return std::string(ZQLanDiscovery::Prefix) + "|" + kind + "|" + kProtocol; }

}  // namespace

ZQLanDiscovery::Network ZQLanDiscovery::DefaultNetwork() {
  Network n;
  // A free port, whose sends go nowhere, unless a port was given.
  if (zqlan::LoopbackOnlyNetwork()) n = {zqlan::LoopbackPort(DiscoveryPort), "127.0.0.1", "127.0.0.1", false};
  return n;
}

ZQLanDiscovery::Network& ZQLanDiscovery::Net() {
  static Network n = DefaultNetwork();
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Statics::RegisterReset("ZQLanDiscovery.Net", [] { Net() = DefaultNetwork(); });
  }
  return n;
}

void ZQLanDiscovery::Awake() {
  // A second instance stays unclaimed, which makes its Update and OnDestroy do nothing, so it
  // cannot release the first one's singleton.
  if (!eng::ClaimSingleton(Instance, this, false)) return;
  claimed_ = true;
  OpenSocket();
}

void ZQLanDiscovery::OnDestroy() {
  if (!claimed_) return;
  socket_.Close();
  eng::ReleaseSingleton(Instance, this);
  claimed_ = false;
}

bool ZQLanDiscovery::OpenSocket() {
  std::string err;
  const Network& n = Net();
  bool ok = socket_.Open(&err) && socket_.Bind(n.bindAddress, static_cast<uint16_t>(n.port), true, &err) &&
            socket_.SetBroadcast(true) && socket_.SetNonBlocking(true);
  if (!ok) {
    socket_.Close();
    // Stays set once an open has failed, so Update does not try again every frame.
    socketFailed_ = true;
  }
  return ok;
}

bool ZQLanDiscovery::HostingRunningSession() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return S::Role == ZQMultiplayerRole::Host && rt && rt->IsRunning();
}

void ZQLanDiscovery::Update() {
  if (!claimed_) return;
  if (!socket_.IsOpen()) {
    if (socketFailed_ || !OpenSocket()) return;
  }
  const float now = eng::Time::unscaledTime();
  std::vector<uint8_t> buf;
  // Caps the work of one frame at 32 datagrams; the rest stay queued for the next frame.
  for (int i = 0; i < MaxDatagramsPerFrame && socket_.HasPending(); ++i) {
    eng::NetEndpoint from;
    if (!socket_.ReceiveFrom(buf, from)) break;
    if (buf.empty()) continue;
    std::string text(buf.begin(), buf.end());
    if (!eng::IsValidUtf8(text)) continue;
    try {
      HandleDatagram(text, from, now);
    } catch (...) {
    }
  }
  if (HostingRunningSession()) {
    if (now >= nextAdvertise_) {
      nextAdvertise_ = now + AdvertiseInterval;
      Broadcast(BuildAdvertisement());
    }
  } else if (eng::EqualsIgnoreCase(ActiveSceneName(), "PreGen")) {
    if (now >= nextProbe_) {
      nextProbe_ = now + ProbeInterval;
      Broadcast(Header("DISCOVER"));
    }
  }
  if (now >= nextCleanup_) {
    nextCleanup_ = now + CleanupInterval;
    DropExpired(now);
  }
}

// Separators and line breaks become spaces before trimming, so "A|B" travels as "A B" and a
// trailing bar vanishes. The cut to 40 UTF-16 units comes before encoding, so it cannot split an
// encoded sequence.
std::string ZQLanDiscovery::EncodeText(std::string_view text) {
  std::string t(text);
  for (char& c : t)
    if (c == '|' || c == '\r' || c == '\n') c = ' ';
  t = eng::TruncateUtf16(eng::Trim(t), MaxTextUnits);
  return ZQMultiplayerExtensions::E(t);
}

std::string ZQLanDiscovery::DecodeText(std::string_view field, const std::string& fallback) {
  std::string t = eng::Trim(ZQMultiplayerExtensions::D(field));
  return t.empty() ? fallback : t;
}

std::string ZQLanDiscovery::BuildAdvertisement() {
  int players = 1;
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance) players = std::max(1, rt->RemotePlayerCount() + 1);
  // Makes nine fields: three from the header, then port, players, room, host, platform and
  // version. HandleDatagram reads them by position, so the order is part of the format.
  return Header("ROOM") + "|" + std::to_string(S::Port()) + "|" + std::to_string(players) + "|" +
         EncodeText(S::RoomName()) + "|" + EncodeText(S::PlayerName()) + "|" + EncodeText("Android") + "|" +
         EncodeText(eng::Application::version());
}

void ZQLanDiscovery::HandleDatagram(const std::string& text, const eng::NetEndpoint& from, float now) {
  std::vector<std::string> f = zqlan::SplitBars(text);
  int32_t protocol = 0;
  // The kind comes before the protocol number here, the reverse of the crossplay bridge's order.
  if (f.size() < 3 || f[0] != Prefix || !zqlan::ParseInt(f[2], protocol) || protocol != S::ProtocolVersion) return;
  const std::string& kind = f[1];
  if (kind == "DISCOVER") {
    if (HostingRunningSession()) SendTo(from, BuildAdvertisement());
  } else if (kind == "PUNCH") {
    int32_t clientPort = 0;
    // HostingRunningSession also proves that the runtime instance exists, which the call below
    // relies on. The fifth field, the host's game port, must be present but is not read.
    if (f.size() < 5 || !zqlan::ParsePort(f[3], clientPort) || !HostingRunningSession()) return;
    ZQMultiplayerRuntime::Instance->SendLanFirewallPunch(from.address, clientPort);
    SendTo(from, BuildAdvertisement());
  } else if (kind == "ROOM") {
    int32_t port = 0;
    if (f.size() < 9 || !zqlan::ParsePort(f[3], port)) return;
    int32_t players = 1;
    // An unreadable count does not cost the room its entry; it is shown with one player. Readable
    // counts are held to 1..32.
    if (!zqlan::ParseInt(f[4], players)) players = 1;
    // A fresh object for every advertisement, so a snapshot a caller still holds keeps its old
    // values instead of changing underneath it.
    auto room = std::make_shared<ZQLanRoomInfo>();
    room->Address = from.address;
    room->Port = port;
    room->Players = std::clamp(players, 1, 32);
    room->RoomName = DecodeText(f[5], "ZQ Room");
    room->HostName = DecodeText(f[6], "Host");
    room->Platform = DecodeText(f[7], "Unknown");
    room->Version = DecodeText(f[8], "");
    room->LastSeen = now;
    // A repeated advertisement from the same address and port replaces its entry. Reading
    // room->Key() here is fine because std::move only casts; the pointer is emptied later, by the
    // assignment itself.
    rooms_[eng::ToLower(room->Key())] = std::move(room);
  }
}

void ZQLanDiscovery::DropExpired(float now) {
  for (auto it = rooms_.begin(); it != rooms_.end();) {
    // erase returns the next iterator, so the loop must not advance again after it.
    if (now - it->second->LastSeen > RoomTimeout) it = rooms_.erase(it);
    else ++it;
  }
}

std::vector<std::shared_ptr<ZQLanRoomInfo>> ZQLanDiscovery::GetRoomsSnapshot() {
  DropExpired(eng::Time::unscaledTime());
  scratch_.clear();
  for (const auto& [key, room] : rooms_) scratch_.push_back(room);
  std::stable_sort(scratch_.begin(), scratch_.end(), [](const auto& a, const auto& b) {
    std::string an = eng::ToLower(a->RoomName), bn = eng::ToLower(b->RoomName);
    if (an != bn) return an < bn;
    return eng::ToLower(a->Address) < eng::ToLower(b->Address);
  });
  return scratch_;
}

void ZQLanDiscovery::RefreshNow() {
  rooms_.clear();
  // Besides the probe sent below, this makes another one due at the next Update in the menu.
  nextProbe_ = 0;
  if (socket_.IsOpen()) Broadcast(Header("DISCOVER"));
}

int ZQLanDiscovery::RoomCount() {
  DropExpired(eng::Time::unscaledTime());
  return static_cast<int>(rooms_.size());
}

void ZQLanDiscovery::RequestJoinPunch(const std::string& hostAddress, int hostGamePort, int clientGamePort) {
  if (eng::Trim(hostAddress).empty() || !socket_.IsOpen() || clientGamePort <= 0) return;
  const std::string d = Header("PUNCH") + "|" + std::to_string(clientGamePort) + "|" + std::to_string(hostGamePort);
  // UDP may lose any copy, and the host handles each one that arrives in the same way. They go to
  // the discovery port; the game ports travel inside the text.
  for (int i = 0; i < 3; ++i) SendTo({eng::Trim(hostAddress), static_cast<uint16_t>(Net().port)}, d);
}

std::string ZQLanDiscovery::LikelyLanAddress() {
  for (const std::string& a : eng::UdpSocket::ResolveOwnHostIPv4())
    if (a.rfind("127.", 0) != 0 && zqlan::IsPrivateIPv4(a)) return a;
  return {};
}

void ZQLanDiscovery::SendTo(const eng::NetEndpoint& to, const std::string& datagram) {
  // Swallows a failed send, so Broadcast still tries its second target.
  try {
    socket_.SendTo(to, datagram);
  } catch (...) {
  }
}

void ZQLanDiscovery::Broadcast(const std::string& datagram) {
  const Network& n = Net();
  const uint16_t port = static_cast<uint16_t>(n.port);
  SendTo({n.broadcastAddress, port}, datagram);
  if (!n.subnetBroadcast) return;
  std::string lan = LikelyLanAddress();
  if (lan.empty()) return;
  SendTo({lan.substr(0, lan.rfind('.') + 1) + "255", port}, datagram);
}
