#pragma once
// A stand-in for an attacker on loopback: connect requests of the transport,
// sent from a raw socket bound to a loopback address of its own, that never
// finish their handshake.
#include <cstdint>
#include <string>

namespace test {

class ConnectFlood {
 public:
  // Binds a UDP socket to `fromAddress` (an address in 127.0.0.0/8).
  explicit ConnectFlood(const std::string& fromAddress);
  ~ConnectFlood();
  ConnectFlood(const ConnectFlood&) = delete;
  ConnectFlood& operator=(const ConnectFlood&) = delete;
  bool ok() const { return fd_ >= 0; }
  // Sends `count` connect requests (52 bytes each, each with its own connect
  // id) to 127.0.0.1:port, asking with `keyTag` (an attacker may know the
  // game's default key).
  void Send(uint16_t port, int count, uint32_t keyTag = 0);

 private:
  int fd_ = -1;
  uint32_t nextId_ = 0x5EED0000;
};

}  // namespace test
