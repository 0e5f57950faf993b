// The LAN bridge on loopback: its own advertisement, answers to queries, the
// recent-host window, the plaza rule and the client start's fallback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LocalRig.h"
#include "engine/core/Engine.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/local/ZQLanCrossplayBridge.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "support/EngineFixture.h"

namespace {

using S = ZQMultiplayerState;
using Bridge = ZQLanCrossplayBridge;
using local_rig::RawDevice;

// Runs the bridge inside the normal runtime object, on a loopback port picked for each test. Raw
// sockets play the other devices, and tests read the result from the bridge's static record of the
// last host heard.
class LanBridge : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    port = local_rig::FreeUdpPort();
    // Set before the bootstrap creates the bridge, so that its socket work starts out on the
    // test's port and loopback addresses.
    Bridge::Net() = {port, "127.0.0.1", "127.0.0.1", false};
    eng::Engine::RegisterScene("PreGen", [](eng::Scene&) {});
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    ZQMultiplayerExtensions::Install();
    go = ZQMultiplayerBootstrap::EnsureRuntimeAndModules();
    rt = go->GetComponent<ZQMultiplayerRuntime>();
    bridge = go->GetComponent<Bridge>();
    ASSERT_NE(bridge, nullptr);
  }
  // The short real sleep after each step gives datagrams time to cross loopback before the next
  // frame reads them.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Builds an advertisement by hand, with the room text unencoded by this helper. Any count below
  // 7 leaves off the last field, which gives a message of six fields.
  std::string Ad(int gamePort, const std::string& room, int fields = 7) {
    std::string t = "ZQLAN87|9000|R|" + std::to_string(gamePort) + "|" + room + "|TmFtZQ==";
    if (fields >= 7) t += "|2";
    return t;
  }
  uint16_t port = 0;
  eng::GameObject* go = nullptr;
  ZQMultiplayerRuntime* rt = nullptr;
  Bridge* bridge = nullptr;
};

TEST_F(LanBridge, AHostIsHeardAndAnswersQueries) {
  engine().LoadScene("SampleScene");
  step(2);
  // A name with non-ASCII letters and a space shows that the text survives the encoding on the way
  // out and back.
  S::SetRoomName("방 one");
  uint16_t game = net_rig::FreePort();
  ASSERT_TRUE(rt->StartHost(game, "Digger"));
  Frames(4);
  // The bridge hears its own advertisement here; no other device has sent anything yet.
  ASSERT_TRUE(Bridge::HasRecentHost());
  EXPECT_EQ(Bridge::LastHostAddress, "127.0.0.1");
  EXPECT_EQ(Bridge::LastHostPort, game);
  EXPECT_EQ(Bridge::LastRoomName, "방 one");
  RawDevice other;
  other.Send(port, Bridge::BuildQuery());
  Frames(3);
  auto got = other.Drain();
  // One query brings one answer, sent straight to the asking socket, which does not listen on the
  // bridge's port.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], "ZQLAN87|9000|R|" + std::to_string(game) + "|" + "67CpIG9uZQ==|RGlnZ2Vy|1");
}

TEST_F(LanBridge, TheRecentHostLastsFiveSecondsAndBadAdvertisementsChangeNothing) {
  engine().LoadScene("PreGen");
  step(2);
  RawDevice host;
  host.Send(port, Ad(7790, "plain text"));  // not Base64: taken as written
  Frames(2);
  ASSERT_TRUE(Bridge::HasRecentHost());
  EXPECT_EQ(Bridge::LastRoomName, "plain text");
  // Age is measured from the bridge's own time stamp, so the frames already stepped do not shift
  // the limits below.
  const float seen = Bridge::LastSeenRealtime;
  // Each breaks one rule: port 0, a port above 65535, six fields instead of seven, and 9001 where
  // 9000 is expected. Had one been accepted, the stored port would no longer be 7790.
  for (const std::string& bad : {Ad(0, "QQ=="), Ad(70000, "QQ=="), Ad(7001, "QQ==", 6), std::string("ZQLAN87|9001|R|7002|QQ==|QQ==|1")})
    host.Send(port, bad);
  Frames(2);
  EXPECT_EQ(Bridge::LastHostPort, 7790);
  // 4.9 s after the advertisement: still recent; 5 s: not, yet its endpoint is still given.
  auto age = [&] { return eng::Time::realtimeSinceStartup() - seen; };
  while (age() < 4.85f) step(1, 0.05f);
  // Steps of 0.05 s can pass 4.85 by one step at most, to about 4.90, so the next check still
  // falls inside the 5 s window.
  EXPECT_LT(age(), 4.95f);
  EXPECT_TRUE(Bridge::HasRecentHost());
  while (age() < 5.0f) step(1, 0.05f);
  std::string address;
  int p = 0;
  // The result tells whether the host is recent, but the outputs are filled either way; callers
  // must check the result before relying on them.
  EXPECT_FALSE(Bridge::TryGetRecentHost(address, p));
  EXPECT_EQ(address, "127.0.0.1");
  EXPECT_EQ(p, 7790);
  // The menu scene queries while no session runs.
  EXPECT_TRUE(host.Drain().empty());  // queries go to the bridge's own port, not to the host
}

TEST_F(LanBridge, ThePlazaClosesTheSocketAndForgetsTheHost) {
  engine().LoadScene("PreGen");
  step(2);
  RawDevice host;
  host.Send(port, Ad(7790, "QQ=="));
  Frames(2);
  ASSERT_TRUE(Bridge::HasRecentHost());
  S::SelectPlaza();
  // One frame is enough for the bridge to notice the plaza, close its socket and clear the
  // address.
  Frames(1);
  EXPECT_FALSE(bridge->HasSocket());
  EXPECT_TRUE(Bridge::LastHostAddress.empty());
  // Back in the menu it opens again once its next query is due (at most 1 s).
  S::SelectSingleplayer();
  // At 60 frames a second this is about 1.03 s, just past the longest wait for a query.
  Frames(62);
  EXPECT_TRUE(bridge->HasSocket());
}

TEST_F(LanBridge, AClientWithNoAddressJoinsTheRecentHost) {
  engine().LoadScene("PreGen");
  step(2);
  uint16_t game = net_rig::FreePort();
  RawDevice host;
  host.Send(port, Ad(game, "QQ=="));
  Frames(2);
  ASSERT_TRUE(Bridge::HasRecentHost());
  // The address is empty, so the port passed here is overridden as well: the session ends up with
  // the advertised port, not 7790.
  ASSERT_TRUE(rt->StartClient("", 7790, "Joiner"));
  EXPECT_EQ(S::Address(), "127.0.0.1");
  EXPECT_EQ(S::Port(), game);
}

}  // namespace
