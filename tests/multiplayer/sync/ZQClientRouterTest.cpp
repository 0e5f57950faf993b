// The client router as a player of a hosted session and as the authority a
// relay names: hostile texts from the server are dropped and the session goes
// on; the relay's own tags are parsed as the server sends them; the four send
// operations take their relayed forms.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/TextUtil.h"
#include "multiplayer/sync/SyncRig.h"

namespace {

using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;
using sync_rig::RawHost;

class ClientRouter : public sync_rig::SessionTest {
 protected:
  // Joins a raw peer posing as the relay and is welcomed as player 5.
  void JoinRawRelay(RawHost& relay) {
    S::SetRelayHosts("127.0.0.1", "127.0.0.1");
    S::SetRelayPorts({relay.net.LocalPort()});
    ASSERT_TRUE(rt->StartDedicatedInternetRoomClient("Cave", "Ann")) << S::LastError;
    ASSERT_TRUE(Pump([&] { return relay.connected && !relay.frames.empty(); }, {&relay}));
    relay.Send(ZQSessionFrames::BuildWelcome(5, 1234, 1, "SampleScene"));
    ASSERT_TRUE(Pump([&] { return S::LocalPlayerId == 5; }, {&relay}));
  }
  bool InLog(const std::string& line) {
    return std::find(X::ChatLines().begin(), X::ChatLines().end(), line) != X::ChatLines().end();
  }
  size_t Count(const RawHost& p, const std::string& text) {
    auto t = p.Texts();
    return static_cast<size_t>(std::count(t.begin(), t.end(), text));
  }
};

TEST_F(ClientRouter, HostileTextsFromTheHostAreDroppedAndTheSessionGoesOn) {
  RawHost host;
  JoinRawHost(host);
  const std::string status = S::Status;
  const size_t linesBefore = X::ChatLines().size();
  const char* hostile[] = {
      "",                        // no fields
      "|",                       // an empty tag
      "ACTION",                  // too few fields
      "ACTION|x|KILL",           // a target that is no number
      "ACTION|3|KILL",           // another player's order
      "ACTION|99999999999|GIVE|knife|5",  // a target outside 32 bits
      "PDEAD|x|1",               // an id that is no number
      "PDEAD|4",                 // too few fields
      "ADM|x|1",
      "ADM|2",
      "SYS",
      "CHAT|1|Bob",              // no text field
      "SPEECH|1",
      "TEALMARKFX|1|x|y",
      "BDP|dummy|1|2|3",         // four fields of five
      "BSET|1|2",
      "BSET|1|2|70000",          // a block outside 16 bits
      "BSP|key|nan?|1|0",
      "DAUTH|abc",
      "DAUTH|7",                 // a hosted session has no relay authority
      "DAUTH|",
      "DSREQ|1|CMD|%2Fadmin%20%232",  // only a relay's authority serves requests
      "DSREQ||CHAT|x",
      "DSJOIN|3|Mallory",
      "DSLEFT|1|Host",
      "DCMD|%2Fadmin%20%232",    // the server bridge takes it only from a relay
      "DCHAT|Server|forged",
      "%E0%A4|%",                // broken escapes
      "ZZZ|1|2|3",
  };
  for (const char* text : hostile) host.SendText(text);
  host.SendText(std::string(4000, 'A'));
  host.SendText("SYS|still%20here");
  ASSERT_TRUE(Pump([&] { return InLog("[SYSTEM] still here"); }, {&host}));
  // Nothing of the hostile texts took effect.
  EXPECT_EQ(X::ChatLines().size(), linesBefore + 1);
  EXPECT_TRUE(X::admins.empty());
  EXPECT_TRUE(X::deadPlayers.empty());
  EXPECT_EQ(rt->DedicatedAuthorityId(), -1);
  EXPECT_FALSE(rt->IsSimulationAuthority());
  EXPECT_EQ(S::Status, status);
  EXPECT_TRUE(rt->IsRunning());
  EXPECT_EQ(S::LocalPlayerId, 2);
  // None of them made the client answer for the server either.
  for (const std::string& t : host.Texts()) {
    EXPECT_FALSE(eng::StartsWith(t, "SYS|")) << t;
    EXPECT_FALSE(eng::StartsWith(t, "ADM|")) << t;
    EXPECT_FALSE(eng::StartsWith(t, "DHOST")) << t;
  }
}

TEST_F(ClientRouter, TheRelaysAuthorityServesWrappedRequestsAndSendsWrapped) {
  RawHost relay;
  JoinRawRelay(relay);
  EXPECT_FALSE(rt->IsSimulationAuthority());
  // Ids of 0 or below name no one; the own id makes this player the authority once.
  relay.SendText("DAUTH|0");
  relay.SendText("DAUTH|-3");
  relay.SendText("DSREQ|7|CMD|%2Fkill%20%237");  // not yet the authority: inert
  relay.SendText("SYS|mark");
  ASSERT_TRUE(Pump([&] { return InLog("[SYSTEM] mark"); }, {&relay}));
  EXPECT_EQ(rt->DedicatedAuthorityId(), -1);
  relay.SendText("DAUTH|5");
  ASSERT_TRUE(Pump([&] { return rt->IsSimulationAuthority(); }, {&relay}));
  EXPECT_EQ(S::Status, "Plaza simulation authority assigned.");
  S::Status = "else";
  relay.SendText("DAUTH|5");
  relay.SendText("SYS|mark2");
  ASSERT_TRUE(Pump([&] { return InLog("[SYSTEM] mark2"); }, {&relay}));
  EXPECT_EQ(S::Status, "else");

  // The roster names the others; a join is announced through the relay.
  relay.SendText("DSROSTER|7|Zed");
  relay.SendText("DSJOIN|8|" + X::E("Kay Dee"));
  ASSERT_TRUE(Pump([&] { return relay.GotText("DHOSTBCAST|SYS|" + X::E("Kay Dee joined the game.")); }, {&relay}));
  EXPECT_EQ(rt->GetPlayerNamePublic(7), "Zed");
  EXPECT_TRUE(relay.GotText("DHOSTTO|8|ADM|1|1"));
  EXPECT_TRUE(relay.GotText("DHOSTBCAST|PNAME|8|Kay%20Dee"));
  EXPECT_TRUE(relay.GotText("DHOSTBCAST|SKINREQ"));

  // A wrapped request keeps the separators of its inner payload; malformed wrappers are dropped.
  relay.SendText("DSREQ||CHAT|x");
  relay.SendText("DSREQ|abc|CHAT|x");
  relay.SendText("DSREQ|7|CHAT|a%7Cb|extra");
  ASSERT_TRUE(Pump([&] { return relay.GotText("DHOSTBCAST|CHAT|7|Zed|a%7Cb"); }, {&relay}));
  EXPECT_TRUE(InLog("Zed: a|b"));
  EXPECT_FALSE(InLog("Zed: x"));

  // A player's command runs with that player's rights: a forged admin command is refused.
  relay.SendText("DSREQ|7|CMD|" + X::E("/kill #8"));
  relay.SendText("DSREQ|7|ADM|7|1");
  ASSERT_TRUE(Pump([&] { return relay.GotText("DHOSTTO|7|SYS|" + X::E("This command requires admin permission.")); },
                   {&relay}));
  EXPECT_FALSE(X::admins.count(7));
  for (const std::string& t : relay.Texts()) EXPECT_FALSE(eng::StartsWith(t, "DHOSTTO|8|ACTION")) << t;

  // The relay's own trusted command runs with full rights.
  relay.SendText("DCMD|" + X::E("/kill #8"));
  ASSERT_TRUE(Pump([&] { return relay.GotText("DHOSTTO|8|ACTION|8|KILL||1"); }, {&relay}));

  // The other send operations' relayed forms.
  rt->BroadcastExtensionFromHostExcept("ENV|x", 3);
  rt->SendExtensionToPlayer(0, "NOONE");
  rt->SendExtensionToPlayer(5, "SELF");
  ASSERT_TRUE(Pump([&] { return relay.GotText("DHOSTBCASTEX|3|ENV|x") && relay.GotText("DHOSTTO|5|SELF"); }, {&relay}));
  for (const std::string& t : relay.Texts()) EXPECT_EQ(t.find("NOONE"), std::string::npos) << t;

  // A leave is announced once, however often the relay reports it.
  relay.SendText("DSLEFT|8|" + X::E("Kay Dee"));
  relay.SendText("DSLEFT|8|" + X::E("Kay Dee"));
  relay.SendText("SYS|mark3");
  ASSERT_TRUE(Pump([&] { return InLog("[SYSTEM] mark3"); }, {&relay}));
  EXPECT_EQ(Count(relay, "DHOSTBCAST|SYS|" + X::E("Kay Dee left the game.")), 1u);

  // Another authority takes over: this player serves nothing from now on.
  relay.SendText("DAUTH|7");
  relay.SendText("DSREQ|7|CHAT|late");
  relay.SendText("SYS|mark4");
  ASSERT_TRUE(Pump([&] { return InLog("[SYSTEM] mark4"); }, {&relay}));
  EXPECT_FALSE(rt->IsSimulationAuthority());
  EXPECT_FALSE(InLog("Zed: late"));
  rt->BroadcastExtensionFromHost("SYS|nobody");
  Settle({&relay});
  for (const std::string& t : relay.Texts()) EXPECT_EQ(t.find("nobody"), std::string::npos) << t;
}

}  // namespace
