// The server bridge in a relay session on loopback: external chat lines and
// trusted server commands are taken, short or foreign payloads go on through
// the router, and a hosted session's host cannot pass either off as the server.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "multiplayer/online/ZQServerBridgeClient.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "relay/RelayServer.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;
using Bridge = ZQServerBridgeClient;

class ServerBridge : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    RelayConfig cfg;
    cfg.port = FreePort();
    relay = std::make_unique<RelayServer>(cfg);
    ASSERT_TRUE(relay->Start());
    S::SetRelayHosts("127.0.0.1", "127.0.0.1");
    S::SetRelayPorts({relay->Port()});
    X::Install();
    rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
  }
  void TearDown() override {
    relay.reset();
    test::EngineTest::TearDown();
  }
  bool Pump(const std::function<bool()>& done) {
    return RunFrames(engine(), [&] {
      relay->Poll(eng::Time::realtimeSinceStartup());
      return done();
    });
  }
  std::unique_ptr<RelayServer> relay;
  ZQMultiplayerRuntime* rt = nullptr;
};

TEST_F(ServerBridge, TakesTheRelaysChatLinesAndCommands) {
  ASSERT_TRUE(rt->StartDedicatedInternetRoomClient("Cave", "Ann"));
  ASSERT_TRUE(Pump([&] { return rt->IsSimulationAuthority(); })) << S::Status;
  EXPECT_TRUE(Bridge::HandleClientExtension("DCHAT|" + X::E("Mo|Ra") + "|" + X::E("  hello  ")));
  EXPECT_EQ(X::ChatLines().back(), "[Discord] Mo|Ra: hello");
  // A trusted command loses its slashes and runs as the authority's own.
  const size_t lines = X::ChatLines().size();
  EXPECT_TRUE(Bridge::HandleClientExtension("DCMD|" + X::E("//help")));
  ASSERT_TRUE(Pump([&] { return X::ChatLines().size() > lines; }));
  EXPECT_TRUE(Bridge::HandleClientExtension("DCMD|" + X::E(" / // ")));  // consumed, runs nothing
  struct Case {
    const char* payload;
  } notTaken[] = {{"DCHAT|OnlyName"}, {"DCMD"}, {"EXPMETA"}, {"CHAT|3|Bob|hi"}, {""}};
  for (const Case& c : notTaken) EXPECT_FALSE(Bridge::HandleClientExtension(c.payload)) << c.payload;
}

TEST_F(ServerBridge, AHostedSessionCannotSpeakForTheServer) {
  // A client of a player's host: whatever the host sends stays with the router.
  ASSERT_TRUE(rt->StartClient("127.0.0.1", relay->Port(), "Ann"));
  EXPECT_FALSE(Bridge::HandleClientExtension("DCHAT|Mod|" + X::E("fake notice")));
  EXPECT_FALSE(Bridge::HandleClientExtension("DCMD|" + X::E("kill #2")));
  for (const std::string& l : X::ChatLines()) EXPECT_EQ(l.find("fake notice"), std::string::npos);
}

}  // namespace
