// Small item scripts: a fresh drop's float and outline, the sleeping bag
// spread under a napping body, the torch going out in water and the jetpack's
// thrust.
#include <gtest/gtest.h>

#include "body/Body.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/CustomItemBehaviour.h"
#include "items/FreshItemDrop.h"
#include "items/ItemsFixture.h"
#include "items/SleepingBagUse.h"

namespace {

class ItemScriptsTest : public itemstest::ItemsTest {
 protected:
  void simulate(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }
  static eng::GameObject* Child(Item* it, const char* name) {
    const eng::Transform* t = it->transform().Find(name);
    return t ? t->gameObject() : nullptr;
  }
};

TEST_F(ItemScriptsTest, AFreshDropFloatsWithAnOutlineUntilTakenUnlessForcedOn) {
  Item::itemFloating = true;
  Item* loose = Spawn("bandage", {3, 3});
  auto* drop = loose->gameObject()->AddComponent<FreshItemDrop>();
  auto* rb = loose->GetComponent<eng::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0);
  step(2);
  ASSERT_NE(Child(loose, "Outline"), nullptr);
  EXPECT_FLOAT_EQ(drop->outline->color.a, 0.4f);
  // Taken into a hand: the effect goes at once.
  body->PickUpItem(loose, 0, true);
  step(2);
  EXPECT_EQ(loose->GetComponent<FreshItemDrop>(), nullptr);
  EXPECT_EQ(Child(loose, "Outline"), nullptr);
  EXPECT_FLOAT_EQ(rb->gravityScale(), 1);

  // Forced on, it stays in the hand until its time is up.
  Item* gift = Spawn("bandage", {3, 3});
  gift->gameObject()->AddComponent<FreshItemDrop>()->forceOn = true;
  step(2);
  body->PickUpItem(gift, 1, true);
  step(2);
  ASSERT_NE(gift->GetComponent<FreshItemDrop>(), nullptr);
  simulate(10.5f);
  EXPECT_EQ(gift->GetComponent<FreshItemDrop>(), nullptr);
  EXPECT_EQ(Child(gift, "Outline"), nullptr);

  // With floating drops off nothing happens.
  Item::itemFloating = false;
  Item* plain = Spawn("bandage", {3, 3});
  plain->gameObject()->AddComponent<FreshItemDrop>();
  step(2);
  EXPECT_EQ(plain->GetComponent<FreshItemDrop>(), nullptr);
  EXPECT_EQ(Child(plain, "Outline"), nullptr);
  Item::itemFloating = true;
}

TEST_F(ItemScriptsTest, TheSleepingBagUnrollsWhileTheBodySleepsAndGoesAfterwards) {
  SleepingBagUse::RegisterTemplate();
  eng::GameObject* bag = eng::Templates::Instantiate(SleepingBagUse::kTemplate, {0, 0, 0}, 0);
  ASSERT_NE(bag, nullptr);
  body->usingSleepingBag = true;
  simulate(2);
  EXPECT_NEAR(bag->transform().localScale().x, 1, 0.01f);
  body->usingSleepingBag = false;
  simulate(0.1f);
  EXPECT_FALSE(bag->pendingDestroy());  // still rolling up
  simulate(2);
  EXPECT_TRUE(eng::Engine::FindObjectsOfType<SleepingBagUse>().empty());
}

TEST_F(ItemScriptsTest, AWetTorchBurnsOutAndItsFlameGoes) {
  Item* torch = Spawn("torch", {3, 0});
  step(1);
  eng::GameObject* fire = torch->transform().GetChild(0)->gameObject();
  EXPECT_TRUE(fire->activeSelf());
  torch->condition = 0.5f;
  torch->wetTime = eng::Time::time();
  simulate(0.6f);
  EXPECT_FLOAT_EQ(torch->condition, 0);  // not below 0
  EXPECT_FALSE(fire->activeSelf());
}

TEST_F(ItemScriptsTest, AWornJetpackThrustsWhileUpIsHeld) {
  Item* pack = Spawn("jetpack", {0, 0});
  step(1);
  body->WearWearable(pack);
  step(1);
  const float start = pack->condition;
  const float y0 = body->transform().position().y;
  simulate(0.5f);
  EXPECT_FLOAT_EQ(pack->condition, start);  // idle without the key
  auto& in = eng::InputSystem::current();
  in.PressKey(eng::KeyCode::W);
  simulate(0.5f);
  in.ReleaseKey(eng::KeyCode::W);
  EXPECT_LT(pack->condition, start);
  EXPECT_NEAR(pack->condition, start - 0.0135f * 0.5f, 0.001f);
  EXPECT_GT(body->transform().position().y, y0 + 0.5f);
}

}  // namespace
