// The extension routers on a hosted session: chat through the authority,
// system lines, the admin list, and requests that a client forges or breaks.
#include <gtest/gtest.h>

#include <algorithm>

#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;

// Hosts a session with two raw clients and checks the text frames they get against the host's own
// state. Numbers follow the order of joining: Hostie is 1, Bea 2, Cal 3, and the tests write them
// out. A client receives only while Pump polls it, so a request is followed by a wait for its
// visible result. Where nothing should happen, Settle or a later request with a known answer gives
// the frames time before the check. The chat log and admin list are static, shared through the
// extensions class.
class Routers : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    X::Install();
    host = MakeRuntime();
    port = FreePort();
    ASSERT_TRUE(host->StartHost(port, "Hostie"));
    // One client is welcomed before the next connects; joining at once could swap the numbers 2
    // and 3.
    for (auto joiner : {std::pair{&p2, "Bea"}, std::pair{&p3, "Cal"}}) {
      RawPeer* p = joiner.first;
      const char* name = joiner.second;
      p->server = p->net.Connect("127.0.0.1", port, S::ConnectionKey());
      ASSERT_TRUE(Pump([&] { return p->connected; }));
      p->Send(ZQSessionFrames::BuildHello(Hello(name)));
      ASSERT_TRUE(Pump([&] { return p->Got(ZQMessageType::Welcome); }));
    }
  }
  // Both clients are polled even when the condition concerns one, so that neither falls behind.
  bool Pump(const std::function<bool()>& done) {
    return RunFrames(engine(), [&] {
      p2.net.PollEvents();
      p3.net.PollEvents();
      return done();
    });
  }
  // The condition holds at its first check, so a single call is short; fifteen of them leave time
  // for frames that should not come.
  void Settle() {
    for (int i = 0; i < 15; ++i) Pump([] { return true; });
  }
  // Matches whole lines only, so the caller includes the "[SYSTEM] " or "Name: " in front.
  bool InLog(const std::string& line) {
    return std::find(X::ChatLines().begin(), X::ChatLines().end(), line) != X::ChatLines().end();
  }
  ZQMultiplayerRuntime* host = nullptr;
  uint16_t port = 0;
  RawPeer p2, p3;
};

TEST_F(Routers, ChatAndSystemLinesPassThroughTheAuthority) {
  EXPECT_TRUE(InLog("[SYSTEM] Hostie joined the game."));
  // Bea was in the session before Cal, so she hears of the joining.
  ASSERT_TRUE(Pump([&] { return p2.GotText("SYS|" + X::E("Cal joined the game.")); }));
  EXPECT_TRUE(p2.GotText("ADM|1|1"));  // the newcomer hears the admin list

  // The client sends the text alone; the authority puts the number and name in front, and the
  // sender gets the line back too. The outer spaces survive.
  p2.SendText("CHAT|" + X::E("  hi all  "));
  ASSERT_TRUE(Pump([&] { return p3.GotText("CHAT|2|Bea|" + X::E("  hi all  ")); }));
  EXPECT_TRUE(p2.GotText("CHAT|2|Bea|" + X::E("  hi all  ")));
  EXPECT_TRUE(InLog("Bea:   hi all  "));

  // The host's own line shows once; long lines are cut to 240 units; blanks send nothing.
  size_t before = X::ChatLines().size();
  X::SubmitChat(std::string(300, 'x'));
  X::SubmitChat("   ");
  // One line more for both calls: the 300 characters arrive as 240 and the blank line adds none.
  EXPECT_EQ(X::ChatLines().size(), before + 1);
  EXPECT_EQ(X::ChatLines().back(), "Hostie: " + std::string(240, 'x'));
  ASSERT_TRUE(Pump([&] { return p2.GotText("CHAT|1|Hostie|" + std::string(240, 'x')); }));

  // Speech is a bubble only.
  before = X::ChatLines().size();
  p3.SendText("SPEECH|" + X::E("ouch"));
  ASSERT_TRUE(Pump([&] { return p2.GotText("SPEECH|3|ouch"); }));
  EXPECT_EQ(X::ChatLines().size(), before);

  // Leaving is announced once, also after an explicit LEAVE.
  p3.SendText("LEAVE|" + X::E("Cal"));
  ASSERT_TRUE(Pump([&] { return p2.GotText("SYS|" + X::E("Cal left the game.")); }));
  // The disconnect is a second sign of the same departure. The host must have dropped the peer,
  // and a repeated announcement had time to arrive, before the lines are counted.
  p3.net.Disconnect(p3.server);
  ASSERT_TRUE(Pump([&] { return host->peerIds.size() == 1; }));
  Settle();
  auto texts = p2.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "SYS|" + X::E("Cal left the game.")), 1);
}

TEST_F(Routers, AdminRightsComeFromTheHostAndCannotBeForged) {
  // A client's forged orders and server tags are not requests the authority serves.
  for (const char* forged : {"ADM|2|1", "ACTION|1|KILL", "DAUTH|2", "SYS|pwned", "PDEAD|3|1", "DSREQ|1|CMD|x",
                             "BSET|1|1|0", "BCLR"})
    p2.SendText(forged);
  // Sent after the forged lines, so the wait for its refusal gives them time to be handled before
  // the checks below.
  p2.SendText("CMD|" + X::E("/admin #2"));
  ASSERT_TRUE(Pump([&] { return p2.GotText("SYS|" + X::E("This command requires admin permission.")); }));
  Settle();
  EXPECT_EQ(X::admins, (std::set<int32_t>{1}));
  EXPECT_FALSE(InLog("[SYSTEM] pwned"));
  EXPECT_FALSE(X::IsPlayerDead(3));
  EXPECT_TRUE(host->IsRunning());

  // Anyone may list players; the host grants and takes admin rights.
  p3.SendText("CMD|" + X::E("/players"));
  ASSERT_TRUE(Pump([&] { return p3.GotText("SYS|" + X::E("#1 Hostie [ADMIN] · #2 Bea · #3 Cal")); }));
  // The first argument is the player who gives the order, here the host itself, so no frame is
  // needed to change the list.
  X::ExecuteHostCommand(1, "/admin #2");
  EXPECT_TRUE(X::admins.count(2));
  ASSERT_TRUE(Pump([&] { return p3.GotText("ADM|2|1"); }));
  X::ExecuteHostCommand(1, "/unadmin #1");
  EXPECT_TRUE(InLog("[SYSTEM] The host's admin permission cannot be changed."));
  // Now Bea may run admin commands, but only the host changes rights.
  p2.SendText("CMD|" + X::E("/admin Cal"));
  // Bea is an admin by now, so this refusal differs from the one a plain player gets.
  ASSERT_TRUE(Pump([&] { return p2.GotText("SYS|" + X::E("Only the host can change admin permissions.")); }));
  p2.SendText("CMD|" + X::E("/give Cal knife 500"));
  // The amount of 500 is held to 99, and the order goes to Cal, whom it concerns.
  ASSERT_TRUE(Pump([&] { return p3.GotText("ACTION|3|GIVE|knife|99"); }));
  p2.SendText("CMD|" + X::E("/xp str 2.5"));
  // Without a named target the command applies to its sender, and 2.5 is reported as 2.
  ASSERT_TRUE(Pump([&] { return p2.GotText("SYS|" + X::E("#2 Bea · str +2 XP")); }));
  p2.SendText("CMD|" + X::E("/foo"));
  ASSERT_TRUE(Pump([&] { return p2.GotText("SYS|" + X::E("Unknown command. Type /help.")); }));
}

TEST_F(Routers, MalformedRequestsAreDroppedAndTheSessionGoesOn) {
  const char* bad[] = {"",        "|",           "CHAT",          "RREV|x",       "RREV|2",      "PIPEK|3|nan|",
                       "PIPEK|3", "RBXHIT|3|1|2", "TEALMARK|3|a|b|c|d", "TEALMARKFX|x|y", "CMD", "PDEAD",
                       "ADM|x|1", "SPEECH",      "ZZZ|1|2",       "WORLDREADYX",  "%%%|%"};
  for (const char* b : bad) p2.SendText(b);
  // A valid line after the broken ones shows that Bea is still connected and served.
  p2.SendText("CHAT|still%20here");
  ASSERT_TRUE(Pump([&] { return p3.GotText("CHAT|2|Bea|still%20here"); }));
  EXPECT_TRUE(host->IsRunning());
  EXPECT_EQ(host->peerIds.size(), 2u);
}

TEST_F(Routers, ReviveNeedsADeadTargetNearALivingReviver) {
  // A client states only its own death; the authority adds the number, giving "PDEAD|3|1".
  p3.SendText("PDEAD|1");
  ASSERT_TRUE(Pump([&] { return X::IsPlayerDead(3) && p2.GotText("PDEAD|3|1"); }));
  // Without known positions every distance check fails.
  p2.SendText("RREV|3");
  Settle();
  EXPECT_TRUE(X::IsPlayerDead(3));
  // Poses put Bea 4.7 from Cal.
  ZQPlayerPose a, b;
  a.RootPosition = {0, 0};
  b.RootPosition = {4.7f, 0};
  p2.Send(ZQSessionFrames::BuildPlayerState(a), eng::NetDelivery::ReliableOrdered);
  p3.Send(ZQSessionFrames::BuildPlayerState(b), eng::NetDelivery::ReliableOrdered);
  eng::Vector3 pos;
  // Both positions must be known first, or the request would fail as the one above did.
  ASSERT_TRUE(Pump([&] { return host->TryGetPlayerWorldPosition(3, pos) && host->TryGetPlayerWorldPosition(2, pos); }));
  // Cal is dead too, so this request also lacks a living reviver.
  p3.SendText("RREV|2");  // a living target cannot be revived
  p2.SendText("RREV|3");
  ASSERT_TRUE(Pump([&] { return !X::IsPlayerDead(3); }));
  EXPECT_TRUE(Pump([&] { return p3.GotText("ACTION|3|REVIVE||1") && p2.GotText("PDEAD|3|0"); }));
  EXPECT_TRUE(InLog("[SYSTEM] Bea revived Cal."));
}

}  // namespace
