#pragma once
// A plain IPv4 UDP socket (no connections, no reliability) for discovery
// datagrams and one-shot sends: bind with address reuse, broadcast, a
// non-blocking or timed receive, and the device's interface addresses.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/net/NetManager.h"

namespace eng {

class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket() { Close(); }
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  bool Open(std::string* error = nullptr);
  // Binds to address:port (port 0 takes any free port); `reuse` lets other
  // sockets bind the same port too.
  bool Bind(const std::string& address, uint16_t port, bool reuse, std::string* error = nullptr);
  bool SetBroadcast(bool on);
  bool SetNonBlocking(bool on);
  bool SetReceiveTimeoutMs(int ms);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  bool SendTo(const NetEndpoint& to, std::span<const uint8_t> data);
  bool SendTo(const NetEndpoint& to, const std::string& text) {
    return SendTo(to, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  }
  // True when a datagram is waiting (never blocks).
  bool HasPending() const;
  // One datagram into `out`; false on time-out, would-block or any error.
  bool ReceiveFrom(std::vector<uint8_t>& out, NetEndpoint& from);
  // Selects the route toward an address without sending anything.
  bool ConnectRoute(const std::string& address, uint16_t port);
  NetEndpoint LocalEndpoint() const;

  struct InterfaceAddress {
    std::string name, address, netmask;
    bool up = false, loopback = false;
  };
  // Every IPv4 address of the device's interfaces that has a netmask.
  static std::vector<InterfaceAddress> ListIPv4Interfaces();
  // The device's own host-name resolution, IPv4 results only, in order.
  static std::vector<std::string> ResolveOwnHostIPv4();
  // Name to the first IPv4 address; a literal is returned as it is.
  static std::string ResolveIPv4(const std::string& host);
  static bool IsIPv4Literal(const std::string& text);

 private:
  int fd_ = -1;
};

}  // namespace eng
