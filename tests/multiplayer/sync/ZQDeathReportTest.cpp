// The death report: a client's death sends one "DEATHREPORT" toward the server
// with the cause, the status report and the direct cause, each as Base64;
// sending it empties the damage ledger, so dying again reports what came since.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body/ZQDirectDeathCauseTracker.h"
#include "engine/core/TextUtil.h"
#include "items/ItemsFixture.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQDeathReportBridge.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

namespace {

using namespace net_rig;
using D = ZQDeathReportBridge;
using sync_rig::RawHost;
using sync_rig::TextsWith;

// Runs the runtime as a client against a raw host on loopback, kills the local body twice and
// reads what the host receives. A report is split at "|" first and its fields are decoded
// afterwards, so text inside a field cannot shift the others. The damage ledger is shared between
// the recording calls and the report, and the test refills it between the two deaths. The clock
// and number forms are checked apart, without a session.
std::string Un64(const std::string& s) {
  std::string out;
  EXPECT_TRUE(eng::Base64Decode(s, out)) << s;
  return out;
}

// Empty lines are kept, so an index stays the line's place in the report. The result has at least
// one element even for empty input, and a closing line break adds an empty last line.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  for (size_t start = 0;;) {
    size_t at = s.find('\n', start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

class DeathReport : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    itemstest::ItemsTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    ZQMultiplayerExtensions::Install();
    rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
    step(2);
  }
  void TearDown() override {
    // The runtime goes down before the engine fixture under it; rt is still null if setup stopped
    // before assigning it.
    if (rt) rt->Shutdown();
    itemstest::ItemsTest::TearDown();
  }
  // The raw peers are polled in the same callback as the condition, before it, so it sees the
  // frames of that poll.
  bool Pump(const std::function<bool()>& done, std::vector<RawPeer*> peers) {
    return RunFrames(engine(), [&] {
      for (RawPeer* p : peers) p->net.PollEvents();
      return done();
    });
  }
  ZQMultiplayerRuntime* rt = nullptr;
};

TEST(DeathReportText, ClockDropsWholeDays) {
  // 25 h 3 min is 90180 s; without the 86400 s of a day 3780 s remain, which is 01:03:00. Below,
  // 59.9 is cut to 59, not rounded up to a minute.
  EXPECT_EQ(D::Clock(25 * 3600 + 3 * 60), "01:03:00");
  EXPECT_EQ(D::Clock(59.9), "00:00:59");
  EXPECT_EQ(D::F(36.56f), "36.6");
}

TEST_F(DeathReport, EachDeathSendsOneReportWithTheLedgerSinceTheLast) {
  RawHost host;
  ASSERT_TRUE(rt->StartClient("127.0.0.1", host.net.LocalPort(), "Client"));
  ASSERT_TRUE(Pump([&] { return host.connected && !host.frames.empty(); }, {&host}));
  // The welcome makes this client player 2 and names the scene it is already in.
  host.Send(ZQSessionFrames::BuildWelcome(2, 1234, 1, engine().activeScene()->name()));
  ASSERT_TRUE(Pump([&] { return ZQMultiplayerState::LocalPlayerId == 2 && rt->HasLocalBody(); }, {&host}));

  // The entry must be in the ledger before brain health reaches 0, since the report is built from
  // it.
  ZQDirectDeathCauseTracker::Record(body, "Fall", "Fall | ledge", 40, "dropped 9 m — über");
  body->bloodVolume = 41.26f;
  body->brainHealth = 0;
  ASSERT_TRUE(Pump([&] { return !TextsWith(host, "DEATHREPORT|").empty(); }, {&host}));
  std::vector<std::string> f = ZQMultiplayerExtensions::Split(TextsWith(host, "DEATHREPORT|")[0]);
  // The tag at index 0 and five Base64 fields.
  ASSERT_EQ(f.size(), 6u);
  EXPECT_FALSE(Un64(f[1]).empty()) << "the cause of death";
  const std::vector<std::string> report = Lines(Un64(f[2]));
  ASSERT_GE(report.size(), 12u);
  EXPECT_TRUE(eng::StartsWith(report[0], "Status Report #"));
  EXPECT_TRUE(eng::StartsWith(report[1], "Depth: "));
  EXPECT_TRUE(eng::StartsWith(report[2], "Run Time: "));
  EXPECT_EQ(report[3], "Blood: 41.3%");
  EXPECT_EQ(report[5], "Brain Health: 0.0%");
  EXPECT_EQ(report.back(), "In Water: No");
  EXPECT_EQ(Un64(f[3]), "Fall | ledge") << "a \"|\" travels inside the Base64";
  EXPECT_EQ(Un64(f[4]), "Fall");
  EXPECT_NE(Un64(f[5]).find("über"), std::string::npos) << "the details arrive whole: " << Un64(f[5]);
  EXPECT_EQ(ZQDirectDeathCauseTracker::EntriesOf(body), nullptr) << "sending empties the ledger";

  // Revived and dead again: a second report with the ledger since the first.
  body->brainHealth = 100;
  // The runtime must see the body alive for a while; going from 100 back to 0 without a frame
  // between would show it no second death.
  ASSERT_TRUE(Pump([&] { return !rt->LocalPlayerDead(); }, {&host}));
  ZQDirectDeathCauseTracker::Record(body, "Explosion", "Explosion", 90, "blast at 1,2");
  body->brainHealth = 0;
  // The host's frames are not cleared, so the first report still counts and the new one is at
  // index 1.
  ASSERT_TRUE(Pump([&] { return TextsWith(host, "DEATHREPORT|").size() == 2; }, {&host}));
  f = ZQMultiplayerExtensions::Split(TextsWith(host, "DEATHREPORT|")[1]);
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(Un64(f[3]), "Explosion");
  EXPECT_NE(Un64(f[5]).find("blast at 1,2"), std::string::npos) << Un64(f[5]);
}

}  // namespace
