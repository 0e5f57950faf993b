// Datagrams from anyone to a host's socket: the connect filter reads each one
// as the transport would, and the host takes them (connect requests with and
// without its key's tag, forged handshakes, junk) without admitting anyone.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/net/NetManager.h"

namespace {

struct Refusing : eng::NetListener {
  size_t connected = 0;
  bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view) override { return false; }
  void OnPeerConnected(eng::NetPeerId) override { ++connected; }
};

constexpr size_t kWholeRequest = 2 + 48;  // header without the sent time, the connect command

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Refusing listener;
  static eng::NetManager* host = [] {
    eng::NetConfig cfg;
    cfg.maxPeers = 2;
    cfg.handshakeTimeoutMs = 50;
    cfg.frameFlush = false;
    cfg.keyTags = {eng::NetManager::KeyTag("fuzz-key")};
    auto* m = new eng::NetManager(listener, cfg);
    if (!m->Start(0, "127.0.0.1")) __builtin_trap();
    return m;
  }();
  static int fd = [] {
    int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) __builtin_trap();
    return s;
  }();

  const std::span<const uint8_t> datagram(data, size);
  if (auto tag = eng::NetManager::ConnectRequestTag(datagram); tag && size < kWholeRequest) __builtin_trap();

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(host->LocalPort());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::sendto(fd, data, std::min<size_t>(size, 8192), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  host->PollEvents();
  host->Flush();
  if (listener.connected != 0) __builtin_trap();  // it admits nobody
  return 0;
}
