#include <gtest/gtest.h>

#include "multiplayer/session/relay/ZQNetworkPrivacy.h"

namespace {

using P = ZQNetworkPrivacy;

TEST(NetworkPrivacy, SanitizeHidesEveryAddressButKeepsPortsAndHostNames) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"접속 실패: 192.168.0.12:7790", "접속 실패: IP 숨김:7790"},
      {"1.2.3.4.5", "IP 숨김.5"},                       // the first four numbers already match
      {"999.1.1.1 too", "IP 숨김 too"},                // numbers above 255 match as well
      {"11234.5.6.7", "11234.5.6.7"},                  // no match may start inside a run of digits
      {"v1.2.3", "v1.2.3"},                            // three runs are a version, not an address
      {"at 12:34:56 UTC", "at IP 숨김 UTC"},            // a clock time looks like IPv6
      {"peer [fe80::1%eth0]", "peer [IP 숨김%eth0]"},
      {"2001:db8:0:0:0:0:2:1 down", "IP 숨김 down"},
      {"ratio 3:4", "ratio 3:4"},                      // one colon is not enough
      {"abcde::1", "abcde::1"},                        // five hex digits in a group
      {"relay.example.org:7790", "relay.example.org:7790"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(P::SanitizeForDisplay(c.in), c.out) << c.in;
}

TEST(NetworkPrivacy, MaskEndpointShowsOnlyHostNames) {
  EXPECT_EQ(P::MaskEndpoint("", 0), "주소 숨김");
  EXPECT_EQ(P::MaskEndpoint("   ", 7790), "주소 숨김:7790");
  EXPECT_EQ(P::MaskEndpoint(" 10.0.0.7 ", 7790), "IP 숨김:7790");
  EXPECT_EQ(P::MaskEndpoint("::1", 0), "IP 숨김");
  EXPECT_EQ(P::MaskEndpoint("relay.example.org", 7790), "relay.example.org:7790");
}

}  // namespace
