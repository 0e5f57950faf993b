// Floor items across peers: the authority grants each loose item to the first
// player that picks it up, so a table of pick-ups, grabs and throws by two
// players and the host leaves every peer seeing each item exactly once, also
// when two players grab the same item in the same frame.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "items/ItemsFixture.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQFullStateSyncV106.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQMultiplayerItemActionSync.h"

namespace {

using namespace net_rig;
using Sync = ZQMultiplayerItemActionSync;
using F = ZQFullStateSyncV106;
using sync_rig::RawHost;
using sync_rig::TextsWith;

// Plays the claim protocol from both ends. In the first test the game hosts and two raw peers act
// by sending texts, each with a View that keeps its books from the texts it receives; in the
// second the game joins a raw host whose answers the test sends by hand. The table's rows share
// one session, so each builds on who holds what after the rows before it, and after each one the
// host and both views must count four rocks again.
std::string B64(const std::string& s) { return eng::Base64Encode(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

// What a raw player sees of the rocks, kept the way a game keeps it: its floor
// copies (gone on "WEREM"), the ones it was granted, and the proxies the
// authority relayed of other players' rocks.
struct View {
  int32_t me = 0;
  std::set<std::string> floor, own, asked, proxies;
  // Index of the first text not read yet, so that a second Read does not apply old texts again;
  // the peer's list of texts may only grow between reads.
  size_t seen = 0;
  void Read(const RawPeer& p) {
    std::vector<std::string> texts = p.Texts();
    for (; seen < texts.size(); ++seen) {
      const std::string& t = texts[seen];
      // The prefix is 11 characters long, which leaves the stable key. Erasing a key that the
      // player's own grab already took out does nothing.
      if (eng::StartsWith(t, "WEREM|v106:")) floor.erase(t.substr(11));
      // Both tags are 9 characters long and differ at index 6, O for granted and N for refused. An
      // answer counts only while its id is in asked, so a repeated one adds nothing, and a refused
      // rock is in no set until its holder's proxy arrives.
      for (const char* tag : {"ICLAIMOK|", "ICLAIMNO|"})
        if (eng::StartsWith(t, tag) && asked.erase(t.substr(9)) && tag[6] == 'O') own.insert(t.substr(9));
      std::vector<std::string> f = ZQMultiplayerExtensions::Split(t);
      // Field 3 is the item's id, as in IACTR|2|IPICK|2-00000001. A later drop or throw of the
      // same item inserts the same id again and leaves the count as it was.
      if (f.size() > 3 && f[0] == "IACTR" && f[1] != std::to_string(me)) proxies.insert(f[3]);
    }
  }
  // A rock still being asked for is in none of these sets, so the sum is one short until the claim
  // is settled; a rock seen both on the floor and as a proxy counts twice.
  size_t Count() const { return floor.size() + own.size() + proxies.size(); }
};

class ItemClaims : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    itemstest::ItemsTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    ZQMultiplayerExtensions::Install();
    rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
    step(2);
  }
  void TearDown() override {
    if (rt) rt->Shutdown();
    itemstest::ItemsTest::TearDown();
  }
  bool Pump(const std::function<bool()>& done, std::vector<RawPeer*> peers) {
    return RunFrames(engine(), [&] {
      for (RawPeer* p : peers) p->net.PollEvents();
      return done();
    });
  }
  // The condition holds at its first check, so the number of turns sets the wait. That suits
  // checks that nothing more happens, for which there is no message to wait for.
  void Settle(std::vector<RawPeer*> peers, int frames = 10) {
    for (int i = 0; i < frames; ++i) Pump([] { return true; }, peers);
  }
  void Join(RawPeer& p, uint16_t port, const char* name) {
    p.server = p.net.Connect("127.0.0.1", port, ZQMultiplayerState::ConnectionKey());
    ASSERT_TRUE(Pump([&] { return p.connected; }, {&p}));
    p.Send(ZQSessionFrames::BuildHello(Hello(name)));
    ASSERT_TRUE(Pump([&] { return p.Got(ZQMessageType::Welcome); }, {&p}));
  }
  // The rocks the host's game shows: its own items, on the floor or carried, and its proxies.
  size_t HostCount() const {
    size_t n = 0;
    // Counts carried rocks too, but not a floor copy switched off when another player took it;
    // that rock is counted through its proxy. After Ann's first pick-up this gives 3 + 1.
    for (Item* it : eng::Engine::FindObjectsOfType<Item>())
      if (it->id == "rock" && it->gameObject()->activeInHierarchy()) ++n;
    for (auto& [id, r] : Sync::remote)
      if (r.gameObject && r.itemId == "rock") ++n;
    return n;
  }
  ZQMultiplayerRuntime* rt = nullptr;
};

TEST_F(ItemClaims, EveryPeerSeesEachRockOnceThroughPickUpsGrabRacesAndThrows) {
  std::vector<Item*> rocks;
  std::vector<std::string> keys;
  for (int i = 0; i < 4; ++i) {
    rocks.push_back(Spawn("rock", {0.3f + 0.2f * static_cast<float>(i), 0}));
    ASSERT_NE(rocks.back(), nullptr);
  }
  step(1);
  for (Item* r : rocks) keys.push_back(F::StableKey(*r));
  // Keys that collided would make a claim ambiguous and leave the views' floor sets short from the
  // start, so the test stops here.
  ASSERT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 4u);

  const uint16_t port = FreePort();
  ASSERT_TRUE(rt->StartHost(port, "Host"));
  RawPeer a, b;
  Join(a, port, "Ann");  // player 2
  Join(b, port, "Bo");   // player 3
  View va{2, {keys.begin(), keys.end()}}, vb{3, {keys.begin(), keys.end()}};
  // A raw player takes its floor copy into its hand and asks for it.
  auto grab = [&](RawPeer& p, View& v, const std::string& id, int rock) {
    v.floor.erase(keys[rock]);
    v.asked.insert(id);
    p.SendText("ICLAIM|" + id + "|" + keys[rock]);
  };
  auto read = [&] {
    va.Read(a);
    vb.Read(b);
  };
  auto expectFourEverywhere = [&](const char* after) {
    Settle({&a, &b});
    read();
    EXPECT_EQ(HostCount(), 4u) << after;
    EXPECT_EQ(va.Count(), 4u) << after;
    EXPECT_EQ(vb.Count(), 4u) << after;
  };

  struct Row {
    const char* what;
    std::function<void()> act;
  };
  const std::string rock = B64("rock");
  const std::vector<Row> table = {
      {"Ann picks up rock 0",
       [&] {
         grab(a, va, "2-00000001", 0);
         ASSERT_TRUE(Pump([&] { read(); return va.asked.empty(); }, {&a, &b}));
         EXPECT_EQ(va.own.count("2-00000001"), 1u);
         // The grant settles whose rock it is; the host relays this announcement as IACTR, and
         // that gives Bo a proxy in place of the floor copy he lost.
         a.SendText("IPICK|2-00000001|" + rock + "|0");
         ASSERT_TRUE(Pump([&] { read(); return vb.proxies.count("2-00000001") == 1; }, {&a, &b}));
         EXPECT_FALSE(rocks[0]->gameObject()->activeSelf()) << "the host's floor copy went";
       }},
      {"Ann and Bo grab rock 1 in the same frame",
       [&] {
         // Both claims leave before another frame is pumped, under different ids but for one key.
         // The test does not fix who wins: it asks for one grant in all, then reads whose it was.
         grab(a, va, "2-00000002", 1);
         grab(b, vb, "3-00000001", 1);
         ASSERT_TRUE(Pump([&] { read(); return va.asked.empty() && vb.asked.empty(); }, {&a, &b}));
         EXPECT_EQ(va.own.count("2-00000002") + vb.own.count("3-00000001"), 1u) << "the authority decides";
         const bool annWon = va.own.count("2-00000002") == 1;
         RawPeer& w = annWon ? a : b;
         const std::string id = annWon ? "2-00000002" : "3-00000001";
         w.SendText("IPICK|" + id + "|" + rock + "|1");
         View& loser = annWon ? vb : va;
         ASSERT_TRUE(Pump([&] { read(); return loser.proxies.count(id) == 1; }, {&a, &b}));
       }},
      {"the host picks up rock 2",
       [&] {
         body->PickUpItem(rocks[2], 0, true);
         EXPECT_EQ(body->GetItem(0), rocks[2]);
         // 1-00000001 is the host's first id as player 1. Nothing settles between this wait and
         // the floor check below, so the WEREM must reach each view no later than the relayed
         // pick-up.
         ASSERT_TRUE(Pump([&] { read(); return va.proxies.count("1-00000001") && vb.proxies.count("1-00000001"); },
                          {&a, &b}));
         EXPECT_EQ(va.floor.count(keys[2]) + vb.floor.count(keys[2]), 0u);
       }},
      {"the host reaches for rock 0, which Ann holds",
       [&] {
         body->PickUpItem(rocks[0], 1, true);
         EXPECT_EQ(body->GetItem(1), nullptr);
       }},
      {"Bo reaches for rock 0 too late",
       [&] {
         // Bo's floor set lost this key when Ann took the rock, so the grab takes nothing from his
         // count and the refusal leaves it at four.
         grab(b, vb, "3-00000002", 0);
         ASSERT_TRUE(Pump([&] { read(); return vb.asked.empty(); }, {&a, &b}));
         EXPECT_EQ(vb.own.count("3-00000002"), 0u);
       }},
      {"Ann throws rock 0",
       [&] {
         // The rock keeps its id through the drop and the throw, so it stays in Ann's own set and
         // in Bo's proxies, and neither count moves.
         a.SendText("IDROP|2-00000001|" + rock + "|1|2|0|0|0");
         a.SendText("ITHROW|2-00000001|" + rock + "|1|2|30|4|3|200");
         ASSERT_TRUE(Pump([&] { return !TextsWith(b, "IACTR|2|ITHROW|2-00000001|").empty(); }, {&a, &b}));
         EXPECT_TRUE(Sync::remote["2-00000001"].body->simulated());
       }},
      {"hostile claims: another player's id, a bad key, a malformed claim",
       [&] {
         const size_t before = TextsWith(a, "ICLAIM").size();
         a.SendText("ICLAIM|3-00000009|" + keys[3]);
         a.SendText("ICLAIM|2-00000009|nothex!!");
         a.SendText("ICLAIM|2-00000009");
         // Sent after the three claims, so its echo marks the point by which any answer to them
         // should have come.
         a.SendText("CHAT|done");
         ASSERT_TRUE(Pump([&] { return a.GotText("CHAT|2|Ann|done"); }, {&a, &b}));
         EXPECT_EQ(TextsWith(a, "ICLAIM").size(), before) << "refused without an answer";
         EXPECT_TRUE(rocks[3]->gameObject()->activeSelf());
       }},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.what);
    row.act();
    expectFourEverywhere(row.what);
  }
}

TEST_F(ItemClaims, AClientHoldsAFloorItemOnlyOnceTheAuthorityGrantsIt) {
  Item* first = Spawn("rock", {0.4f, 0});
  Item* second = Spawn("rock", {0.6f, 0});
  step(1);
  const std::string k1 = F::StableKey(*first), k2 = F::StableKey(*second);
  RawHost host;
  ASSERT_TRUE(rt->StartClient("127.0.0.1", host.net.LocalPort(), "Client"));
  ASSERT_TRUE(Pump([&] { return host.connected && !host.frames.empty(); }, {&host}));
  // The session's scene is the one the test stands in, so joining loads none.
  host.Send(ZQSessionFrames::BuildWelcome(2, 1234, 1, engine().activeScene()->name()));
  ASSERT_TRUE(Pump([&] { return ZQMultiplayerState::LocalPlayerId == 2; }, {&host}));

  // The pick-up asks first; the others hear of it once granted.
  body->PickUpItem(first, 0, true);
  // The id joins the local player's number and a running count, 2-00000001 and then 2-00000002,
  // which is why the test waits for the Welcome to set that number first.
  ASSERT_TRUE(Pump([&] { return host.GotText("ICLAIM|2-00000001|" + k1); }, {&host}));
  EXPECT_TRUE(TextsWith(host, "IPICK").empty());
  host.SendText("ICLAIMOK|2-00000001");
  ASSERT_TRUE(Pump([&] { return !TextsWith(host, "IPICK|2-00000001|").empty(); }, {&host}));
  EXPECT_EQ(body->GetItem(0), first);

  // Refused: someone else had it first; the copy in the hand goes and nothing is announced.
  body->PickUpItem(second, 1, true);
  ASSERT_TRUE(Pump([&] { return host.GotText("ICLAIM|2-00000002|" + k2); }, {&host}));
  host.SendText("ICLAIMNO|2-00000002");
  ASSERT_TRUE(Pump([&] { return body->GetItem(1) == nullptr; }, {&host}));
  Settle({&host});
  EXPECT_TRUE(TextsWith(host, "IPICK|2-00000002|").empty());
  EXPECT_EQ(TextsWith(host, "IPICK").size(), 1u);

  // Moving a granted item between slots asks nothing again.
  body->SwitchHands();
  // The second IPICK carries the id granted before. The claims stay at two, one for each rock
  // picked up.
  ASSERT_TRUE(Pump([&] { return TextsWith(host, "IPICK|2-00000001|").size() == 2; }, {&host}));
  EXPECT_EQ(TextsWith(host, "ICLAIM|").size(), 2u);
}

}  // namespace
