// Impacts on each class of limb, fractures from a fall, and the last stand's
// cooling of magma, on the movement test terrain.
#include <gtest/gtest.h>

#include "body/MovementFixture.h"
#include <cmath>

#include "creatures/Talker.h"
#include "engine/core/Random.h"

namespace {

using movetest::MovementTest;

struct HitCase {
  const char* name;
  int limb;
  float force;
  bool prosthesis;
  bool breaks;
  float muscleLoss, skinLeft;     // skinLeft < 0: not checked (the skin roll is random)
  float bleedInside, bleedRolled; // internal bleeding: always, plus this on the 0.66 roll
  float consciousnessLoss;
  float brainLoss, brainRolled;   // brain damage: always, plus this on the 0.25 roll
};

// Forces in jump speeds (20): 2.5 hurts without breaking, 7.5 dislocates and
// breaks whatever the rolls.
TEST_F(MovementTest, AHitOnEachClassOfLimb) {
  const HitCase cases[] = {
      {"head", 0, 50, false, false, 16.5f, -1, 0, 11, 80, 2, 1.25f},
      {"upper torso (vital)", 1, 50, false, false, 16.5f, -1, 0, 11, 0, 0, 0},
      {"lower torso (abdomen)", 2, 50, false, false, 16.5f, -1, 0, 0, 0, 0, 0},
      {"forearm", 4, 50, false, false, 16.5f, -1, 0, 0, 0, 0, 0},
      {"shin", 10, 50, false, false, 16.5f, -1, 0, 0, 0, 0, 0},
      {"head, hard", 0, 150, false, true, 49.5f, 17.5f, 34, 33, 240, 24, 3.75f},
      {"upper torso, hard", 1, 150, false, true, 49.5f, 17.5f, 34, 33, 0, 0, 0},
      {"lower torso, hard", 2, 150, false, true, 49.5f, 17.5f, 10, 0, 0, 0, 0},
      {"forearm, hard", 4, 150, false, true, 49.5f, 17.5f, 10, 0, 0, 0, 0},
      {"shin, hard", 10, 150, false, true, 49.5f, 17.5f, 10, 0, 0, 0, 0},
      // A prosthesis adds one to the armour divisor, loses no skin to the break and shows no bone.
      {"prosthetic forearm, hard", 4, 150, true, true, 24.75f, 75.25f, 10, 0, 0, 0, 0},
  };
  WorldGeneration::runSettings["disfigurement"] = false;  // a broken head may disfigure: not here
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Body* b = Spawn(0);
    b->triedRollingLastStand = true;
    Limb* l = b->limb(c.limb);
    if (c.prosthesis) {
      Limb::ProstheticInfo p;
      p.hasProsthetic = true;
      p.armorChange = 1;
      l->AttachProsthetic(p, true);
    }
    const float brain = b->brainHealth, consciousness = b->consciousness, pain = l->pain;
    const float adrenaline = b->adrenaline;
    ASSERT_NE(b->talker, nullptr);
    b->talker->timeSinceTalked = 0;
    l->ImpactDamage(c.force, {0, -1});
    // A break or a dislocation lets the body speak at once.
    EXPECT_EQ(b->talker->timeSinceTalked >= 999, c.breaks);

    EXPECT_NEAR(100 - l->muscleHealth, c.muscleLoss, 1e-3f);
    if (c.skinLeft >= 0) {
      EXPECT_NEAR(l->skinHealth, c.skinLeft, 1e-3f);
    }
    EXPECT_EQ(l->broken, c.breaks);
    EXPECT_EQ(l->dislocated, c.breaks);
    EXPECT_EQ(l->brokenBoneObj != nullptr, c.breaks && !c.prosthesis);
    const float inside = b->internalBleeding;
    EXPECT_TRUE(std::fabs(inside - c.bleedInside) < 1e-3f || std::fabs(inside - c.bleedInside - c.bleedRolled) < 1e-3f)
        << inside;
    EXPECT_NEAR(consciousness - b->consciousness, c.consciousnessLoss, 1e-3f);
    const float lost = brain - b->brainHealth;
    EXPECT_TRUE(std::fabs(lost - c.brainLoss) < 1e-3f || std::fabs(lost - c.brainLoss - c.brainRolled) < 1e-3f) << lost;
    const float r = c.prosthesis ? 2.0f : 1.0f;
    // The break and the dislocation add their own pain and adrenaline on top.
    EXPECT_GE(l->pain - pain, c.force * 0.4f / r - 1e-3f);
    EXPECT_GE(b->adrenaline - adrenaline, c.force * 0.075f / r - 1e-3f);
    if (!c.breaks) {
      EXPECT_NEAR(l->pain - pain, c.force * 0.4f / r, 1e-3f);
      EXPECT_NEAR(b->adrenaline - adrenaline, c.force * 0.075f / r, 1e-3f);
    }
    eng::Engine::Destroy(b->gameObject());
    step(1);
  }
}

// A fall from high up: the landing throws the body down and its limbs break on the floor.
TEST_F(MovementTest, AHighFallBreaksBones) {
  Body* b = Spawn(0);
  b->triedRollingLastStand = true;
  // Each limb that hits the floor at the speed of this fall breaks with a
  // chance of about a third: three falls leave at least one broken bone.
  int broken = 0;
  for (int fall = 0; fall < 3 && broken == 0; ++fall) {
    if (!b->standing) b->Stand(true);
    Place(b, 0, kFloor + 85);
    seconds(3.5f);
    EXPECT_TRUE(world->hasRagdolled);
    for (Limb* l : b->limbs) broken += l->broken;
  }
  EXPECT_GE(broken, 1);
  float pain = 0;
  for (Limb* l : b->limbs) pain += l->pain;
  EXPECT_GT(pain, 100);
}

// A recovering body turns the magma around it to obsidian.
TEST_F(MovementTest, ALastStandSetsNearbyMagmaToStone) {
  Body* b = Spawn(0);
  const eng::Vector2Int feet = world->WorldToBlockPos(Pos(b) + eng::Vector2{0, -Half(b) + 0.5f});
  for (int dx = -2; dx <= 2; ++dx) fluids->SetLiquid(feet.x + dx, feet.y, liquid::kMagma);
  fluids->SetLiquid(feet.x + 20, feet.y, liquid::kMagma);  // well outside five units
  b->lastLastChanceHappiness = eng::AnimationCurve::Constant(-100, 100, 2);
  b->TryLastStand();
  ASSERT_TRUE(b->succesfullyRolledLastStand);
  int stone = 0;
  for (int dx = -2; dx <= 2; ++dx) {
    if (world->GetBlock(eng::Vector2Int{feet.x + dx, feet.y}) == 37) {
      ++stone;
      EXPECT_EQ(fluids->GetLiquid(feet.x + dx, feet.y), liquid::kNone);
    }
  }
  EXPECT_GE(stone, 4);  // 256 random points within five units miss a cell only rarely
  EXPECT_EQ(fluids->GetLiquid(feet.x + 20, feet.y), liquid::kMagma);
  EXPECT_STREQ(BlockInfo::NameKey(37), "obsidian");
}

}  // namespace
