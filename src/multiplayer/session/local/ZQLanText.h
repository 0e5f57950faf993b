#pragma once
// Small parsing helpers shared by the LAN datagram formats.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zqlan {

// Cuts at every "|", keeping empty fields.
std::vector<std::string> SplitBars(std::string_view text);
// A decimal 32-bit integer, optionally signed, blanks around it allowed.
bool ParseInt(std::string_view text, int32_t& out);
// A port 1..65535 in decimal.
bool ParsePort(std::string_view text, int32_t& out);
// An RFC 1918 address (10/8, 172.16/12, 192.168/16).
bool IsPrivateIPv4(const std::string& address);

// VESSRIN_LOCAL_NETWORK=loopback keeps discovery, broadcasts and gateway
// searches on this machine (what the test runs set); "loopback:OFFSET" also
// gives the LAN ports, moved by OFFSET, for games run side by side by hand.
bool LoopbackOnlyNetwork();
// The LAN port to use on loopback: 0 (any free port) unless an offset was given.
int LoopbackPort(int lanPort);

}  // namespace zqlan
