// The Internet facade opening and joining shared rooms through the relay on
// loopback: the room and player names' rules and the texts the menus read.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/relay/ZQInternetP2P.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "relay/RelayServer.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;

// Fixture with a relay in this process on a free loopback port and the facade component taken from
// the session's own object. The relay advances when Pump polls it, so a test waits through Pump.
class Facade : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    S::SetDeviceNameProvider([] { return std::string("Pocket"); });
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    RelayConfig cfg;
    cfg.port = FreePort();
    relay = std::make_unique<RelayServer>(cfg);
    ASSERT_TRUE(relay->Start());
    // Both host names lead to the one relay started above, on the port it reports, so whichever is
    // dialled reaches it.
    S::SetRelayHosts("127.0.0.1", "127.0.0.1");
    S::SetRelayPorts({relay->Port()});
    ZQMultiplayerExtensions::Install();
    p2p = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQInternetP2P>();
    ASSERT_EQ(p2p, ZQInternetP2P::Instance);
  }
  void TearDown() override {
    // Left to the fixture's destructor, the relay would outlive the engine teardown on the next
    // line.
    relay.reset();
    test::EngineTest::TearDown();
  }
  bool Pump(const std::function<bool()>& done) {
    return RunFrames(engine(), [&] {
      // The relay shares the engine's real-time clock and is polled before the check, so done()
      // sees what this poll changed.
      relay->Poll(eng::Time::realtimeSinceStartup());
      return done();
    });
  }
  std::unique_ptr<RelayServer> relay;
  ZQInternetP2P* p2p = nullptr;
};

TEST_F(Facade, OpensAndJoinsSharedRoomsByTheirNames) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  // A blank room name becomes "ZQ Room", and an empty player name falls back to the device name
  // provider set in SetUp.
  ASSERT_TRUE(p2p->HostRoom("  ", ""));
  EXPECT_EQ(p2p->InviteCode(), "ZQ Room");
  EXPECT_EQ(S::PlayerName(), "Pocket");
  EXPECT_TRUE(p2p->IsInternetHosting());
  EXPECT_TRUE(p2p->IsBusy());  // still connecting
  EXPECT_EQ(p2p->Status(), "Internet room is opening through the ZQ relay.");
  ASSERT_TRUE(Pump([&] { return rt->clientWelcomed && !p2p->IsBusy(); })) << S::Status;
  EXPECT_TRUE(p2p->status.empty());  // from now on the session's own status shows
  EXPECT_EQ(p2p->Status(), S::DisplayStatus());
  ASSERT_TRUE(Pump([&] { return relay->Rooms().count("room:ZQ Room") == 1; }));

  rt->Shutdown();
  // The hosting session must end and its facade state be cleared first, as the same component now
  // joins as a guest.
  p2p->ClearInternetState();
  const std::string longName(50, 'r');
  ASSERT_TRUE(p2p->JoinByInviteCode(longName, "Bea"));
  EXPECT_FALSE(p2p->IsInternetHosting());
  // Fifty characters are cut to 40, and the relay's room key below carries the same 40.
  EXPECT_EQ(p2p->InviteCode(), std::string(40, 'r'));
  EXPECT_EQ(p2p->Status(), "Connecting to the Internet room through the ZQ relay.");
  ASSERT_TRUE(Pump([&] { return relay->Rooms().count("room:" + std::string(40, 'r')) == 1; }));
  EXPECT_EQ(S::PlayerName(), "Bea");
}

TEST_F(Facade, FailuresReachTheStatusAndStartNothing) {
  // Takes away the runtime component alone; the facade stays usable and has to notice that
  // Instance is null.
  eng::Engine::DestroyImmediate(ZQMultiplayerRuntime::Instance);
  ASSERT_EQ(ZQMultiplayerRuntime::Instance, nullptr);
  EXPECT_FALSE(p2p->JoinRoom("Cave", "Ann"));
  EXPECT_EQ(p2p->Status(), "Network runtime is unavailable.");
  // The runtime is still gone here, yet the endpoint message wins, so the empty address is checked
  // before the runtime.
  EXPECT_FALSE(p2p->Join("", 7790, "Ann"));
  EXPECT_EQ(p2p->Status(), "Network endpoint is unavailable.");
  EXPECT_FALSE(p2p->IsBusy());
  EXPECT_FALSE(p2p->IsInternetHosting());
}

}  // namespace
