// World entities of an adventure session on loopback: the host numbers and
// broadcasts them to a raw client; a client binds or makes the replicas a raw
// host describes and asks for its own changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "additions/ZQBuilderPlaced.h"
#include "creatures/HazardTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQPlayerPose.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

namespace {

using namespace net_rig;
using X = ZQMultiplayerExtensions;
using W = ZQWorldStateSync;
using sync_rig::MakeLayer;
using sync_rig::RawHost;
using sync_rig::TextsWith;

std::string B64(const std::string& s) { return eng::Base64Encode(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

// "WES" text for a thing at (x, y) with the given health.
std::string Wes(const std::string& id, const std::string& key, float sx, float sy, float x, float y,
                float health = 30) {
  return "WES|" + id + "|" + B64(key) + "|" + B64(key) + "|" + X::F(sx) + "|" + X::F(sy) + "|" + X::F(x) + "|" +
         X::F(y) + "|0|1|1|" + X::F(health) + "|1|1|0|0|0|0|0";
}

class WorldEntities : public sync_rig::SessionTest {
 protected:
  void SetUp() override {
    sync_rig::SessionTest::SetUp();
    HazardTemplates::RegisterAll();
  }
  BuildingEntity* Mine(float x, float y) {
    eng::GameObject* go = eng::Templates::Instantiate("landmine", {x, y, 0}, 0);
    return go ? go->GetComponent<BuildingEntity>() : nullptr;
  }
  void Wait(RawPeer& p, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Pump([] { return true; }, {&p});
  }
};

TEST_F(WorldEntities, TheHostNumbersItsEntitiesAndSendsTheirChanges) {
  MakeLayer(1, 1, 1);
  BuildingEntity* mine = Mine(20, 20);
  ASSERT_NE(mine, nullptr);
  BuildingEntity* placed = Mine(30, 20);
  placed->gameObject()->AddComponent<ZQBuilderPlaced>();
  RawPeer c;
  HostWithRawClient(c);

  // A joiner whose grid agrees gets no tiles, but every entity.
  c.SendText("WORLDREADY|1|" + W::HashText(W::ComputeTerrainHash()));
  ASSERT_TRUE(Pump([&] { return !TextsWith(c, "WES|W1|").empty(); }, {&c}));
  EXPECT_TRUE(TextsWith(c, "WTC|").empty());
  auto f = X::Split(TextsWith(c, "WES|W1|").back());
  ASSERT_EQ(f.size(), 19u);
  EXPECT_EQ(f[2], B64("landmine"));
  EXPECT_EQ(f[6], "20");
  Wait(c, 1);
  EXPECT_TRUE(TextsWith(c, "WES|W2|").empty()) << "the builder's objects are not replicated";

  // 0.09 units is no change; 0.15 is.
  c.frames.clear();
  mine->transform().SetPosition({20.09f, 20, 0});
  Wait(c, 0.4f);
  EXPECT_TRUE(TextsWith(c, "WES|W1|").empty());
  mine->transform().SetPosition({20.15f, 20, 0});
  ASSERT_TRUE(Pump([&] { return !TextsWith(c, "WES|W1|").empty(); }, {&c}));

  // A player's change is taken only within 12 units of its body and then echoed.
  ZQPlayerPose pose;
  pose.RootPosition = {40, 20};
  c.Send(ZQSessionFrames::BuildPlayerState(pose), eng::NetDelivery::ReliableOrdered);
  eng::Vector3 known;
  ASSERT_TRUE(Pump([&] { return rt->TryGetPlayerWorldPosition(2, known); }, {&c}));
  c.SendText("WER|W1|22|20|0|1|1|30|1|1|0|0|0");
  Wait(c, 0.3f);
  EXPECT_FLOAT_EQ(mine->transform().position().x, 20.15f);
  pose.RootPosition = {25, 20};
  c.Send(ZQSessionFrames::BuildPlayerState(pose), eng::NetDelivery::ReliableOrdered);
  ASSERT_TRUE(Pump([&] { return rt->TryGetPlayerWorldPosition(2, known) && known.x < 30; }, {&c}));
  c.frames.clear();
  c.SendText("WER|W1|22|20|0|1|1|30|1|1|0|0|0");
  ASSERT_TRUE(Pump([&] { return mine->transform().position().x == 22; }, {&c}));
  ASSERT_TRUE(Pump([&] { return !TextsWith(c, "WES|W1|22|").empty() || !TextsWith(c, "WES|W1|").empty(); }, {&c}));

  // Hostile requests change nothing.
  for (const char* bad : {"WER|W1|nan|20|0|1|1|30|1|1|0|0|0", "WER|W9|1|1|0|1|1|30|1|1|0|0|0",
                          "WER|W1|x|20|0|1|1|30|1|1|0|0|0", "WER|W1|1|2"})
    c.SendText(bad);
  c.SendText("CHAT|ok");
  ASSERT_TRUE(Pump([&] { return c.GotText("CHAT|2|Digger|ok"); }, {&c}));
  EXPECT_FLOAT_EQ(mine->transform().position().x, 22);

  // A destroyed entity is announced gone.
  eng::Engine::Destroy(mine->gameObject());
  ASSERT_TRUE(Pump([&] { return c.GotText("WED|W1"); }, {&c}));
}

TEST_F(WorldEntities, AClientBindsOrMakesReplicasAndAsksForItsOwnChanges) {
  MakeLayer(1, 1, 1);
  BuildingEntity* own = Mine(10, 10);
  own->gameObject()->SetName("landmine (Clone)");
  const size_t before = eng::Engine::FindObjectsOfType<BuildingEntity>().size();
  RawHost host;
  JoinRawHost(host);

  // Bound to the client's own copy within 4 units of the spawn place.
  host.SendText(Wes("W1", "landmine", 12, 10, 11, 10));
  ASSERT_TRUE(Pump([&] { return own->transform().position().x == 11; }, {&host}));
  EXPECT_EQ(eng::Engine::FindObjectsOfType<BuildingEntity>().size(), before);

  // Unknown kinds make nothing; malformed states change nothing.
  for (const std::string& bad :
       {Wes("W2", "nosuchthing", 40, 40, 40, 40), std::string("WES|W1|") + B64("landmine") + "|x|1|1",
        std::string("WES|W1|!!|!!|12|10|nan|10|0|1|1|30|1|1|0|0|0|0|0"), std::string("WED|W7")})
    host.SendText(bad);
  // 4 units away: a copy of its own is made from the template.
  host.SendText(Wes("W3", "landmine", 14, 10, 14, 10));
  ASSERT_TRUE(Pump([&] { return eng::Engine::FindObjectsOfType<BuildingEntity>().size() == before + 1; }, {&host}));
  EXPECT_EQ(own->transform().position().x, 11);

  // The client pushes its replica: the change is asked for, and an echo within
  // 0.25 s does not pull it back.
  host.frames.clear();
  own->transform().SetPosition({12, 10, 0});
  ASSERT_TRUE(Pump([&] { return !TextsWith(host, "WER|W1|12|10|").empty(); }, {&host}));
  host.SendText(Wes("W1", "landmine", 12, 10, 11, 10));
  Wait(host, 0.1f);
  EXPECT_EQ(own->transform().position().x, 12);

  // Gone on the authority, gone here.
  host.SendText("WED|W3");
  ASSERT_TRUE(Pump([&] { return eng::Engine::FindObjectsOfType<BuildingEntity>().size() == before; }, {&host}));
}

TEST(WorldEntityState, ChangeThresholdsAndParsing) {
  WorldEntityState a;
  a.scale = {1, 1};
  WorldEntityState b = a;
  b.pos.x = 0.09f;
  EXPECT_FALSE(W::StateChanged(a, b));
  b.pos.x = 0.15f;
  EXPECT_TRUE(W::StateChanged(a, b));
  b = a;
  b.rot = 359;
  EXPECT_FALSE(W::StateChanged(a, b));
  b.rot = 358;
  EXPECT_TRUE(W::StateChanged(a, b));
  b = a;
  b.animatorTime = 0.99f;  // 3.6 degrees round the circle
  EXPECT_FALSE(W::StateChanged(a, b));
  EXPECT_FLOAT_EQ(W::ShortestAngle(10, 350), 20);

  WorldEntityState s;
  EXPECT_TRUE(W::TryParseState(X::Split("WER|W1|1|2|3|1|1|5|1|0|0.5|0|1"), 2, s));
  EXPECT_EQ(s.pos.x, 1);
  EXPECT_TRUE(s.active);
  EXPECT_FALSE(s.collider);
  EXPECT_TRUE(s.flipX);
  EXPECT_FALSE(W::TryParseState(X::Split("WER|W1|1|2|3"), 2, s));
  EXPECT_EQ(W::NormalizeName("  landmine (Clone)(Clone) "), "landmine");
}

}  // namespace
