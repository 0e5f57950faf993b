// Contact with the world's liquid cells: drag and lift, washing and dirt,
// burning limbs and destroying items in magma, and the entry splash.
#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "items/ItemsFixture.h"
#include "substances/LiquidAffect.h"
#include "world/FluidManager.h"

namespace {

class LiquidContactTest : public itemstest::ItemsTest {
 protected:
  eng::Vector2Int CellAt(const eng::Component* c) {
    return world->WorldToBlockPos(eng::Vector2(c->gameObject()->transform().position()));
  }
  void Flood(const eng::Component* c, uint8_t kind) {
    auto cell = CellAt(c);
    fluids->SetLiquid(cell.x, cell.y, kind);
  }
};

TEST_F(LiquidContactTest, LiquidSlowsAndLiftsWhatLiesInIt) {
  Item* rock = Spawn("rock", {0.3f, 0.3f});
  step(1);
  Flood(rock, liquid::kWater);
  rock->rb->SetVelocity({2, -10});
  rock->affect->Step(0.02f);
  EXPECT_NEAR(rock->rb->velocity().x, 2 * 0.915f, 1e-4);
  EXPECT_NEAR(rock->rb->velocity().y, -10 * 0.915f + 0.6f, 1e-4);
  EXPECT_TRUE(rock->affect->wasWater);
  Flood(rock, 0);
  rock->affect->Step(0.02f);
  EXPECT_FALSE(rock->affect->wasWater);
}

TEST_F(LiquidContactTest, MagmaBurnsALimbThroughItsArmourAndDestroysItems) {
  Limb* arm = body->limbs[4];
  for (float protection : {0.0f, 1.0f}) {
    SCOPED_TRACE(protection);
    body->bonusLimbProtection = protection;
    const float r = arm->GetArmorReduction();
    EXPECT_FLOAT_EQ(r, 1 + protection);
    Flood(arm, liquid::kMagma);
    arm->skinHealth = 100;
    arm->affect->Step(0.5f);
    EXPECT_NEAR(100 - arm->skinHealth, 33.3f * 0.5f / r, 1e-3);
    EXPECT_GE(body->adrenaline, 50);
    Flood(arm, 0);
  }
  Item* rock = Spawn("rock", {0.3f, 0.3f});
  eng::Handle<Item> h(rock);
  step(1);
  Flood(rock, liquid::kMagma);
  step(2);
  EXPECT_FALSE(h);
}

TEST_F(LiquidContactTest, WashingInWaterDirtiesTheWater) {
  LiquidAffect* a = body->bodyAffect;
  ASSERT_NE(a, nullptr);
  body->dirtyness = 30;
  body->dirtReduceTime = 0;
  const float wet = body->wetness;
  Flood(body, liquid::kWater);
  for (int i = 0; i < 17; ++i) a->Step(0.02f);  // 0.34 s: one wash
  EXPECT_NEAR(body->dirtyness, 20, 1e-4);
  EXPECT_NEAR(body->wetness - wet, 15 * 0.34f, 1e-3);
  auto cell = CellAt(body);
  EXPECT_EQ(fluids->GetLiquid(cell.x, cell.y), liquid::kDirtyWater);
  // In dirty water nothing more washes off; oil dirties.
  for (int i = 0; i < 20; ++i) a->Step(0.02f);
  EXPECT_NEAR(body->dirtyness, 20, 1e-4);
  Flood(body, liquid::kOil);
  a->Step(0.5f);
  EXPECT_NEAR(body->dirtyness, 25, 1e-4);
}

TEST_F(LiquidContactTest, EntriesWithinAFifthOfASecondSplashOnce) {
  // Clear of the body, whose posed limbs would enter the flooded cell too.
  Item* a = Spawn("rock", {5.3f, 0.3f});
  Item* b = Spawn("rock", {5.3f, 0.3f});
  step(1);
  Flood(a, liquid::kWater);
  a->rb->SetVelocity({0, -5});
  a->affect->Step(0.02f);
  const float first = LiquidAffect::lastSplash;
  EXPECT_FLOAT_EQ(first, eng::Time::time());
  step(5);  // 0.1 s later
  b->rb->SetVelocity({0, -5});
  b->affect->Step(0.02f);
  EXPECT_TRUE(b->affect->wasWater);
  EXPECT_FLOAT_EQ(LiquidAffect::lastSplash, first);
  // Staying in the liquid is no new entry.
  step(15);
  a->affect->Step(0.02f);
  EXPECT_FLOAT_EQ(LiquidAffect::lastSplash, first);
}

}  // namespace
