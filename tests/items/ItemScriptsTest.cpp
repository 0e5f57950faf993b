// Small item scripts: heaters and the campfire's cooking, a fresh drop's float
// and outline, the sleeping bag spread under a napping body, the torch going
// out in water and the jetpack's thrust.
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
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "items/CustomItemBehaviour.h"
#include "items/FreshItemDrop.h"
#include "items/Heater.h"
#include "items/ItemsFixture.h"
#include "items/SleepingBagUse.h"
#include "world/WorldObjectTemplates.h"
#include "world/WorldPropTemplates.h"

namespace {

// Runs small item scripts inside the item fixture and reads their effect from the body, the item
// or its child objects. Most scripts act during ordinary engine steps, but a heater's warming is
// triggered by calling its render callback by hand, with simulated time in between to get past its
// interval. Templates and static switches changed by a test are put back at its end where later
// tests could notice them.
class ItemScriptsTest : public itemstest::ItemsTest {
 protected:
  // Converts seconds to steps of 1/60 s. The added half rounds to the nearest step, so 0.6 s gives
  // 36 even if the product falls just short of it.
  void simulate(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }
  // Gives null for a missing child, which lets tests check that one is absent as well as present.
  static eng::GameObject* Child(Item* it, const char* name) {
    const eng::Transform* t = it->transform().Find(name);
    return t ? t->gameObject() : nullptr;
  }
};

TEST_F(ItemScriptsTest, AHeaterClosesItsShareOfTheGapEveryHalfSecondAndClampsItsStrength) {
  auto* go = eng::GameObject::Create("Heater");
  go->transform().SetPosition(body->transform().position());
  auto* h = go->AddComponent<Heater>();
  h->desiredTemp = 40;
  h->tempLerpStrength = 1.5f;  // clamped to 1: there at once
  body->temperature = 30;
  h->OnWillRenderObject();
  EXPECT_FLOAT_EQ(body->temperature, 40);
  h->tempLerpStrength = 0.1f;
  body->temperature = 30;
  simulate(0.6f);
  // Set again after the wait, so that nothing the steps did to the body's temperature enters the
  // result.
  body->temperature = 30;
  h->OnWillRenderObject();
  // The gap is 10 degrees and the share 0.1, so one call adds 1: 30 becomes 31.
  EXPECT_FLOAT_EQ(body->temperature, 31);
  h->OnWillRenderObject();  // within the half second: nothing
  EXPECT_FLOAT_EQ(body->temperature, 31);
  // Out of reach nothing changes.
  simulate(0.6f);
  // One unit beyond the reach, after a fresh wait, so distance is what stops the heater and not
  // the interval.
  go->transform().SetPosition(body->transform().position() + eng::Vector3{h->maxDistance + 1, 0, 0});
  body->temperature = 31;
  h->OnWillRenderObject();
  EXPECT_FLOAT_EQ(body->temperature, 31);
  WorldObjectTemplates::RegisterAll();
  WorldPropTemplates::RegisterAll();
  // The space heater of the layers warms a body of normal temperature beside it.
  eng::GameObject* prop = eng::Templates::Instantiate("spaceheater", body->transform().position() + eng::Vector3{1, 0, 0}, 0);
  ASSERT_NE(prop, nullptr);
  auto* space = prop->GetComponent<Heater>();
  ASSERT_NE(space, nullptr);
  EXPECT_FALSE(space->cooker);
  body->temperature = 37;
  // Each wait of 0.6 s is longer than the half-second interval, so each of the 20 calls may warm
  // the body.
  for (int i = 0; i < 20; ++i) {
    simulate(0.6f);
    space->OnWillRenderObject();
  }
  EXPECT_GT(body->temperature, 37.5f);
  // Removed again in the reverse order of registration, so the world templates do not linger for
  // other tests.
  WorldPropTemplates::UnregisterAll();
  WorldObjectTemplates::UnregisterAll();
}

TEST_F(ItemScriptsTest, TheCampfireCooksRawMeatIntoSteakAndIgnoresASteak) {
  Item* fire = Spawn("campfire", {6, 0});
  auto* h = fire->GetComponent<Heater>();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->cooker);
  // Items marked for destruction can still be in the list, so they are left out of the count.
  auto count = [](const std::string& id) {
    int n = 0;
    for (Item* it : Item::allItems) n += it->id == id && !it->pendingDestroy();
    return n;
  };
  // At 8 units per second, 40 steps cover up to about 5.3 units, enough to reach the fire 3 units
  // away.
  auto thrown = [&](const std::string& id) {
    Item* it = Spawn(id, {3, 0});
    it->GetComponent<eng::Rigidbody2D>()->SetVelocity({8, 0});
    step(40);
    return it;
  };
  thrown("animalflesh");
  EXPECT_EQ(count("animalflesh"), 0);
  ASSERT_EQ(count("steak"), 1);
  for (Item* it : Item::allItems)
    if (it->id == "steak") {
      // The steak starts at a condition of 0.3, not as a fresh one.
      EXPECT_NEAR(it->condition, 0.3f, 1e-4f);
    }
  thrown("steak");
  EXPECT_EQ(count("steak"), 2);  // a steak stays a steak
  thrown("bandage");
  EXPECT_EQ(count("bandage"), 1);
}

TEST_F(ItemScriptsTest, AFreshDropFloatsWithAnOutlineUntilTakenUnlessForcedOn) {
  Item::itemFloating = true;
  Item* loose = Spawn("bandage", {3, 3});
  auto* drop = loose->gameObject()->AddComponent<FreshItemDrop>();
  auto* rb = loose->GetComponent<eng::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  // Gravity is off as soon as the component is added, before any step; the outline is checked
  // after two.
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0);
  step(2);
  ASSERT_NE(Child(loose, "Outline"), nullptr);
  EXPECT_FLOAT_EQ(drop->outline->color.a, 0.4f);
  // The outline is the item's shape in white.
  const eng::SpritePtr& own = loose->GetComponent<eng::SpriteRenderer>()->sprite;
  const eng::SpritePtr& rim = drop->outline->sprite;
  ASSERT_TRUE(own && rim && rim != own);
  ASSERT_EQ(rim->rect.width, own->rect.width);
  int opaque = 0;
  for (int y = 0; y < static_cast<int>(rim->rect.height); ++y)
    for (int x = 0; x < static_cast<int>(rim->rect.width); ++x) {
      const eng::Color c = rim->texture->GetPixel(x, y);
      // The item's sprite may be a part of a larger texture, so its rect offset is added; the
      // outline's texture is read from 0, 0.
      const float a = own->texture->GetPixel(static_cast<int>(own->rect.x) + x, static_cast<int>(own->rect.y) + y).a;
      EXPECT_FLOAT_EQ(c.a, a);
      if (a > 0) {
        ++opaque;
        // With channels no greater than 1, the product is 1 only if all three are, which means
        // white. Transparent pixels may hold any colour.
        EXPECT_FLOAT_EQ(c.r * c.g * c.b, 1);
      }
    }
  // Without this, a wholly transparent sprite would pass the loop unnoticed.
  EXPECT_GT(opaque, 0);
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
  // Long enough to outlast the effect; being held did not end it earlier.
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
  // The switch is static, so it is turned on again for later tests.
  Item::itemFloating = true;
}

TEST_F(ItemScriptsTest, TheSleepingBagUnrollsWhileTheBodySleepsAndGoesAfterwards) {
  // The template must be registered before Instantiate can find it by name.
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
  // By now the bag may be gone, so the test searches by type instead of touching the old pointer.
  EXPECT_TRUE(eng::Engine::FindObjectsOfType<SleepingBagUse>().empty());
}

TEST_F(ItemScriptsTest, AWetTorchBurnsOutAndItsFlameGoes) {
  Item* torch = Spawn("torch", {3, 0});
  step(1);
  // The flame is the torch's first child; the order of children matters here.
  eng::GameObject* fire = torch->transform().GetChild(0)->gameObject();
  EXPECT_TRUE(fire->activeSelf());
  torch->condition = 0.5f;
  // Wetted once, the torch loses its remaining half within 0.6 s.
  torch->wetTime = eng::Time::time();
  simulate(0.6f);
  EXPECT_FLOAT_EQ(torch->condition, 0);  // not below 0
  EXPECT_FALSE(fire->activeSelf());
}

TEST_F(ItemScriptsTest, AWornJetpackThrustsWhileUpIsHeld) {
  Item* pack = Spawn("jetpack", {0, 0});
  step(1);
  // The pack has to be worn; lying beside the body it would not be the one that lifts it.
  body->WearWearable(pack);
  step(1);
  const float start = pack->condition;
  const float y0 = body->transform().position().y;
  simulate(0.5f);
  // This idle half second shows that wearing alone uses nothing up.
  EXPECT_FLOAT_EQ(pack->condition, start);  // idle without the key
  auto& in = eng::InputSystem::current();
  in.PressKey(eng::KeyCode::W);
  simulate(0.5f);
  in.ReleaseKey(eng::KeyCode::W);
  EXPECT_LT(pack->condition, start);
  // Thrust costs 0.0135 of condition per second, so half a second takes 0.00675.
  EXPECT_NEAR(pack->condition, start - 0.0135f * 0.5f, 0.001f);
  EXPECT_GT(body->transform().position().y, y0 + 0.5f);
}

}  // namespace
