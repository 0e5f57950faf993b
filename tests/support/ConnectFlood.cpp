#include "support/ConnectFlood.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace test {

namespace {
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, static_cast<uint16_t>(v >> 16));
  Put16(b, static_cast<uint16_t>(v));
}
}  // namespace

ConnectFlood::ConnectFlood(const std::string& fromAddress) {
  fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd_ < 0) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = 0;
  if (::inet_pton(AF_INET, fromAddress.c_str(), &a.sin_addr) != 1 ||
      ::bind(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

ConnectFlood::~ConnectFlood() {
  if (fd_ >= 0) ::close(fd_);
}

void ConnectFlood::Send(uint16_t port, int count, uint32_t keyTag) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> d;
    Put16(d, 0x8FFF);  // no peer yet, sent time follows
    Put16(d, 0);       // sent time
    d.push_back(0x82);  // connect, acknowledge requested
    d.push_back(0xFF);  // no channel
    Put16(d, 1);        // reliable sequence number
    Put16(d, 0);        // outgoing peer id
    d.push_back(0xFF);  // incoming session
    d.push_back(0xFF);  // outgoing session
    Put32(d, 1400);     // mtu
    Put32(d, 32768);    // window size
    Put32(d, 3);        // channels
    Put32(d, 0);        // incoming bandwidth
    Put32(d, 0);        // outgoing bandwidth
    Put32(d, 5000);     // throttle interval
    Put32(d, 2);        // throttle acceleration
    Put32(d, 2);        // throttle deceleration
    Put32(d, nextId_++);  // connect id
    Put32(d, keyTag);   // connect data: the key tag
    ::sendto(fd_, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
}

}  // namespace test
