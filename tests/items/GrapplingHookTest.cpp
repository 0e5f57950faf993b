// The grappling hook of the real template: it shoots along the aim, latches
// on the ground, flings the body on the next use and comes back to the barrel;
// each shot costs charge and an empty hook does nothing.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "items/BatteryItem.h"
#include "items/GrapplingHook.h"
#include "items/GearTemplates.h"
#include "items/ItemsFixture.h"

namespace {

class GrapplingHookTest : public itemstest::ItemsTest {
 protected:
  GrapplingHook* hook = nullptr;
  Item* item = nullptr;
  void SetUp() override {
    ItemsTest::SetUp();
    item = Spawn("grapplinghook", {0, 0});
    body->PickUpItem(item, 0, true);
    hook = item->GetComponent<GrapplingHook>();
    step(1);
  }
  eng::Vector2 BodyPos() const { return {body->transform().position().x, body->transform().position().y}; }
};

TEST_F(GrapplingHookTest, ShootsLatchesFlingsAndReelsBack) {
  ASSERT_NE(hook, nullptr);
  const float charge = item->condition;
  Wall(BodyPos() + eng::Vector2{12, 0}, {1, 10});
  body->targetLookPos = BodyPos() + eng::Vector2{12, 0};
  item->Stats().useAction(body, item);
  ASSERT_TRUE(hook->fired);
  ASSERT_TRUE(hook->hook);
  // A large battery of 300: a shot costs 0.02 / 3 of the charge.
  EXPECT_NEAR(item->condition, charge - 0.02f / 3, 1e-6f);
  EXPECT_EQ(item->GetComponent<eng::SpriteRenderer>()->sprite, hook->firedSprite);
  // A second use while it flies does nothing.
  hook->Use(body);
  EXPECT_FALSE(hook->pulling);
  for (int i = 0; i < 30 && !hook->hookLatched; ++i) step(1);
  ASSERT_TRUE(hook->hookLatched);
  EXPECT_EQ(hook->hook->bodyType(), eng::RigidbodyType2D::Static);
  EXPECT_TRUE(hook->lineRenderer->enabled());

  const eng::Vector2 to = (eng::Vector2{hook->hook->transform().position().x, hook->hook->transform().position().y} -
                           eng::Vector2{item->transform().position().x, item->transform().position().y}).normalized();
  hook->Use(body);
  EXPECT_TRUE(hook->pulling);
  EXPECT_FALSE(hook->hookLatched);
  EXPECT_NEAR(body->rb->velocity().x, to.x * 50, 0.01f);
  EXPECT_NEAR(body->rb->velocity().y, to.y * 50, 0.01f);
  EXPECT_NEAR(item->condition, charge - 0.02f / 3, 1e-6f);  // pulling costs nothing

  for (int i = 0; i < 120 && hook->fired; ++i) step(1);
  EXPECT_FALSE(hook->fired);
  EXPECT_FALSE(hook->pulling);
  EXPECT_FALSE(hook->hook);
  EXPECT_FALSE(hook->lineRenderer->enabled());
  EXPECT_EQ(item->GetComponent<eng::SpriteRenderer>()->sprite, hook->normSprite);
}

TEST_F(GrapplingHookTest, WithoutChargeNothingHappens) {
  item->GetComponent<BatteryItem>()->UnloadBattery(true);
  step(1);
  body->targetLookPos = BodyPos() + eng::Vector2{5, 0};
  hook->Use(body);
  EXPECT_FALSE(hook->fired);
  EXPECT_FALSE(hook->hook);
}

}  // namespace
