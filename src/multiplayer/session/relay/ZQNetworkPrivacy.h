#pragma once
// Hides IP addresses in texts before they are drawn (status lines, errors,
// endpoints), so addresses never appear on screen, in a screenshot or a
// stream. Host names stay visible.
#include <string>
#include <string_view>

class ZQNetworkPrivacy {
 public:
  static constexpr const char* HiddenIp = "IP 숨김";
  static constexpr const char* HiddenAddress = "주소 숨김";

  // Every IPv4 run (four dotted runs of one to three digits, not touching
  // another digit), then every IPv6-like run (two or more colons between
  // groups of up to four hex digits, not touching hex digits or colons),
  // replaced by the hidden-IP label.
  static std::string SanitizeForDisplay(std::string_view text);
  // The hidden-address label for a blank address, the hidden-IP label for an
  // IP literal, else the trimmed host name; ":port" follows for a port of 1 or more.
  static std::string MaskEndpoint(std::string_view address, int port);
};
