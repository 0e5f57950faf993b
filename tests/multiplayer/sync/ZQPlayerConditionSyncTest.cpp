// Player condition on loopback: the host sends its own snapshot while it
// changes and every even second while it does not, relays a player's snapshot
// to the others and keeps every player's latest; bad snapshots go nowhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQPlayerConditionSync.h"
#include "player/PlayerCamera.h"

namespace {

using namespace net_rig;
using C = ZQPlayerConditionSync;
using sync_rig::TextsWith;

// Checks condition snapshots first as plain text, then through a host with two raw players.
// Snapshot builds the text both tests use: the given blood, eighteen 50s, six 1s and an empty last
// field, 26 in all; a smaller count cuts the end off and so makes a malformed one. The second test
// keeps one session throughout: the value stored for Ann is what the later bad input must leave
// alone, until the reset drops it.
std::string Snapshot(const std::string& blood, int fields = 26) {
  std::string s = blood;
  for (int i = 1; i < fields; ++i) s += i >= 19 && i < 25 ? ",1" : i == 25 ? "," : ",50";
  return s;
}

class Condition : public sync_rig::SessionTest {
 protected:
  void Join(RawPeer& p, uint16_t port, const char* name) {
    p.server = p.net.Connect("127.0.0.1", port, ZQMultiplayerState::ConnectionKey());
    ASSERT_TRUE(Pump([&] { return p.connected; }, {&p}));
    p.Send(ZQSessionFrames::BuildHello(net_rig::Hello(name)));
    ASSERT_TRUE(Pump([&] { return p.Got(ZQMessageType::Welcome); }, {&p}));
  }
};

TEST_F(Condition, SnapshotsParseByTheirFieldsAndLimbListsMarkMissingLimbs) {
  C::Snapshot s;
  EXPECT_FALSE(C::TryParse(Snapshot("80", 25), s)) << "25 fields";
  ASSERT_TRUE(C::TryParse(Snapshot("lots"), s)) << "a vital that is no number reads as 0";
  EXPECT_EQ(s.blood, 0);
  EXPECT_EQ(s.oxygen, 50);
  EXPECT_TRUE(s.breathing && s.alive);
  ASSERT_TRUE(C::TryParse(Snapshot(" 1e2 "), s));
  EXPECT_EQ(s.blood, 100);

  eng::GameObject* go = eng::GameObject::Create("Body");
  Body* body = go->AddComponent<Body>();
  Limb* a = eng::GameObject::Create("A")->AddComponent<Limb>();
  Limb* c = eng::GameObject::Create("C")->AddComponent<Limb>();
  a->broken = true;
  a->shrapnel = 5;
  c->pain = 12.3456f;
  // Empties every slot, so that only the two limbs placed below are there; slot 1 stays null
  // between them and must come out as a dash.
  body->limbs = {};
  body->limbs[0] = a;
  body->limbs[2] = c;
  const std::string list = C::BuildLimbList(*body);
  std::vector<std::string> entries;
  // What follows the last semicolon is an entry too, so the list yields one entry more than it has
  // semicolons.
  for (size_t start = 0;;) {
    size_t at = list.find(';', start);
    entries.push_back(list.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  ASSERT_EQ(entries.size(), static_cast<size_t>(Body::kLimbCount));
  // Counting from 0, broken is field 3 and shrapnel field 12. In the third entry pain is field 7,
  // with 12.3456 rounded to three decimals.
  EXPECT_EQ(entries[0], "100,100,0,1,0,0,0,0,0,0,0,0,5,0,0");
  EXPECT_EQ(entries[1], "-");
  EXPECT_EQ(entries[2], "100,100,0,0,0,0,0,12.346,0,0,0,0,0,0,0");
}

TEST_F(Condition, TheHostRelaysSnapshotsAndSendsItsOwnWhileItChanges) {
  sync_rig::MakeLayer(1, 1, 0);
  // The snapshots under player 1 describe this body: the disfigured flag set on it further down
  // has to show up in them.
  Body* body = BodyTemplate::CreateBody(0, {0, 0});
  eng::GameObject::Create("Player")->AddComponent<PlayerCamera>()->body = body;
  step(1);
  ASSERT_NE(C::instance, nullptr) << "the bootstrap attaches the module";
  const uint16_t port = FreePort();
  ASSERT_TRUE(rt->StartHost(port, "Host"));
  RawPeer a, b;
  Join(a, port, "Ann");  // player 2
  Join(b, port, "Bo");   // player 3

  // A player's snapshot reaches the other player once, under the sender's id.
  a.SendText("CSTATE|" + Snapshot("61.5"));
  ASSERT_TRUE(Pump([&] { return b.GotText("CSTATE|2|" + Snapshot("61.5")); }, {&a, &b}));
  C::Snapshot got;
  ASSERT_TRUE(C::TryGetRemote(2, got));
  EXPECT_FLOAT_EQ(got.blood, 61.5f);
  EXPECT_TRUE(TextsWith(a, "CSTATE|2|").empty());

  // The host's own body goes out under player 1; a change goes at the next check.
  ASSERT_TRUE(Pump([&] { return !TextsWith(b, "CSTATE|1|").empty(); }, {&a, &b}));
  body->disfigured = true;
  ASSERT_TRUE(Pump([&] { return C::TryGetRemote(1, got) && got.disfigured; }, {&a, &b}));
  ASSERT_TRUE(Pump([&] {
    // Bo may also hold snapshots from before the change, so they are tried in turn. The prefix is
    // 9 characters long, and the rest is the bare snapshot.
    for (const std::string& t : TextsWith(b, "CSTATE|1|"))
      if (C::TryParse(t.substr(9), got) && got.disfigured) return true;
    return false;
  }, {&a, &b}));

  // Bad snapshots and relays change nothing.
  b.frames.clear();
  a.SendText("CSTATE|" + Snapshot("10", 25));
  // A marker sent after the short snapshot: by the time its relay reaches Bo, a relay of the
  // snapshot should have come too.
  a.SendText("CHAT|ok");
  ASSERT_TRUE(Pump([&] { return b.GotText("CHAT|2|Ann|ok"); }, {&a, &b}));
  EXPECT_TRUE(TextsWith(b, "CSTATE|2|").empty());
  // True means that the text was claimed, not that it was stored; the checks below find nothing
  // under id 0 and Ann's blood still at 61.5.
  EXPECT_TRUE(C::HandleClientExtension("CSTATE|0|" + Snapshot("5")));
  EXPECT_TRUE(C::HandleClientExtension("CSTATE|x|" + Snapshot("5")));
  ASSERT_TRUE(C::TryGetRemote(2, got));
  EXPECT_FLOAT_EQ(got.blood, 61.5f);
  EXPECT_FALSE(C::TryGetRemote(0, got));

  C::ResetSession();
  EXPECT_FALSE(C::TryGetRemote(2, got));
}

}  // namespace
