// The population probe against the relay on loopback: the plaza's count
// reaches the main menu's plaza button, a dead server leaves the counts and
// the menu alone, and answers that are not room lists (or list too many rooms)
// change nothing.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Time.h"
#include "engine/ui/UiText.h"
#include "multiplayer/online/ZQExplorationPopulationProbe.h"
#include "multiplayer/online/ZQMainMenuMultiplayerStack.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQSessionWire.h"
#include "port/frontend/MenuFixture.h"
#include "relay/RelayServer.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using Probe = ZQExplorationPopulationProbe;

std::vector<uint8_t> Answer(int32_t rooms, bool counts, int32_t plaza = 0, int32_t exploration = 0) {
  ZQByteWriter w;
  w.WriteByte(11);
  w.WriteInt32(9000);
  w.WriteInt32(rooms);
  for (int32_t i = 0; i < rooms; ++i) {
    w.WriteSafeString("Room", 64);
    w.WriteInt32(1);
    w.WriteSafeString("SampleScene", 64);
  }
  if (counts) {
    w.WriteInt32(plaza);
    w.WriteInt32(exploration);
  }
  return w.Take();
}

TEST(PopulationProbeAnswers, OnlyARoomListOfThisProtocolChangesTheCounts) {
  Probe::DisplayPlazaPlayerCount = Probe::DisplayPlayerCount = 0;
  EXPECT_TRUE(Probe::ReadAnswer(Answer(2, true, 5, 3)));
  EXPECT_EQ(Probe::DisplayPlazaPlayerCount, 5);
  EXPECT_EQ(Probe::DisplayPlayerCount, 3);
  // No counts after the list: the counts stay as they were.
  EXPECT_TRUE(Probe::ReadAnswer(Answer(1, false)));
  EXPECT_EQ(Probe::DisplayPlazaPlayerCount, 5);
  // Negative counts show as 0.
  EXPECT_TRUE(Probe::ReadAnswer(Answer(0, true, -4, -1)));
  EXPECT_EQ(Probe::DisplayPlazaPlayerCount, 0);
  Probe::DisplayPlazaPlayerCount = 7;
  auto other = Answer(0, true, 9, 9);
  other[1] = 0x29;  // another protocol
  const std::vector<std::vector<uint8_t>> refused = {
      Answer(300, true, 9, 9), other, {11, 0x28, 0x23}, {}, Answer(-1, true, 9, 9)};
  for (const auto& a : refused) EXPECT_FALSE(Probe::ReadAnswer(a));
  EXPECT_EQ(Probe::DisplayPlazaPlayerCount, 7);
}

class PopulationProbe : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    RelayConfig cfg;
    cfg.port = FreePort();
    relay = std::make_unique<RelayServer>(cfg);
    ASSERT_TRUE(relay->Start());
    S::SetRelayHosts("127.0.0.1", "127.0.0.1");
    S::SetRelayPorts({relay->Port()});
  }
  bool Pump(const std::function<bool()>& done, int ms = 10000) {
    return RunFrames(engine(), [&] {
      if (relay) relay->Poll(eng::Time::realtimeSinceStartup());
      for (RawPeer* p : peers) p->net.PollEvents();
      return done();
    }, ms);
  }
  void EnterPlaza(RawPeer& p, const std::string& name) {
    peers.push_back(&p);
    p.server = p.net.Connect("127.0.0.1", relay->Port(), S::ConnectionKey());
    ASSERT_TRUE(Pump([&] { return p.connected; }));
    p.Send(ZQSessionFrames::BuildHello(Hello(name, 2)));
    ASSERT_TRUE(Pump([&] { return p.Got(ZQMessageType::Welcome); }));
  }
  std::unique_ptr<RelayServer> relay;
  std::vector<RawPeer*> peers;
};

TEST_F(PopulationProbe, ThePlazasCountReachesTheMenusButton) {
  ZQMultiplayerBootstrap::RegisterInstallers();
  Boot();
  PassWarning();
  ASSERT_TRUE(Probe::instance) << "installed after the first scene";
  // The players enter once the menu runs: a relay left unserved through a slow boot would drop
  // them (their last reliable sends look unanswered), and the count would never reach 2.
  RawPeer a, b;
  EnterPlaza(a, "A");
  EnterPlaza(b, "B");
  auto* stack = ZQMultiplayerRuntime::Instance->gameObject()->GetComponent<ZQMainMenuMultiplayerStack>();
  // The next refresh is due at once (not 5 s of frames later: a sanitizer build runs few a second).
  if (!Probe::instance->awaiting) Probe::instance->nextRefresh = 0;
  ASSERT_TRUE(Pump([&] { return Probe::DisplayPlazaPlayerCount == 2; }, 60000));
  ASSERT_TRUE(Pump([&] { return stack->plazaLabel && stack->plazaLabel->text() == "PLAZA (2)"; }));
}

TEST_F(PopulationProbe, ADeadServerLeavesTheCountsAndTheMenuAlone) {
  relay.reset();  // nothing answers on that port now
  Probe::DisplayPlazaPlayerCount = 4;
  ZQMultiplayerBootstrap::RegisterInstallers();
  Boot();
  PassWarning();
  ASSERT_TRUE(Probe::instance);
  ASSERT_TRUE(Pump([&] { return Probe::instance->awaiting; }));
  // The wait ends (by the refusal or at its deadline) without holding up a frame, and the
  // probe asks again later; the count keeps its last value.
  const auto start = std::chrono::steady_clock::now();
  auto last = start;
  std::chrono::steady_clock::duration longest{};
  auto frame = [&] {
    auto now = std::chrono::steady_clock::now();
    longest = std::max(longest, now - last);
    last = now;
  };
  ASSERT_TRUE(Pump([&] {
    frame();
    return !Probe::instance->awaiting;
  }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
  ASSERT_TRUE(Pump([&] {
    frame();
    return Probe::instance->awaiting;
  }));
  EXPECT_LT(longest, std::chrono::milliseconds(1500)) << "no frame waited for the network";
  EXPECT_EQ(Probe::DisplayPlazaPlayerCount, 4);
}

}  // namespace
