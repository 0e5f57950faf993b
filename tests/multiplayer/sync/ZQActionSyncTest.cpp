// Explosions in a session: the authority decides each blast with a seed and
// every player replays it with the global generator seeded, so the same cells
// go everywhere; a player's own blast waits for the authority.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQPlayerPose.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQMultiplayerActionSync.h"
#include "world/ExplosionParams.h"

namespace {

using namespace net_rig;
using A = ZQMultiplayerActionSync;
using sync_rig::MakeLayer;
using sync_rig::RawHost;
using sync_rig::TextsWith;

class ActionSync : public sync_rig::SessionTest {
 protected:
  WorldGeneration* Solid() {
    WorldGeneration* w = MakeLayer(2, 2, 3);
    for (int x = 0; x < 128; ++x)
      for (int y = 0; y < 128; ++y) w->Cell(x, y) = 2;
    return w;
  }
  static int Open(const WorldGeneration& w) {
    int n = 0;
    for (uint16_t c : w.worldBlocks) n += c == 0;
    return n;
  }
  static ExplosionParams Blast(eng::Vector2 at, float range) {
    ExplosionParams p;
    p.position = at;
    p.range = range;
    return p;
  }
};

TEST(ActionSyncRecord, TheWireRecordRoundsClampsAndRefusesBadCounts) {
  ExplosionParams p;
  p.position = {1.23456f, -7};
  EXPECT_EQ(A::EncodeExplosion(p), "1.235,-7,12,60,500,0,60,0,75,0.2,0.06,0.135,0.34,0.15,4,30,0.4");
  ExplosionParams q;
  ASSERT_TRUE(A::TryDecodeExplosion("0,0,100,-5,9999,600,-1,0,0,2,-0.5,0,0,0,250,0,0", q));
  EXPECT_EQ(q.range, 30);
  EXPECT_EQ(q.velocity, 0);
  EXPECT_EQ(q.structuralDamage, 3000);
  EXPECT_EQ(q.muscleDamage.min, 500);
  EXPECT_EQ(q.muscleDamage.max, 0) << "a range pair keeps its order";
  EXPECT_EQ(q.skinDamageChance, 1);
  EXPECT_EQ(q.boneBreakChance, 0);
  EXPECT_EQ(q.bleedAmount.min, 200);
  EXPECT_EQ(q.sound, "explosion");
  for (const char* bad : {"0,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1",          // 16
                          "0,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",      // 18
                          "0,NaN,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", "0,inf,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
                          "0,x,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", ""})
    EXPECT_FALSE(A::TryDecodeExplosion(bad, q)) << bad;
}

TEST_F(ActionSync, AClientsBlastWaitsForTheAuthorityAndReplaysWithItsSeed) {
  WorldGeneration* w = Solid();
  RawHost host;
  JoinRawHost(host);
  ASSERT_TRUE(ZQMultiplayerState::Enabled);
  const int before = Open(*w);

  // The player's own blast only asks.
  WorldGeneration::CreateExplosion(Blast(w->BlockToWorldPos({40, 40}), 4));
  ASSERT_TRUE(Pump([&] { return !TextsWith(host, "EXPQ|").empty(); }, {&host}));
  EXPECT_EQ(Open(*w), before) << "nothing explodes before the authority's answer";
  EXPECT_TRUE(TextsWith(host, "WBR|").empty());

  // The authority's broadcast digs here, and the generator goes on where it was.
  eng::Random::InitState(99);
  const eng::RandomGenerator::State state = eng::Random::global().state();
  const std::string record = A::EncodeExplosion(Blast(w->BlockToWorldPos({40, 40}), 4));
  ASSERT_TRUE(A::HandleClient("EXPR|12345|" + record));
  const int opened = Open(*w) - before;
  EXPECT_GT(opened, 0);
  const eng::RandomGenerator::State after = eng::Random::global().state();
  EXPECT_TRUE(after.s0 == state.s0 && after.s1 == state.s1 && after.s2 == state.s2 && after.s3 == state.s3);
  EXPECT_TRUE(TextsWith(host, "WBR|").empty()) << "a replay's cells are not asked for";

  // The same seed digs the same cells on a fresh copy of the layer.
  const std::vector<uint16_t> dug = w->worldBlocks;
  for (int x = 0; x < 128; ++x)
    for (int y = 0; y < 128; ++y) w->Cell(x, y) = 2;
  ASSERT_TRUE(A::HandleClient("EXPR|12345|" + record));
  EXPECT_EQ(w->worldBlocks, dug);

  // Bad broadcasts are claimed and change nothing.
  for (int x = 0; x < 128; ++x)
    for (int y = 0; y < 128; ++y) w->Cell(x, y) = 2;
  for (const std::string& bad : std::vector<std::string>{"EXPR||" + record, "EXPR|x|" + record, "EXPR|5|1,2,3", "EXPR|5"})
    EXPECT_TRUE(A::HandleClient(bad)) << bad;
  EXPECT_EQ(Open(*w), before);
  EXPECT_FALSE(A::HandleClient("EXPRX|1|" + record));
}

TEST_F(ActionSync, TheAuthorityTakesRequestsWithinFiftyAndBroadcastsItsOwn) {
  WorldGeneration* w = Solid();
  RawPeer c;
  HostWithRawClient(c);
  const eng::Vector2 at = w->BlockToWorldPos({20, 20});
  ZQPlayerPose pose;
  pose.RootPosition = at;
  c.Send(ZQSessionFrames::BuildPlayerState(pose), eng::NetDelivery::ReliableOrdered);
  eng::Vector3 known;
  ASSERT_TRUE(Pump([&] { return rt->TryGetPlayerWorldPosition(2, known); }, {&c}));

  // 50.5 away is dropped; 50 exactly is taken, applied here and broadcast with a seed.
  c.SendText("EXPQ|" + A::EncodeExplosion(Blast({at.x + 50.5f, at.y}, 2)));
  c.SendText("EXPQ|" + A::EncodeExplosion(Blast({at.x + 50, at.y}, 2)));
  const std::string near = A::EncodeExplosion(Blast({at.x, at.y}, 2));
  c.SendText("EXPQ|" + near.substr(near.find(',') + 1));  // 16 values
  ASSERT_TRUE(Pump([&] { return !TextsWith(c, "EXPR|").empty(); }, {&c}));
  Settle({&c});
  std::vector<std::string> got = TextsWith(c, "EXPR|");
  ASSERT_EQ(got.size(), 1u);
  std::vector<std::string> f = ZQMultiplayerExtensions::Split(got[0]);
  ASSERT_EQ(f.size(), 3u);
  int32_t seed = 0;
  ASSERT_TRUE(ZQMultiplayerExtensions::TryInt(f[1], seed));
  EXPECT_GE(seed, 1);
  EXPECT_EQ(f[2], A::EncodeExplosion(Blast({at.x + 50, at.y}, 2)));
  EXPECT_EQ(w->GetBlock(eng::Vector2{at.x + 50, at.y}), 0) << "the authority applied it";

  // The authority's own blast goes out with the caller's record and happens here at once.
  c.frames.clear();
  WorldGeneration::CreateExplosion(Blast(w->BlockToWorldPos({60, 60}), 3));
  EXPECT_EQ(w->Cell(60, 60), 0);
  ASSERT_TRUE(Pump([&] { return !TextsWith(c, "EXPR|").empty(); }, {&c}));
}

}  // namespace
