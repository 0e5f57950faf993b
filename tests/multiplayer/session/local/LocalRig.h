#pragma once
// Loopback pieces of the local-network tests: free UDP ports and a raw UDP
// socket standing in for another device.
#include <string>
#include <vector>

#include "engine/net/UdpSocket.h"

namespace local_rig {

inline uint16_t FreeUdpPort() {
  eng::UdpSocket s;
  s.Bind("127.0.0.1", 0, false);
  return s.LocalEndpoint().port;
}

struct RawDevice {
  eng::UdpSocket socket;
  RawDevice() {
    socket.Bind("127.0.0.1", 0, false);
    socket.SetNonBlocking(true);
  }
  uint16_t Port() const { return socket.LocalEndpoint().port; }
  void Send(uint16_t to, const std::string& text) { socket.SendTo({"127.0.0.1", to}, text); }
  // Everything that arrived so far.
  std::vector<std::string> Drain() {
    std::vector<std::string> out;
    std::vector<uint8_t> buf;
    eng::NetEndpoint from;
    while (socket.ReceiveFrom(buf, from)) out.emplace_back(buf.begin(), buf.end());
    return out;
  }
};

}  // namespace local_rig
