/*
 * Splits and checks the text fields of LAN datagrams, and reads the environment setting that
 * confines LAN traffic to loopback.
 */
#include "multiplayer/session/local/ZQLanText.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstdlib>

#include "engine/core/TextUtil.h"

namespace zqlan {

std::vector<std::string> SplitBars(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t bar = text.find('|', start);
    out.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

bool ParseInt(std::string_view text, int32_t& out) {
  std::string t = eng::Trim(text);
  std::string_view v = t;
  // from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
  if (!v.empty() && v[0] == '+') v.remove_prefix(1);
  if (v.empty()) return false;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  // Rejects overflow and trailing characters such as "12x"; out is left untouched on failure.
  if (ec != std::errc() || end != v.data() + v.size()) return false;
  out = value;
  return true;
}

bool ParsePort(std::string_view text, int32_t& out) {
  int32_t v = 0;
  if (!ParseInt(text, v) || v < 1 || v > 65535) return false;
  out = v;
  return true;
}

bool IsPrivateIPv4(const std::string& address) {
  in_addr a;
  if (inet_pton(AF_INET, address.c_str(), &a) != 1) return false;
  uint32_t h = ntohl(a.s_addr);
  // The middle test compares the top 12 bits: 172.20.x.x matches because 20 >> 4 is 1, and
  // 172.32.x.x fails because 32 >> 4 is 2.
  return (h >> 24) == 10 || (h >> 20) == ((172u << 4) | 1u) || (h >> 16) == ((192u << 8) | 168u);
}

bool LoopbackOnlyNetwork() {
  const char* v = std::getenv("VESSRIN_LOCAL_NETWORK");
  return v && eng::StartsWith(eng::ToLower(v), "loopback");
}

int LoopbackPort(int lanPort) {
  const char* v = std::getenv("VESSRIN_LOCAL_NETWORK");
  int32_t offset = 0;
  std::string_view s = v ? v : "";
  // "loopback:" is nine characters, so "loopback:10" turns 7791 into 7801. The limit of 50000
  // keeps the sums within 65535.
  if (s.size() <= 9 || s[8] != ':' || !ParseInt(s.substr(9), offset) || offset < 0 || offset > 50000) return 0;
  return lanPort + offset;
}

}  // namespace zqlan
