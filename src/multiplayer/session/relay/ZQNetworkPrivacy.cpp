#include "multiplayer/session/relay/ZQNetworkPrivacy.h"

#include <arpa/inet.h>

#include "engine/core/TextUtil.h"

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Hex(char c) { return Digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool HexOrColon(char c) { return Hex(c) || c == ':'; }

// Length of a dotted quad starting at i (the caller made sure no digit
// precedes it), or 0. Each run must be whole: a run of four digits cannot
// match from this start, and the last run must not be followed by a digit.
size_t MatchIPv4(std::string_view s, size_t i) {
  size_t p = i;
  for (int group = 0; group < 4; ++group) {
    size_t run = 0;
    while (p + run < s.size() && Digit(s[p + run])) ++run;
    if (run < 1 || run > 3) return 0;
    p += run;
    if (group < 3) {
      if (p >= s.size() || s[p] != '.') return 0;
      ++p;
    }
  }
  return p - i;
}

// The IPv6 form has to end where the run of hex digits and colons ends (the
// look-ahead forbids both), so the match is the whole run or nothing.
size_t MatchIPv6(std::string_view s, size_t i) {
  size_t end = i;
  while (end < s.size() && HexOrColon(s[end])) ++end;
  int colons = 0;
  size_t group = 0;
  for (size_t p = i; p < end; ++p) {
    if (s[p] == ':') {
      ++colons;
      group = 0;
    } else if (++group > 4) {
      return 0;
    }
  }
  return colons >= 2 ? end - i : 0;
}

template <class Match, class Before>
std::string ReplaceAll(std::string_view s, Match match, Before blocksStart) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t n = (i == 0 || !blocksStart(s[i - 1])) ? match(s, i) : 0;
    if (n > 0) {
      out += ZQNetworkPrivacy::HiddenIp;
      i += n;
    } else {
      out += s[i++];
    }
  }
  return out;
}

}  // namespace

std::string ZQNetworkPrivacy::SanitizeForDisplay(std::string_view text) {
  if (text.empty()) return std::string();
  std::string v4 = ReplaceAll(text, MatchIPv4, Digit);
  return ReplaceAll(v4, MatchIPv6, HexOrColon);
}

std::string ZQNetworkPrivacy::MaskEndpoint(std::string_view address, int port) {
  std::string trimmed = eng::Trim(std::string(address));
  std::string shown;
  if (trimmed.empty()) {
    shown = HiddenAddress;
  } else {
    unsigned char buf[16];
    bool ip = inet_pton(AF_INET, trimmed.c_str(), buf) == 1 || inet_pton(AF_INET6, trimmed.c_str(), buf) == 1;
    shown = ip ? HiddenIp : trimmed;
  }
  if (port >= 1) shown += ":" + std::to_string(port);
  return shown;
}
