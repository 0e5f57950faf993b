/*
 * Wraps one IPv4 socket descriptor, with static helpers that turn host names and interfaces into
 * dotted addresses. fd_ is the only state: -1 means closed, and calls that need a socket then fail
 * or return an empty result, except Bind, which opens one itself. Open replaces the descriptor, so
 * options and a binding made earlier are lost with the old one.
 */
#include "engine/net/UdpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

// Accepts dotted IPv4 text only; a host name gives false and has to go through ResolveIPv4 first.
bool ToSockaddr(const NetEndpoint& e, sockaddr_in& out) {
  std::memset(&out, 0, sizeof out);
  out.sin_family = AF_INET;
  out.sin_port = htons(e.port);
  return inet_pton(AF_INET, e.address.c_str(), &out.sin_addr) == 1;
}

std::string ToText(const in_addr& a) {
  char buf[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a, buf, sizeof buf);
  return buf;
}

// Reads errno, so it has to follow the failed system call directly.
void SetError(std::string* error, const char* what) {
  if (error) *error = std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

bool UdpSocket::Open(std::string* error) {
  Close();
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (fd_ < 0) {
    SetError(error, "socket");
    return false;
  }
  return true;
}

bool UdpSocket::Bind(const std::string& address, uint16_t port, bool reuse, std::string* error) {
  if (fd_ < 0 && !Open(error)) return false;
  int one = reuse ? 1 : 0;
  // Has to precede bind to have an effect on it.
  if (setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0) {
    SetError(error, "SO_REUSEADDR");
    return false;
  }
  sockaddr_in a;
  if (!ToSockaddr({address.empty() ? "0.0.0.0" : address, port}, a)) {
    if (error) *error = "bad bind address " + address;
    return false;
  }
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    SetError(error, "bind");
    return false;
  }
  return true;
}

bool UdpSocket::SetBroadcast(bool on) {
  int v = on ? 1 : 0;
  return fd_ >= 0 && setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &v, sizeof v) == 0;
}

bool UdpSocket::SetNonBlocking(bool on) {
  if (fd_ < 0) return false;
  int flags = fcntl(fd_, F_GETFL, 0);
  if (flags < 0) return false;
  // F_SETFL replaces the status flags as a whole, so the others are read first and carried over.
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return fcntl(fd_, F_SETFL, flags) == 0;
}

bool UdpSocket::SetReceiveTimeoutMs(int ms) {
  if (fd_ < 0) return false;
  // 1500 ms becomes 1 s and 500000 us; 0 means no time-out, so a blocking receive then waits
  // indefinitely.
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  return setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0;
}

void UdpSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool UdpSocket::SendTo(const NetEndpoint& to, std::span<const uint8_t> data) {
  sockaddr_in a;
  if (fd_ < 0 || !ToSockaddr(to, a)) return false;
  ssize_t n = ::sendto(fd_, data.data(), data.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a);
  return n == static_cast<ssize_t>(data.size());
}

bool UdpSocket::HasPending() const {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  // An error flagged without readable data makes poll return 1 as well, so the POLLIN bit is
  // tested.
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

bool UdpSocket::ReceiveFrom(std::vector<uint8_t>& out, NetEndpoint& from) {
  if (fd_ < 0) return false;
  // Larger than any UDP payload over IPv4, so nothing is cut off; out is then shrunk to the
  // received length, which is 0 for an empty datagram, still a success.
  out.resize(65536);
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ssize_t n = ::recvfrom(fd_, out.data(), out.size(), 0, reinterpret_cast<sockaddr*>(&a), &len);
  if (n < 0) {
    out.clear();
    return false;
  }
  out.resize(static_cast<size_t>(n));
  from.address = ToText(a.sin_addr);
  from.port = ntohs(a.sin_port);
  return true;
}

bool UdpSocket::ConnectRoute(const std::string& address, uint16_t port) {
  sockaddr_in a;
  if (fd_ < 0 || !ToSockaddr({address, port}, a)) return false;
  // On a UDP socket connect only fixes the peer and picks a local address, which LocalEndpoint can
  // then read; afterwards datagrams from other senders are no longer received.
  return ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

NetEndpoint UdpSocket::LocalEndpoint() const {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET) return {};
  return {ToText(a.sin_addr), ntohs(a.sin_port)};
}

std::vector<UdpSocket::InterfaceAddress> UdpSocket::ListIPv4Interfaces() {
  std::vector<InterfaceAddress> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // getifaddrs may list an interface without an address, so the pointer is tested before its
    // family.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_netmask) continue;
    InterfaceAddress a;
    a.name = i->ifa_name ? i->ifa_name : "";
    a.address = ToText(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr);
    a.netmask = ToText(reinterpret_cast<sockaddr_in*>(i->ifa_netmask)->sin_addr);
    a.up = (i->ifa_flags & IFF_UP) != 0;
    a.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
    out.push_back(std::move(a));
  }
  freeifaddrs(list);
  return out;
}

std::vector<std::string> UdpSocket::ResolveOwnHostIPv4() {
  char name[256] = {};
  // One byte is held back so that a name cut to fit still ends in a zero.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // With one socket type given, each address is listed once rather than once per type.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &res) != 0) return {};
  std::vector<std::string> out;
  for (addrinfo* r = res; r; r = r->ai_next)
    if (r->ai_family == AF_INET) out.push_back(ToText(reinterpret_cast<sockaddr_in*>(r->ai_addr)->sin_addr));
  freeaddrinfo(res);
  return out;
}

// Can block on a name lookup. An empty result means failure, also for an empty host.
std::string UdpSocket::ResolveIPv4(const std::string& host) {
  if (IsIPv4Literal(host)) return host;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* res = nullptr;
  if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0) return {};
  std::string out;
  for (addrinfo* r = res; r && out.empty(); r = r->ai_next)
    if (r->ai_family == AF_INET) out = ToText(reinterpret_cast<sockaddr_in*>(r->ai_addr)->sin_addr);
  freeaddrinfo(res);
  return out;
}

bool UdpSocket::IsIPv4Literal(const std::string& text) {
  in_addr a;
  return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

}  // namespace eng
