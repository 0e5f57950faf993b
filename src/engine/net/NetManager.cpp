#include "engine/net/NetManager.h"

#include <enet/enet.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <sys/socket.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Codes carried by ENet disconnect notices.
constexpr enet_uint32 kCodeClosed = 0x56440001;
constexpr enet_uint32 kCodeRejected = 0x56440002;
// Transport control messages on the last channel.
constexpr uint8_t kCtlKey = 'K';
constexpr uint8_t kCtlAccept = 'A';
// Unconnected datagrams start with this; ENet's own packets never do because
// the first byte would carry the compression flag, which we never enable.
constexpr uint8_t kUnconnectedMagic[4] = {0xFF, 'V', 'D', 'U'};

using Clock = std::chrono::steady_clock;

// Failed service calls tolerated in one poll before it ends for this frame.
constexpr int kMaxFailuresPerPoll = 4096;
// The transport's own update period, and how long the owner may go without
// polling before the keeper services the socket for it: a frame that stalls
// (a layer being generated, a slow device) must not read as a silent peer.
constexpr auto kKeeperPeriod = std::chrono::milliseconds(15);
constexpr auto kKeeperIdle = std::chrono::milliseconds(100);
// Events one keeper pass takes from the transport at most.
constexpr int kKeeperEventsPerPass = 4096;
// While a poll's handlers run, the socket is read again at least this often.
// The transport reads and acknowledges only once every event it already holds
// has been taken; a long run of slow handlers would otherwise leave the peers'
// reliable messages unacknowledged until they take the connection for dead.
constexpr auto kServiceDuringDispatch = std::chrono::milliseconds(20);
// Events taken ahead of the owner's polls at most (by the keeper, or while a
// poll's handlers run); beyond it they stay with the transport, whose own limit
// on waiting data then holds a flooding peer back.
constexpr size_t kMaxHeldEvents = 8192;
// Connections not yet admitted (handshake under way, key not yet checked, or
// refused and closing) one address may hold at once. A flood of connect
// requests from one address is dropped beyond it, before it takes a slot.
constexpr size_t kMaxUnadmittedPerAddress = 4;
// Transport slots kept beyond the admitted peers, so that half-open
// connections never take the room of real joins. When connections not yet
// admitted fill them, a new request pushes out the oldest of those once it
// has had its round trip's time: a flood of requests that never finish (from
// many addresses, with a known key) then cannot hold a slot, and a burst of
// them cannot push out a real joiner in the middle of its handshake.
size_t SpareSlots(size_t maxPeers) { return std::max<size_t>(16, maxPeers / 2); }
constexpr auto kUnadmittedMinLife = std::chrono::milliseconds(500);
// How long an incoming transport handshake may wait for the round trip that
// proves its address: a forged request's slot is short-lived.
constexpr auto kUnprovenLife = std::chrono::milliseconds(3000);
// Our own attempt that has had no answer for this long starts over with a new
// request (the transport's resends back off to seconds apart; a host that
// dropped the first ones for a flood hears again soon). Under half the life
// above, so one joiner holds at most two of a host's unproven slots.
constexpr auto kConnectRetry = std::chrono::milliseconds(1400);

uint32_t ReadBig32(const enet_uint8* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// A connect request's key tag and connect id, read as the transport would
// (no compression and no checksum: this side enables neither).
bool ReadConnect(const enet_uint8* data, size_t size, uint32_t* tag, uint32_t* connectId) {
  if (size < 2) return false;
  const enet_uint16 word = static_cast<enet_uint16>((data[0] << 8) | data[1]);
  const enet_uint16 flags = word & ENET_PROTOCOL_HEADER_FLAG_MASK;
  if ((word & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID) return false;
  if (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return false;
  const size_t header = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader)
                                                                       : offsetof(ENetProtocolHeader, sentTime);
  if (size < header + sizeof(ENetProtocolConnect)) return false;
  const enet_uint8* cmd = data + header;
  if ((cmd[0] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return false;
  const uint32_t channels = ReadBig32(cmd + offsetof(ENetProtocolConnect, channelCount));
  if (channels < ENET_PROTOCOL_MINIMUM_CHANNEL_COUNT || channels > ENET_PROTOCOL_MAXIMUM_CHANNEL_COUNT) return false;
  if (tag) *tag = ReadBig32(cmd + offsetof(ENetProtocolConnect, data));
  // Kept as it travels, as the transport keeps it.
  if (connectId) std::memcpy(connectId, cmd + offsetof(ENetProtocolConnect, connectID), sizeof *connectId);
  return true;
}

// A datagram that asks for a new connection: its header names no peer yet.
bool IsConnectRequest(const enet_uint8* data, size_t size) {
  if (size < sizeof(ENetProtocolHeader)) return false;
  enet_uint16 peerId = static_cast<enet_uint16>((data[0] << 8) | data[1]);
  return (peerId & ENET_PROTOCOL_MAXIMUM_PEER_ID) == ENET_PROTOCOL_MAXIMUM_PEER_ID;
}

bool HalfOpen(const ENetPeer& p) {
  return p.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || p.state == ENET_PEER_STATE_CONNECTION_PENDING ||
         p.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

void EnsureEnet() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (enet_initialize() != 0) Log::Error("[Net] ENet failed to initialise");
    std::atexit(enet_deinitialize);
  });
}

NetEndpoint ToEndpoint(const ENetAddress& a) {
  char buf[64] = {};
  enet_address_get_host_ip(&a, buf, sizeof buf);
  return {buf, a.port};
}

bool ResolveAddress(const std::string& host, uint16_t port, ENetAddress& out) {
  out.port = port;
  if (enet_address_set_host_ip(&out, host.c_str()) == 0) return true;
  return enet_address_set_host(&out, host.c_str()) == 0;
}

class NetFlushSystem : public EngineSystem {
 public:
  void EndFrame() override { NetManager::FlushAll(); }
  int SystemOrder() const override { return 1000; }
};

}  // namespace

struct NetManager::Impl {
  enum class State { Connecting, AwaitAccept, Pending, Admitted, Closing };
  struct Peer {
    ENetPeer* peer = nullptr;
    State state = State::Connecting;
    bool outgoing = false;
    bool localClose = false;
    enet_uint32 connectTag = 0;
    std::string key;
    Clock::time_point deadline{};
    Clock::time_point retryAt{};  // our own attempt: when an unanswered request is made again
    bool told = false;  // the listener knows of the peer (admitted, or our own attempt)
    // Messages of SendOnAdmission waiting for the host's acceptance.
    struct Early {
      std::vector<uint8_t> data;
      int channel;
      NetDelivery delivery;
    };
    std::vector<Early> early;
    size_t earlyBytes = 0;
  };

  Impl(NetListener& l, NetConfig c) : listener(l), cfg(c) {}

  // Guards everything below against the keeper thread; recursive because
  // listener callbacks run under it and may send.
  mutable std::recursive_mutex mutex;
  // Events the keeper took from the transport while the owner was not polling,
  // delivered in order by the next poll. A disconnect carries the id its slot
  // had, since the slot may be taken again before the poll.
  struct Held {
    ENetEvent ev;
    NetPeerId id;
  };
  std::vector<Held> held;
  std::atomic<Clock::rep> lastPoll{0};
  std::thread keeper;
  std::mutex keeperMutex;
  std::condition_variable keeperWake;
  bool keeperQuit = false;

  void StartKeeper() {
    keeperQuit = false;
    lastPoll = Clock::now().time_since_epoch().count();
    keeper = std::thread([this] { KeeperLoop(); });
  }
  void StopKeeper() {
    if (!keeper.joinable()) return;
    {
      std::lock_guard l(keeperMutex);
      keeperQuit = true;
    }
    keeperWake.notify_all();
    keeper.join();
  }
  void KeeperLoop() {
    std::unique_lock wait(keeperMutex);
    while (!keeperWake.wait_for(wait, kKeeperPeriod, [this] { return keeperQuit; })) {
      if (Clock::now() - Clock::time_point(Clock::duration(lastPoll.load())) < kKeeperIdle) continue;
      std::unique_lock lock(mutex, std::try_to_lock);
      if (!lock || !host) continue;
      servicing = this;
      ENetEvent ev;
      for (int n = 0; n < kKeeperEventsPerPass && held.size() < kMaxHeldEvents && enet_host_service(host, &ev, 0) > 0; ++n)
        held.push_back(Take(ev));
      servicing = nullptr;
    }
  }

  NetListener& listener;
  NetConfig cfg;
  ENetHost* host = nullptr;
  std::map<NetPeerId, Peer> peers;
  NetPeerId nextId = 1;
  std::vector<std::pair<NetEndpoint, std::vector<uint8_t>>> unconnected;
  bool polling = false;
  uint64_t failedReceives = 0;
  // Incoming transport handshakes by slot, with when they were first seen.
  std::map<ENetPeer*, Clock::time_point> halfOpenSince;

  // The socket still exists and reports no pending error (reading SO_ERROR
  // also clears a transient one, such as a refused datagram).
  bool SocketUsable() const {
    if (!host) return false;
    int soError = 0;
    socklen_t len = sizeof soError;
    return ::getsockopt(host->socket, SOL_SOCKET, SO_ERROR, &soError, &len) == 0;
  }

  int controlChannel() const { return cfg.channels; }

  static thread_local Impl* servicing;
  static std::set<Impl*>& Running() {
    static std::set<Impl*> s;
    return s;
  }

  // Incoming connections that are not admitted (yet): handshakes of the
  // transport, peers whose key is not checked, refused peers still closing.
  size_t Unadmitted(const enet_uint32* fromHost) const {
    size_t n = 0;
    for (size_t i = 0; i < host->peerCount; ++i) {
      const ENetPeer& p = host->peers[i];
      if (fromHost && p.address.host != *fromHost) continue;
      if (!p.data) {  // no id yet: an incoming handshake of the transport
        if (HalfOpen(p)) ++n;
        continue;
      }
      const Peer* rec = Find(IdOf(const_cast<ENetPeer*>(&p)));
      if (rec && !rec->outgoing && (rec->state == State::Pending || (rec->state == State::Closing && !rec->told)))
        ++n;
    }
    return n;
  }

  size_t Admitted() const {
    size_t n = 0;
    for (const auto& [id, rec] : peers)
      if (!rec.outgoing && rec.state == State::Admitted) ++n;
    return n;
  }

  // A connect request is dropped when it is malformed or its address already
  // holds its share of unadmitted connections. When the unadmitted fill the
  // spare slots, one that carries a key tag this side admits makes room by
  // pushing out the oldest of them; another is dropped. (A wrong key still
  // gets a slot and a refusal while there is room, so a client learns of it
  // at once.)
  bool RefuseConnect(const ENetHost* h) {
    uint32_t tag = 0, connectId = 0;
    if (!ReadConnect(h->receivedData, h->receivedDataLength, &tag, &connectId)) return true;
    const ENetAddress& from = h->receivedAddress;
    // A resent request of a handshake under way: the transport answers it without a new slot.
    for (size_t i = 0; i < host->peerCount; ++i) {
      const ENetPeer& p = host->peers[i];
      if (p.state != ENET_PEER_STATE_DISCONNECTED && p.address.host == from.host && p.address.port == from.port &&
          p.connectID == connectId)
        return false;
    }
    if (Unadmitted(&from.host) >= kMaxUnadmittedPerAddress) return true;
    if (Unadmitted(nullptr) < SpareSlots(cfg.maxPeers)) return false;
    // A request without one of our keys' tags makes no room for itself.
    return !KnownTag(tag) || !EvictOldestUnadmitted();
  }

  bool KnownTag(uint32_t tag) const {
    return cfg.keyTags.empty() || std::find(cfg.keyTags.begin(), cfg.keyTags.end(), tag) != cfg.keyTags.end();
  }

  // Frees the slot of the unadmitted connection that has waited longest
  // (refused peers still closing and requests without our keys' tags first,
  // at any age); false when there is none, or when the oldest is still within
  // its round trip's time.
  bool EvictOldestUnadmitted() {
    const auto now = Clock::now();
    const auto handshake = std::chrono::milliseconds(cfg.handshakeTimeoutMs);
    ENetPeer* victim = nullptr;
    int victimRank = 2;
    Clock::time_point victimSince = Clock::time_point::max();
    for (size_t i = 0; i < host->peerCount; ++i) {
      ENetPeer* p = &host->peers[i];
      int rank;
      Clock::time_point since;
      if (!p->data) {
        if (!HalfOpen(*p)) continue;
        auto seen = halfOpenSince.find(p);
        rank = KnownTag(p->eventData) ? 1 : 0;  // the request's tag, kept for its connect event
        since = seen == halfOpenSince.end() ? now : seen->second;
      } else {
        const Peer* rec = Find(IdOf(p));
        if (!rec || rec->outgoing) continue;
        if (rec->state == State::Closing && !rec->told) rank = 0;
        else if (rec->state == State::Pending) rank = KnownTag(rec->connectTag) ? 1 : 0;
        else continue;
        since = rec->deadline - handshake;
      }
      if (rank < victimRank || (rank == victimRank && since < victimSince)) {
        victim = p;
        victimRank = rank;
        victimSince = since;
      }
    }
    if (!victim || (victimRank > 0 && now - victimSince < kUnadmittedMinLife)) return false;
    // Nothing was told of it; what is held for its id finds no peer and is dropped.
    if (victim->data) peers.erase(IdOf(victim));
    victim->data = nullptr;
    halfOpenSince.erase(victim);
    enet_peer_reset(victim);
    return true;
  }

  static int Intercept(ENetHost* h, ENetEvent*) {
    Impl* self = servicing;
    if (!self || self->host != h) return 0;
    if (IsConnectRequest(h->receivedData, h->receivedDataLength) && self->RefuseConnect(h)) return 1;
    if (h->receivedDataLength < sizeof kUnconnectedMagic ||
        std::memcmp(h->receivedData, kUnconnectedMagic, sizeof kUnconnectedMagic) != 0)
      return 0;
    if (self->cfg.unconnectedMessages && h->receivedDataLength <= self->cfg.maxMessageBytes + sizeof kUnconnectedMagic) {
      self->unconnected.emplace_back(
          ToEndpoint(h->receivedAddress),
          std::vector<uint8_t>(h->receivedData + sizeof kUnconnectedMagic, h->receivedData + h->receivedDataLength));
    }
    return 1;
  }

  Peer* Find(NetPeerId id) {
    auto it = peers.find(id);
    return it == peers.end() ? nullptr : &it->second;
  }
  const Peer* Find(NetPeerId id) const {
    auto it = peers.find(id);
    return it == peers.end() ? nullptr : &it->second;
  }
  static NetPeerId IdOf(ENetPeer* p) { return static_cast<NetPeerId>(reinterpret_cast<uintptr_t>(p->data)); }

  // An event taken from the transport to be dispatched later, with the id its
  // slot had: a disconnect frees the slot, which may be taken again before then.
  Held Take(const ENetEvent& ev) {
    if (ev.type == ENET_EVENT_TYPE_CONNECT && ev.peer) SendKeyOnConnect(ev.peer);
    if (ev.type == ENET_EVENT_TYPE_RECEIVE && ev.peer && ev.channelID == controlChannel() && ev.packet->dataLength > 0 &&
        ev.packet->data[0] == kCtlAccept)
      SendEarly(ev.peer);
    NetPeerId id = ev.peer ? IdOf(ev.peer) : 0;
    if (ev.type == ENET_EVENT_TYPE_DISCONNECT && ev.peer) ev.peer->data = nullptr;
    return {ev, id};
  }

  void SendControl(ENetPeer* p, uint8_t kind, std::string_view body) {
    std::vector<uint8_t> msg(1 + body.size());
    msg[0] = kind;
    if (!body.empty()) std::memcpy(msg.data() + 1, body.data(), body.size());
    ENetPacket* pk = enet_packet_create(msg.data(), msg.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(p, static_cast<enet_uint8>(controlChannel()), pk) < 0) enet_packet_destroy(pk);
  }

  // One of our own attempts is connected: its key goes out at once, from
  // whichever thread serviced the socket. The host counts its handshake time
  // from the connection, and a frame of ours that stalls (the keeper took the
  // event) must not spend it.
  void SendKeyOnConnect(ENetPeer* p) {
    Peer* rec = Find(IdOf(p));
    if (!rec || !rec->outgoing || rec->state != State::Connecting) return;
    rec->state = State::AwaitAccept;
    SendControl(p, kCtlKey, rec->key);
  }

  static bool Queue(ENetPeer* p, std::span<const uint8_t> data, int channel, NetDelivery delivery) {
    ENetPacket* pk = enet_packet_create(data.data(), data.size(),
                                        delivery == NetDelivery::ReliableOrdered ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!pk) return false;
    if (enet_peer_send(p, static_cast<enet_uint8>(channel), pk) < 0) {
      enet_packet_destroy(pk);
      return false;
    }
    return true;
  }

  // The host accepted one of our own attempts: what waited for it goes out now,
  // ahead of anything the owner sends once it hears of the admission.
  void SendEarly(ENetPeer* p) {
    Peer* rec = Find(IdOf(p));
    if (!rec || !rec->outgoing || rec->state != State::AwaitAccept || rec->localClose) return;
    for (const Peer::Early& e : rec->early) Queue(p, e.data, e.channel, e.delivery);
    rec->early.clear();
    rec->earlyBytes = 0;
  }

  void Reject(Peer& rec) {
    rec.state = State::Closing;
    // A refused peer that never acknowledges the notice is dropped after
    // another handshake time instead of holding its slot until time-out.
    rec.deadline = Clock::now() + std::chrono::milliseconds(cfg.handshakeTimeoutMs);
    enet_peer_disconnect(rec.peer, kCodeRejected);
  }

  void HandleConnect(const ENetEvent& ev) {
    enet_peer_timeout(ev.peer, 0, static_cast<enet_uint32>(cfg.disconnectTimeoutMs),
                      static_cast<enet_uint32>(cfg.disconnectTimeoutMs));
    NetPeerId id = IdOf(ev.peer);
    if (Peer* rec = Find(id); rec && rec->outgoing) {
      SendKeyOnConnect(ev.peer);  // normally sent when the event was taken
      return;
    }
    // An incoming connection: it counts only once its key has been checked.
    id = nextId++;
    ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    Peer rec;
    rec.peer = ev.peer;
    rec.state = State::Pending;
    rec.connectTag = ev.data;
    rec.deadline = Clock::now() + std::chrono::milliseconds(cfg.handshakeTimeoutMs);
    peers[id] = rec;
  }

  void HandleReceive(const ENetEvent& ev, NetPeerId id) {
    Peer* rec = Find(id);
    std::span<const uint8_t> data(ev.packet->data, ev.packet->dataLength);
    if (!rec) return;
    if (ev.channelID == controlChannel()) {
      if (data.empty()) return;
      if (rec->state == State::Pending && data[0] == kCtlKey) {
        std::string key(reinterpret_cast<const char*>(data.data() + 1), data.size() - 1);
        bool ok = KeyTag(key) == rec->connectTag && Admitted() < cfg.maxPeers &&
                  listener.OnConnectionRequest(ToEndpoint(ev.peer->address), key);
        if (!host) return;
        rec = Find(id);
        if (!rec) return;
        if (!ok) {
          Reject(*rec);
          return;
        }
        rec->state = State::Admitted;
        rec->told = true;
        SendControl(ev.peer, kCtlAccept, {});
        listener.OnPeerConnected(id);
      } else if (rec->state == State::AwaitAccept && data[0] == kCtlAccept) {
        SendEarly(ev.peer);  // normally sent when the acceptance was taken
        rec->state = State::Admitted;
        rec->told = true;
        listener.OnPeerConnected(id);
      }
      return;
    }
    if (rec->state != State::Admitted) return;  // nothing flows before admission
    NetDelivery d = (ev.packet->flags & ENET_PACKET_FLAG_RELIABLE) ? NetDelivery::ReliableOrdered : NetDelivery::Unreliable;
    listener.OnReceive(id, data, ev.channelID, d);
  }

  void HandleDisconnect(const ENetEvent& ev, NetPeerId id) {
    auto it = peers.find(id);
    if (it == peers.end()) return;
    Peer rec = it->second;
    peers.erase(it);
    if (IdOf(ev.peer) == id) ev.peer->data = nullptr;
    NetDisconnectReason reason;
    if (rec.localClose) reason = NetDisconnectReason::DisconnectPeerCalled;
    else if (ev.data == kCodeRejected) reason = NetDisconnectReason::ConnectionRejected;
    else if (ev.data == kCodeClosed) reason = NetDisconnectReason::RemoteConnectionClose;
    else if (rec.state == State::Connecting) reason = NetDisconnectReason::ConnectionFailed;
    else reason = NetDisconnectReason::Timeout;
    // A host never told about a peer it did not admit; a client always learns
    // how its own connection attempt ended.
    bool told = rec.outgoing || rec.state == State::Admitted ||
                (rec.state == State::Closing && rec.localClose);
    if (told) listener.OnPeerDisconnected(id, reason);
  }

  // One transport event, on the owner's thread.
  void Dispatch(const ENetEvent& ev, NetPeerId id) {
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT: HandleConnect(ev); break;
      case ENET_EVENT_TYPE_RECEIVE:
        // A message taken before its peer's connection was dispatched learns its id now.
        HandleReceive(ev, id ? id : IdOf(ev.peer));
        enet_packet_destroy(ev.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: HandleDisconnect(ev, id); break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }

  void DropHeld() {
    for (Held& h : held)
      if (h.ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(h.ev.packet);
    held.clear();
  }

  void DeliverUnconnected() {
    auto batch = std::move(unconnected);
    unconnected.clear();
    for (auto& [from, bytes] : batch) {
      if (!host) return;
      listener.OnUnconnectedMessage(from, bytes);
    }
  }

  // Handshakes that do not finish in time end: transport handshakes of
  // incoming connections are reset, peers that sent no key are refused, and
  // refused peers that never acknowledged are reset.
  // Our unanswered attempt starts over on a fresh request, within the time
  // the first one had; false when no slot was left for it (the attempt failed).
  bool RestartAttempt(NetPeerId id, Peer& rec, Clock::time_point now) {
    const ENetAddress addr = rec.peer->address;
    rec.peer->data = nullptr;
    enet_peer_reset(rec.peer);
    ENetPeer* p = enet_host_connect(host, &addr, static_cast<size_t>(cfg.channels + 1), KeyTag(rec.key));
    if (!p) return false;
    p->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(rec.deadline - now).count();
    enet_peer_timeout(p, 0, static_cast<enet_uint32>(left), static_cast<enet_uint32>(left));
    rec.peer = p;
    rec.retryAt = now + kConnectRetry;
    return true;
  }

  void CheckHandshakes() {
    auto now = Clock::now();
    for (auto it = peers.begin(); it != peers.end();) {
      Peer& rec = it->second;
      if (rec.outgoing && rec.state == State::Connecting && !rec.localClose &&
          rec.peer->state == ENET_PEER_STATE_CONNECTING && now >= rec.retryAt && rec.deadline - now > kConnectRetry) {
        if (!RestartAttempt(it->first, rec, now)) {
          const NetPeerId id = it->first;
          it = peers.erase(it);
          listener.OnPeerDisconnected(id, NetDisconnectReason::ConnectionFailed);
          if (!host) return;
          continue;
        }
      }
      if (rec.state == State::Pending && now >= rec.deadline) {
        Reject(rec);
      } else if (rec.state == State::Closing && !rec.told && !rec.outgoing && now >= rec.deadline) {
        rec.peer->data = nullptr;
        enet_peer_reset(rec.peer);
        it = peers.erase(it);
        continue;
      }
      ++it;
    }
    const auto limit = std::min<Clock::duration>(std::chrono::milliseconds(cfg.handshakeTimeoutMs), kUnprovenLife);
    std::map<ENetPeer*, Clock::time_point> still;
    for (size_t i = 0; i < host->peerCount; ++i) {
      ENetPeer* p = &host->peers[i];
      if (!HalfOpen(*p) || p->data) continue;  // our own attempts carry an id and time out themselves
      auto seen = halfOpenSince.find(p);
      Clock::time_point since = seen == halfOpenSince.end() ? now : seen->second;
      if (now - since >= limit) enet_peer_reset(p);
      else still[p] = since;
    }
    halfOpenSince = std::move(still);
  }
};

thread_local NetManager::Impl* NetManager::Impl::servicing = nullptr;

const char* NetDisconnectReasonName(NetDisconnectReason r) {
  switch (r) {
    case NetDisconnectReason::ConnectionFailed: return "ConnectionFailed";
    case NetDisconnectReason::Timeout: return "Timeout";
    case NetDisconnectReason::RemoteConnectionClose: return "RemoteConnectionClose";
    case NetDisconnectReason::DisconnectPeerCalled: return "DisconnectPeerCalled";
    case NetDisconnectReason::ConnectionRejected: return "ConnectionRejected";
    case NetDisconnectReason::ShutdownCalled: return "ShutdownCalled";
  }
  return "Unknown";
}

size_t NetManager::MaxPeers() {
  size_t p = ENET_PROTOCOL_MAXIMUM_PEER_ID;
  while (p > 1 && p + SpareSlots(p) > ENET_PROTOCOL_MAXIMUM_PEER_ID) --p;
  return p;
}

uint32_t NetManager::KeyTag(std::string_view key) {
  uint32_t h = 2166136261u;
  for (unsigned char c : key) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::optional<uint32_t> NetManager::ConnectRequestTag(std::span<const uint8_t> datagram) {
  uint32_t tag = 0;
  if (!ReadConnect(datagram.data(), datagram.size(), &tag, nullptr)) return std::nullopt;
  return tag;
}

NetManager::NetManager(NetListener& listener, NetConfig cfg) : impl_(std::make_unique<Impl>(listener, cfg)) {
  EnsureEnet();
}

NetManager::~NetManager() { Stop(); }

bool NetManager::Start(uint16_t port, const std::string& bindAddress, std::string* error) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->host) {
    if (error) *error = "already running";
    return false;
  }
  ENetAddress addr{};
  if (!ResolveAddress(bindAddress, port, addr)) {
    if (error) *error = "invalid bind address " + bindAddress;
    return false;
  }
  if (impl_->cfg.maxPeers > MaxPeers()) {
    if (error)
      *error = std::to_string(impl_->cfg.maxPeers) + " peers asked for; the transport holds at most " +
               std::to_string(MaxPeers());
    return false;
  }
  size_t peers = std::max<size_t>(1, impl_->cfg.maxPeers) + SpareSlots(impl_->cfg.maxPeers);
  errno = 0;
  ENetHost* h = enet_host_create(&addr, peers, static_cast<size_t>(impl_->cfg.channels + 1), 0, 0);
  if (!h) {
    const int why = errno;
    if (error) {
      *error = "cannot bind UDP port " + std::to_string(port);
      if (why) *error += std::string(": ") + std::strerror(why);
    }
    return false;
  }
  h->maximumPacketSize = impl_->cfg.maxMessageBytes + 64;
  // Bounds what one peer can make us hold in unfinished reliable messages.
  h->maximumWaitingData = std::max<size_t>(impl_->cfg.maxMessageBytes * 8, 256 * 1024);
  h->intercept = &Impl::Intercept;
  impl_->host = h;
  if (impl_->cfg.frameFlush) {
    Impl::Running().insert(impl_.get());
    if (Engine* e = Engine::currentOrNull(); e && !e->GetSystem<NetFlushSystem>()) e->AddOwnedSystem<NetFlushSystem>();
    // A manager polled by its own worker thread needs no keeper.
    impl_->StartKeeper();
  }
  return true;
}

bool NetManager::IsRunning() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->host != nullptr;
}

uint16_t NetManager::LocalPort() const {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->host) return 0;
  ENetAddress a{};
  if (enet_socket_get_address(impl_->host->socket, &a) != 0) return 0;
  return a.port;
}

void NetManager::Stop() {
  Impl& m = *impl_;
  m.StopKeeper();
  std::lock_guard lock(m.mutex);
  if (!m.host) return;
  m.DropHeld();
  // A disconnect drops what is still queued, and a peer that gets the notice in
  // the same batch as the last messages drops those: let the reliable messages
  // sent so far be acknowledged first (briefly; a silent peer is not waited for).
  // One short service while closing: events are dropped, a peer that is gone is forgotten.
  auto serviceOnce = [&m] {
    ENetEvent ev;
    Impl::servicing = &m;
    int r = enet_host_service(m.host, &ev, 5);
    Impl::servicing = nullptr;
    if (r > 0 && ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
    if (r > 0 && ev.type == ENET_EVENT_TYPE_DISCONNECT) {
      m.peers.erase(Impl::IdOf(ev.peer));
      ev.peer->data = nullptr;
    }
    return r >= 0;
  };
  auto ackUntil = Clock::now() + std::chrono::milliseconds(80);
  while (Clock::now() < ackUntil) {
    bool pending = false;
    for (auto& [id, rec] : m.peers)
      if (rec.peer && rec.peer->state == ENET_PEER_STATE_CONNECTED &&
          (!enet_list_empty(&rec.peer->sentReliableCommands) || !enet_list_empty(&rec.peer->outgoingCommands)))
        pending = true;
    if (!pending || !serviceOnce()) break;
  }
  for (auto& [id, rec] : m.peers) enet_peer_disconnect(rec.peer, kCodeClosed);
  // Give the notices a moment to leave and be acknowledged.
  auto until = Clock::now() + std::chrono::milliseconds(60);
  while (!m.peers.empty() && Clock::now() < until)
    if (!serviceOnce()) break;
  enet_host_flush(m.host);
  enet_host_destroy(m.host);
  m.host = nullptr;
  m.peers.clear();
  m.halfOpenSince.clear();
  m.unconnected.clear();
  if (m.cfg.frameFlush) Impl::Running().erase(&m);
}

NetPeerId NetManager::Connect(const std::string& address, uint16_t port, std::string_view key, std::string* error) {
  Impl& m = *impl_;
  std::lock_guard lock(m.mutex);
  if (!m.host) {
    if (error) *error = "not running";
    return 0;
  }
  ENetAddress addr{};
  if (!ResolveAddress(address, port, addr)) {
    if (error) *error = "cannot resolve " + address;
    return 0;
  }
  ENetPeer* p = enet_host_connect(m.host, &addr, static_cast<size_t>(m.cfg.channels + 1), KeyTag(key));
  if (!p) {
    if (error) *error = "no free connection slot";
    return 0;
  }
  NetPeerId id = m.nextId++;
  p->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
  enet_peer_timeout(p, 0, static_cast<enet_uint32>(m.cfg.disconnectTimeoutMs),
                    static_cast<enet_uint32>(m.cfg.disconnectTimeoutMs));
  Impl::Peer rec;
  rec.peer = p;
  rec.outgoing = true;
  rec.told = true;
  rec.key = std::string(key);
  rec.deadline = Clock::now() + std::chrono::milliseconds(m.cfg.disconnectTimeoutMs);
  rec.retryAt = Clock::now() + kConnectRetry;
  m.peers[id] = rec;
  return id;
}

void NetManager::Disconnect(NetPeerId peer) {
  std::lock_guard lock(impl_->mutex);
  Impl::Peer* rec = impl_->Find(peer);
  if (!rec || rec->localClose) return;
  rec->localClose = true;
  if (rec->state != Impl::State::Admitted) rec->state = Impl::State::Closing;
  enet_peer_disconnect_later(rec->peer, kCodeClosed);
}

bool NetManager::Send(NetPeerId peer, std::span<const uint8_t> data, int channel, NetDelivery delivery) {
  Impl& m = *impl_;
  std::lock_guard lock(m.mutex);
  Impl::Peer* rec = m.Find(peer);
  if (!m.host || !rec || rec->state != Impl::State::Admitted || rec->localClose) return false;
  if (channel < 0 || channel >= m.cfg.channels || data.size() > m.cfg.maxMessageBytes) return false;
  return Impl::Queue(rec->peer, data, channel, delivery);
}

bool NetManager::SendOnAdmission(NetPeerId peer, std::span<const uint8_t> data, int channel, NetDelivery delivery) {
  Impl& m = *impl_;
  std::lock_guard lock(m.mutex);
  Impl::Peer* rec = m.Find(peer);
  if (!m.host || !rec || rec->localClose) return false;
  if (rec->state == Impl::State::Admitted) return Send(peer, data, channel, delivery);
  if (!rec->outgoing || (rec->state != Impl::State::Connecting && rec->state != Impl::State::AwaitAccept)) return false;
  if (channel < 0 || channel >= m.cfg.channels || rec->earlyBytes + data.size() > m.cfg.maxMessageBytes) return false;
  rec->early.push_back({std::vector<uint8_t>(data.begin(), data.end()), channel, delivery});
  rec->earlyBytes += data.size();
  return true;
}

void NetManager::SendToAll(std::span<const uint8_t> data, int channel, NetDelivery delivery, NetPeerId except) {
  std::lock_guard lock(impl_->mutex);
  for (NetPeerId id : ConnectedPeers())
    if (id != except) Send(id, data, channel, delivery);
}

bool NetManager::SendUnconnected(const NetEndpoint& to, std::span<const uint8_t> data) {
  Impl& m = *impl_;
  std::lock_guard lock(m.mutex);
  if (!m.host || data.size() > m.cfg.maxMessageBytes) return false;
  ENetAddress addr{};
  if (!ResolveAddress(to.address, to.port, addr)) return false;
  std::vector<uint8_t> msg(sizeof kUnconnectedMagic + data.size());
  std::memcpy(msg.data(), kUnconnectedMagic, sizeof kUnconnectedMagic);
  if (!data.empty()) std::memcpy(msg.data() + sizeof kUnconnectedMagic, data.data(), data.size());
  ENetBuffer buf;
  buf.data = msg.data();
  buf.dataLength = msg.size();
  return enet_socket_send(m.host->socket, &addr, &buf, 1) >= 0;
}

void NetManager::PollEvents() {
  Impl& m = *impl_;
  std::lock_guard lock(m.mutex);
  m.lastPoll = Clock::now().time_since_epoch().count();
  if (!m.host || m.polling) return;
  m.polling = true;
  // What the keeper took while this thread was busy comes first, in order.
  std::deque<Impl::Held> pending(m.held.begin(), m.held.end());
  m.held.clear();
  m.DeliverUnconnected();
  int failuresThisPoll = 0;
  bool stopReading = false;
  // Takes every event the transport has into `into`; once it holds none, that
  // reads the socket and sends the acknowledgements. Bounded: a flooding peer
  // cannot hold a poll forever.
  auto take = [&](auto& into, size_t limit) {
    ENetEvent ev;
    for (int guard = 0; guard < 100000 && into.size() < limit && m.host && !stopReading; ++guard) {
      Impl::servicing = &m;
      int r = enet_host_service(m.host, &ev, 0);
      Impl::servicing = nullptr;
      m.DeliverUnconnected();
      if (!m.host) return;
      if (r < 0) {
        // The transport fails a whole service call for one datagram it cannot
        // take (over its 4,096-byte buffer) or for a refused send; the datagram
        // is already consumed, so servicing goes on. Only a socket that is gone
        // is a network error.
        m.failedReceives++;
        if (!m.SocketUsable()) {
          m.listener.OnNetworkError(ToEndpoint(m.host->address), "SocketError");
          stopReading = true;
          return;
        }
        if (++failuresThisPoll >= kMaxFailuresPerPoll) stopReading = true;
        continue;
      }
      if (r == 0) return;
      into.push_back(m.Take(ev));
    }
  };
  take(pending, 100000);
  auto lastTake = Clock::now();
  while (!pending.empty() && m.host) {
    Impl::Held h = pending.front();
    pending.pop_front();
    m.Dispatch(h.ev, h.id);
    // What arrives meanwhile waits for the next poll, behind these: one poll
    // dispatches what was there when it began.
    if (m.held.size() < kMaxHeldEvents && Clock::now() - lastTake >= kServiceDuringDispatch) {
      take(m.held, kMaxHeldEvents);
      lastTake = Clock::now();
    }
  }
  // Stopped from a handler: what was not dispatched is dropped with the host.
  for (Impl::Held& h : pending)
    if (h.ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(h.ev.packet);
  if (m.host) m.CheckHandshakes();
  m.polling = false;
}

void NetManager::Flush() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->host) enet_host_flush(impl_->host);
}

void NetManager::FlushAll() {
  for (Impl* m : Impl::Running()) {
    std::lock_guard lock(m->mutex);
    if (m->host) enet_host_flush(m->host);
  }
}

std::vector<NetPeerId> NetManager::ConnectedPeers() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<NetPeerId> out;
  for (const auto& [id, rec] : impl_->peers)
    if (rec.state == Impl::State::Admitted && !rec.localClose) out.push_back(id);
  return out;
}

uint64_t NetManager::FailedReceives() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->failedReceives;
}

size_t NetManager::ConnectedPeersCount() const { return ConnectedPeers().size(); }

bool NetManager::IsConnected(NetPeerId peer) const {
  std::lock_guard lock(impl_->mutex);
  const Impl::Peer* rec = impl_->Find(peer);
  return rec && rec->state == Impl::State::Admitted && !rec->localClose;
}

int NetManager::Ping(NetPeerId peer) const {
  std::lock_guard lock(impl_->mutex);
  const Impl::Peer* rec = impl_->Find(peer);
  if (!rec) return -1;
  return static_cast<int>(rec->peer->roundTripTime);
}

int64_t NetManager::SinceHeardMs(NetPeerId peer) const {
  std::lock_guard lock(impl_->mutex);
  const Impl::Peer* rec = impl_->Find(peer);
  if (!rec || rec->peer->state != ENET_PEER_STATE_CONNECTED) return -1;
  const enet_uint32 now = enet_time_get(), last = rec->peer->lastReceiveTime;
  // Times are 32-bit milliseconds that wrap; a receive stamped after `now` is a moment ago.
  const enet_uint32 since = now - last;
  return since >= 0x80000000u ? 0 : static_cast<int64_t>(since);
}

NetEndpoint NetManager::EndpointOf(NetPeerId peer) const {
  std::lock_guard lock(impl_->mutex);
  const Impl::Peer* rec = impl_->Find(peer);
  return rec ? ToEndpoint(rec->peer->address) : NetEndpoint{};
}

}  // namespace eng
