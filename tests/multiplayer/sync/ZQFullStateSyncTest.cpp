// Objects that no other module names: the authority publishes traps and
// devices by their stable keys, takes a player's item states and relays them,
// and refuses anything else a player sends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "creatures/BearTrap.h"
#include "creatures/HazardTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "items/Item.h"
#include "items/LightItem.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerReflection.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQFullStateSyncV106.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

namespace {

using namespace net_rig;
using F = ZQFullStateSyncV106;
using sync_rig::RawHost;
using sync_rig::TextsWith;

std::string B64(const std::string& s) { return eng::Base64Encode(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }
std::string Un64(const std::string& s) {
  std::string out;
  eng::Base64Decode(s, out);
  return out;
}

class FullState : public sync_rig::SessionTest {
 protected:
  void SetUp() override {
    sync_rig::SessionTest::SetUp();
    HazardTemplates::RegisterAll();
    if (!Item::TryGetItem("fsrock")) {
      auto info = std::make_unique<ItemInfo>();
      info->category = "trash";
      info->weight = 0.1f;
      info->fullName = "fsrock";
      Item::AddRow("fsrock", std::move(info));
    }
  }
  Item* Rock(float x, float y) {
    eng::GameObject* go = eng::GameObject::Create("Rock");
    go->transform().SetPosition({x, y, 0});
    Item* it = go->AddComponent<Item>();
    it->id = "fsrock";
    return it;
  }
  void Wait(RawPeer& p, int frames) {
    for (int i = 0; i < frames; ++i) Pump([] { return true; }, {&p});
  }
};

TEST_F(FullState, TheAuthorityPublishesTakesItemsAndRefusesTheRest) {
  ASSERT_NE(F::instance, nullptr) << "the bootstrap attaches the module";
  eng::GameObject* trapGo = eng::Templates::Instantiate("beartrap", {5, 2, 0}, 0);
  ASSERT_NE(trapGo, nullptr);
  BearTrap* trap = trapGo->GetComponent<BearTrap>();
  Item* rock = Rock(8, 3);
  RawPeer c;
  HostWithRawClient(c);
  const std::string trapKey = F::StableKey(*trap), rockKey = F::StableKey(*rock);

  // Changes reach the player as compact states.
  trap->activated = true;
  ASSERT_TRUE(Pump([&] {
    for (const auto& t : TextsWith(c, "WES|v106:" + trapKey + "|"))
      if (Un64(t.substr(t.rfind('|') + 1)) == "T~5~2~0~0~0~1~nan~1") return true;
    return false;
  }, {&c}));

  // A player's item state is applied and echoed to everyone.
  c.frames.clear();
  const std::string moved = "WES|v106:" + rockKey + "|" + B64("I~9.5~3~0~0~0~1~nan~0");
  c.SendText(moved);
  ASSERT_TRUE(Pump([&] { return c.GotText(moved); }, {&c}));
  EXPECT_FLOAT_EQ(rock->transform().position().x, 9.5f);

  // A trap's state, an oversized payload, an unknown key or a broken state change nothing.
  trap->activated = false;
  c.frames.clear();
  for (const std::string& bad :
       {"WES|v106:" + trapKey + "|" + B64("T~50~2~0~0~0~1~nan~1"),
        "WES|v106:" + rockKey + "|" + B64("I~70~3~0~0~0~1~nan~0") + std::string(2100, 'A'),
        "WES|v106:deadbeef|" + B64("I~70~3~0~0~0~1~nan~0"), "WES|v106:" + rockKey + "|" + B64("I~x~3~0"),
        "WES|v106:" + rockKey + "|" + B64("I~nan~3~0~0~0~1~nan~0"), "WES|v106:" + rockKey, "WEREM|v106:" + rockKey})
    c.SendText(bad);
  c.SendText("CHAT|ok");
  ASSERT_TRUE(Pump([&] { return c.GotText("CHAT|2|Digger|ok"); }, {&c}));
  EXPECT_FLOAT_EQ(trapGo->transform().position().x, 5);
  EXPECT_FALSE(trap->activated);
  EXPECT_FLOAT_EQ(rock->transform().position().x, 9.5f);
  EXPECT_TRUE(rock->gameObject()->activeSelf());

  // An object gone from the authority is announced within a rescan.
  eng::Engine::Destroy(trapGo);
  ASSERT_TRUE(Pump([&] { return c.GotText("WEREM|v106:" + trapKey); }, {&c}));
}

TEST_F(FullState, AClientFollowsTheAuthorityAndPublishesOnlyItems) {
  eng::GameObject* trapGo = eng::Templates::Instantiate("beartrap", {5, 2, 0}, 0);
  BearTrap* trap = trapGo->GetComponent<BearTrap>();
  Item* rock = Rock(8, 3);
  RawHost host;
  JoinRawHost(host);
  const std::string trapKey = F::StableKey(*trap), rockKey = F::StableKey(*rock);

  host.SendText("WES|v106:" + trapKey + "|" + B64("T~6~2~90~0~0~1~nan~1"));
  ASSERT_TRUE(Pump([&] { return trap->activated; }, {&host}));
  EXPECT_FLOAT_EQ(trapGo->transform().position().x, 6);

  // The client sends its item, never the trap it changed itself.
  host.frames.clear();
  trapGo->transform().SetPosition({7, 2, 0});
  rock->transform().SetPosition({8.25f, 3, 0});
  ASSERT_TRUE(Pump([&] {
    for (const auto& t : TextsWith(host, "WES|v106:" + rockKey + "|"))
      if (Un64(t.substr(t.rfind('|') + 1)) == "I~8.25~3~0~0~0~1~nan~0") return true;
    return false;
  }, {&host}));
  Wait(host, 30);
  EXPECT_TRUE(TextsWith(host, "WES|v106:" + trapKey).empty());

  host.SendText("WEREM|v106:" + trapKey);
  ASSERT_TRUE(Pump([&] { return !trapGo->activeSelf(); }, {&host}));
}

// A thing with two tracked parts (an item and its light) taken away by the authority
// stays gone: a state of its other part, sent before the removal reached this peer,
// does not bring it back.
TEST_F(FullState, ATakenThingStaysGoneWhateverStateOfItsOtherPartsArrivesLater) {
  Item* lamp = Rock(4, 3);
  LightItem* light = lamp->gameObject()->AddComponent<LightItem>();
  RawHost host;
  JoinRawHost(host);
  const std::string itemKey = F::StableKey(*lamp), lightKey = F::StableKey(*light);
  ASSERT_NE(itemKey, lightKey);
  host.SendText("WEREM|v106:" + itemKey);
  host.SendText("WES|v106:" + lightKey + "|" + B64("I~4~3~0~0~0~1~nan~0"));
  host.SendText("WES|v106:" + itemKey + "|" + B64("I~4~3~0~0~0~1~nan~0"));
  ASSERT_TRUE(Pump([&] { return !lamp->gameObject()->activeSelf(); }, {&host}));
  Wait(host, 120);  // past a rescan of the scene
  EXPECT_FALSE(lamp->gameObject()->activeSelf());
}

TEST_F(FullState, ABurstOfStatesForObjectsThisSceneLacksScansItOnceAFrame) {
  eng::GameObject* trapGo = eng::Templates::Instantiate("beartrap", {5, 2, 0}, 0);
  BearTrap* trap = trapGo->GetComponent<BearTrap>();
  RawHost host;
  JoinRawHost(host);
  const std::string trapKey = F::StableKey(*trap);
  // Another peer's objects, none of them here, then one that is.
  const int64_t scansBefore = F::instance->scans;
  for (int i = 0; i < 400; ++i)
    host.SendText("WES|v106:" + std::to_string(100000 + i) + "|" + B64("I~1~2~0~0~0~1~nan~0"));
  host.SendText("WES|v106:" + trapKey + "|" + B64("T~6~2~90~0~0~1~nan~1"));
  int frames = 0;
  ASSERT_TRUE(Pump([&] { return ++frames, trap->activated; }, {&host}));
  EXPECT_LE(F::instance->scans - scansBefore, frames + 1);
}

// A loose thing's key does not depend on the other top-level objects of the scene: a peer
// whose scene holds one more (a tree the other lacks) or holds them in another order keys the
// same thing alike, while two things of one name keep two keys.
TEST_F(FullState, KeysOfLooseThingsStandWhateverElseTheTopLevelHolds) {
  Item* first = Rock(1, 1);
  Item* second = Rock(2, 1);
  const std::string a = F::StableKey(*first), b = F::StableKey(*second);
  EXPECT_NE(a, b);
  eng::GameObject* tree = eng::GameObject::Create("Geotree (90)");
  tree->transform().SetSiblingIndex(0);  // before both rocks
  eng::GameObject* other = eng::GameObject::Create("Lamp");
  other->transform().SetSiblingIndex(1);
  first->gameObject()->transform().SetAsLastSibling();  // the rocks' own order kept, others moved around
  second->gameObject()->transform().SetAsLastSibling();
  EXPECT_EQ(F::StableKey(*first), a);
  EXPECT_EQ(F::StableKey(*second), b);
}

TEST(FullStateText, KindsKeysAndNumbers) {
  EXPECT_EQ(F::TryKind("SpikeStabberScript"), 'T');
  EXPECT_EQ(F::TryKind("ElderThornbackBehaviour"), 'E');
  EXPECT_EQ(F::TryKind("BearTrap"), 'T');
  EXPECT_EQ(F::TryKind("Item"), 'I');
  EXPECT_EQ(F::TryKind("BatteryItem"), 'I');
  EXPECT_EQ(F::TryKind("TraderScript"), 'B');
  EXPECT_EQ(F::TryKind("CrystalEnemy"), 'E');
  EXPECT_FALSE(F::TryKind("Body").has_value());
  EXPECT_EQ(ZQMultiplayerReflection::StableHash("abc"), 0x1a47e90bu);
  EXPECT_EQ(ZQMultiplayerReflection::StableHash("\xEA\xB0\x80"), 0x0462591fu);
  EXPECT_EQ(F::Number(1.5f), "1.5");
  EXPECT_EQ(F::Number(2), "2");
  EXPECT_EQ(F::Number(0.12345f), "0.123");
  EXPECT_EQ(F::Number(-0.0001f), "0");
}

}  // namespace
