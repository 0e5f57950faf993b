// Marker datagrams on loopback: the probe burst before a direct join, the
// host's answer, the keep-alive without a session socket, and the two
// endpoint functions.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/TextUtil.h"
#include "engine/net/UdpSocket.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/SessionRig.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "support/EngineFixture.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using R = ZQMultiplayerRuntime;

TEST(NatTraversalAddresses, TypedEndpointsBecomeAddressAndPort) {
  EXPECT_EQ(R::NormalizeLanAddress("  UDP://host.example:7790/x "), "host.example");
  EXPECT_EQ(R::NormalizeLanAddress("internet://udp://10.0.0.2:7790"), "10.0.0.2");
  EXPECT_EQ(R::NormalizeLanAddress("0.0.0.0"), "127.0.0.1");
  EXPECT_EQ(R::NormalizeLanAddress("   "), "127.0.0.1");
  EXPECT_EQ(R::NormalizeLanAddress("fe80::1:7790"), "fe80::1:7790");  // several colons: kept
  EXPECT_EQ(R::NormalizeLanAddress("host:port"), "host:port");

  struct Case { std::string in; int port; std::string address; int outPort; } cases[] = {
      {"internet://host.example:70000", 7790, "host.example", 65535},
      {"host.example:0", 7790, "host.example", 1},
      {"udp://10.0.0.2/room", 7790, "10.0.0.2", 7790},
      {"fe80::1", 7790, "fe80::1", 7790},
      {"  ", 7790, "  ", 7790},
  };
  for (auto c : cases) {
    std::string a = c.in;
    int p = c.port;
    R::ParseEndpointInput(a, p);
    EXPECT_EQ(a, c.address) << c.in;
    EXPECT_EQ(p, c.outPort) << c.in;
  }
}

class NatTraversal : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    R::SetBindAddress("127.0.0.1");
    rig::MakeBody(0);
    rt = MakeRuntime();
  }
  R* rt = nullptr;
};

struct Listener {
  eng::UdpSocket s;
  Listener() {
    s.Bind("127.0.0.1", 0, false);
    s.SetNonBlocking(true);
  }
  uint16_t Port() const { return s.LocalEndpoint().port; }
  int Count(const std::string& marker) {
    std::vector<uint8_t> buf;
    eng::NetEndpoint from;
    while (s.ReceiveFrom(buf, from)) got.emplace_back(buf.begin(), buf.end());
    int n = 0;
    for (const std::string& g : got)
      if (eng::EndsWith(g, marker)) ++n;
    return n;
  }
  std::vector<std::string> got;
};

TEST_F(NatTraversal, ADirectJoinProbesASilentHostFourTimesAndSaysSo) {
  Listener silent;
  ASSERT_TRUE(rt->StartInternetClient("127.0.0.1", silent.Port(), "Joiner"));
  int frames = 0, firstFailFrame = -1;
  std::vector<int> probeFrames;
  while (frames < 180) {
    step(1);
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int before = static_cast<int>(probeFrames.size());
    for (int n = silent.Count("ZQ-INET-PROBE|9000"); n > before; --n) probeFrames.push_back(frames);
    if (firstFailFrame < 0 && S::Status == "Could not connect to the online server.") firstFailFrame = frames;
  }
  ASSERT_EQ(probeFrames.size(), 4u);
  // 0.18 s apart (11 frames of 1/60 s), the verdict about 1.6 s after the first.
  for (size_t i = 1; i < probeFrames.size(); ++i) EXPECT_NEAR(probeFrames[i] - probeFrames[i - 1], 11, 1);
  ASSERT_GT(firstFailFrame, 0) << S::Status;
  EXPECT_NEAR((firstFailFrame - probeFrames[0]) / 60.0, 1.62, 0.06);
  EXPECT_TRUE(rt->pendingInternetPunchAddress.empty());
}

TEST_F(NatTraversal, AHostAcknowledgesOnlyItsOwnProtocolsProbe) {
  uint16_t port = FreePort();
  ASSERT_TRUE(rt->StartHost(port, "Host"));
  struct Prober : RawPeer {
    std::vector<std::string> texts;
    void OnUnconnectedMessage(const eng::NetEndpoint&, std::span<const uint8_t> d) override {
      texts.emplace_back(d.begin(), d.end());
    }
  } p;
  auto send = [&](const std::string& t) {
    p.net.SendUnconnected({"127.0.0.1", port}, {reinterpret_cast<const uint8_t*>(t.data()), t.size()});
  };
  send("ZQ-INET-PROBE|9001");
  send("ZQ-NAT-KEEPALIVE|9000");
  send("ZQ-INET-PROBE|9000");
  ASSERT_TRUE(RunFrames(engine(), [&] { p.net.PollEvents(); return !p.texts.empty(); }));
  for (int i = 0; i < 10; ++i) {
    step(1);
    p.net.PollEvents();
  }
  EXPECT_EQ(p.texts, std::vector<std::string>{"ZQ-INET-ACK|9000"});
}

TEST_F(NatTraversal, AKeepAliveWithoutASessionIsRememberedAndStillSent) {
  Listener far;
  EXPECT_TRUE(rt->SendInternetNatKeepAlive("127.0.0.1", far.Port()));
  EXPECT_EQ(rt->pendingInternetPunchAddress, "127.0.0.1");
  EXPECT_EQ(rt->pendingInternetPunchPort, far.Port());
  EXPECT_EQ(far.Count("ZQ-NAT-KEEPALIVE|9000"), 1);
  EXPECT_FALSE(rt->SendLanFirewallPunch("", far.Port()));
  EXPECT_FALSE(rt->SendLanFirewallPunch("127.0.0.1", 0));
  rt->dedicatedPlazaRelayIntent = true;
  EXPECT_FALSE(rt->SendInternetNatKeepAlive("127.0.0.1", far.Port()));
}

}  // namespace
