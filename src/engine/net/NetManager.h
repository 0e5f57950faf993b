#pragma once
// Reliable UDP peers: one socket, connections admitted by a key, reliable-
// ordered and unreliable-sequenced delivery on numbered channels, unconnected
// datagrams on the same socket, per-peer time-outs. Events are delivered only
// from PollEvents (call it once per frame on the main thread); queued sends
// go out at the end of every frame and on Flush. Calls are thread-safe.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class NetDelivery { ReliableOrdered, Unreliable };

// Why a connection ended, as the status texts name it.
enum class NetDisconnectReason {
  ConnectionFailed,       // never connected (no answer)
  Timeout,                // the peer fell silent
  RemoteConnectionClose,  // the other side closed the connection
  DisconnectPeerCalled,   // this side closed it
  ConnectionRejected,     // the host refused the key
  ShutdownCalled,         // this side stopped its manager
};
const char* NetDisconnectReasonName(NetDisconnectReason r);

using NetPeerId = uint32_t;  // 0 is no peer

struct NetEndpoint {
  std::string address;  // dotted IPv4
  uint16_t port = 0;
  bool operator==(const NetEndpoint&) const = default;
};

class NetListener {
 public:
  virtual ~NetListener() = default;
  // A connection request that carries `key`; return true to admit it. No
  // message of the peer reaches OnReceive before it was admitted.
  virtual bool OnConnectionRequest(const NetEndpoint& from, std::string_view key) = 0;
  virtual void OnUnconnectedMessage(const NetEndpoint& /*from*/, std::span<const uint8_t> /*data*/) {}
  virtual void OnPeerConnected(NetPeerId /*peer*/) {}
  virtual void OnPeerDisconnected(NetPeerId /*peer*/, NetDisconnectReason /*reason*/) {}
  virtual void OnNetworkError(const NetEndpoint& /*where*/, const std::string& /*errorName*/) {}
  virtual void OnReceive(NetPeerId /*peer*/, std::span<const uint8_t> /*data*/, int /*channel*/,
                         NetDelivery /*delivery*/) {}
};

struct NetConfig {
  int disconnectTimeoutMs = 10000;
  int channels = 2;             // game channels; the transport's handshake has its own
  size_t maxPeers = 64;
  size_t maxMessageBytes = 64 * 1024;
  bool unconnectedMessages = true;
  bool broadcast = false;       // allow sending unconnected datagrams to broadcast addresses
  int handshakeTimeoutMs = 5000;
  // KeyTag of every key this side admits. When the slots for connections not
  // yet admitted are full, a request that carries one of them pushes out the
  // oldest of those and any other request is dropped (empty: every tag counts
  // as known). The key itself is judged once it arrives.
  std::vector<uint32_t> keyTags;
  // Flushed by the engine at the end of every frame, and kept answering by a
  // keeper thread while its owner goes more than 100 ms without polling. A
  // manager owned by another thread (NetWorker) flushes and polls itself and
  // has neither.
  bool frameFlush = true;
};

class NetManager {
 public:
  NetManager(NetListener& listener, NetConfig cfg = {});
  ~NetManager();
  NetManager(const NetManager&) = delete;
  NetManager& operator=(const NetManager&) = delete;

  // Binds the socket. port 0 takes any free port. The socket never shares its
  // port: a second manager on a port in use fails with an error text.
  bool Start(uint16_t port, const std::string& bindAddress, std::string* error = nullptr);
  bool Start(uint16_t port, std::string* error = nullptr) { return Start(port, "0.0.0.0", error); }
  bool IsRunning() const;
  uint16_t LocalPort() const;
  // Disconnects every peer (they are told), waits briefly for the notices to
  // leave and closes the socket. No events are delivered afterwards.
  void Stop();

  // Starts a connection; OnPeerConnected follows once the host admitted the key.
  NetPeerId Connect(const std::string& address, uint16_t port, std::string_view key, std::string* error = nullptr);
  // Closes one connection after its queued messages; OnPeerDisconnected follows.
  void Disconnect(NetPeerId peer);

  bool Send(NetPeerId peer, std::span<const uint8_t> data, int channel, NetDelivery delivery);
  // Like Send, and for one of our own attempts not admitted yet the message is
  // kept and sent the moment the host's acceptance is read, from whichever
  // thread reads it: a first message that must not wait for the owner's next
  // frame (at most maxMessageBytes kept per attempt).
  bool SendOnAdmission(NetPeerId peer, std::span<const uint8_t> data, int channel, NetDelivery delivery);
  // To every admitted peer except `except`.
  void SendToAll(std::span<const uint8_t> data, int channel, NetDelivery delivery, NetPeerId except = 0);
  bool SendUnconnected(const NetEndpoint& to, std::span<const uint8_t> data);

  // Delivers every pending event to the listener.
  void PollEvents();
  void Flush();

  std::vector<NetPeerId> ConnectedPeers() const;
  size_t ConnectedPeersCount() const;
  // Service calls that failed on a datagram the transport could not take
  // (oversized, refused); they are counted and polling goes on.
  uint64_t FailedReceives() const;
  bool IsConnected(NetPeerId peer) const;
  // Mean round trip in milliseconds, or -1 for an unknown peer.
  int Ping(NetPeerId peer) const;
  // Milliseconds since anything (data, acknowledgement or keep-alive) last came
  // from a connected peer, or -1 for an unknown or unconnected one.
  int64_t SinceHeardMs(NetPeerId peer) const;
  NetEndpoint EndpointOf(NetPeerId peer) const;
  // A 32-bit value standing for a key in the connect request (the key itself
  // follows once the connection is up).
  static uint32_t KeyTag(std::string_view key);
  // The key tag a datagram asks to connect with, or nothing when the datagram
  // is not a well-formed connect request of the transport.
  static std::optional<uint32_t> ConnectRequestTag(std::span<const uint8_t> datagram);
  // The largest `maxPeers` the transport can hold: its 4,095 peer slots take the spare ones for
  // handshakes and refusals too.
  static size_t MaxPeers();
  // Flushes every running manager (the engine's end-of-frame hook).
  static void FlushAll();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
