/*
 * Checks how a limb's wounds change from frame to frame: bleeding, infection, pain, fractures,
 * prosthesis wear and cooling. Most tests make a resting body, write the limb's fields directly
 * and let step or simulate run the update that applies the rules. The infection roll is the
 * exception and calls the limb's Step itself to get one roll at a time. Limbs also affect their
 * neighbours and the body, so a few tests look at adjacent limbs, temperature or mood as well.
 */
#include <gtest/gtest.h>

#include "BodyTestSupport.h"
#include "body/ChilledLimb.h"
#include "engine/core/Random.h"

namespace {
using bodytest::BodyTest;

TEST_F(BodyTest, IntactSkinCannotBleedAndWoundedSkinCapsTheBleed) {
  Body* b = MakeRestingBody();
  Limb* l = b->limb(4);
  l->bleedAmount = 20;
  step(1);
  EXPECT_EQ(l->bleedAmount, 0);
  l->skinHealth = 70;
  l->bleedAmount = 50;
  step(1);
  // The cap matches the missing skin: 100 − 70 = 30.
  EXPECT_LE(l->bleedAmount, 30);
}

TEST_F(BodyTest, ProsthesisNeitherBleedsNorHurtsAndWearsDown) {
  Body* b = MakeRestingBody();
  Limb* l = b->limb(10);
  l->prostheticInfo.hasProsthetic = true;
  l->pain = 50, l->bleedAmount = 5, l->infected = true;
  l->skinHealth = 80;  // 20 skin damage cost 1 integrity
  step(1);
  EXPECT_EQ(l->pain, 0);
  EXPECT_EQ(l->bleedAmount, 0);
  EXPECT_FALSE(l->infected);
  // On a prosthesis muscleHealth serves as its integrity, here 100 − 1.
  EXPECT_NEAR(l->muscleHealth, 99, 1e-4f);
  l->shrapnel = 1;
  b->moveDir = {1, 0};
  const float before = l->muscleHealth;
  simulate(1);
  EXPECT_NEAR(before - l->muscleHealth, 0.66f, 0.02f);
  // At about 0.66 a second this remnant is gone well within the 0.2 s, and reaching zero takes the
  // limb off.
  l->muscleHealth = 0.001f;
  simulate(0.2f);
  EXPECT_TRUE(l->dismembered);
  EXPECT_TRUE(b->limb(11)->dismembered);  // the foot below goes with it
  EXPECT_FALSE(b->limb(9)->dismembered);
}

TEST_F(BodyTest, ShrapnelStopsClottingAndSkinHealing) {
  Body* b = MakeRestingBody();
  simulate(1.5f);
  Limb* l = b->limb(7);
  l->shrapnel = 1;
  l->skinHealth = 50;
  l->bleedAmount = 10;
  simulate(5);
  EXPECT_NEAR(l->bleedAmount, 10, 1e-4f);
  EXPECT_NEAR(l->skinHealth, 50, 1e-4f);
}

TEST_F(BodyTest, InfectionChancePerRoll) {
  // base x q below 1; 1 - 2^-(base-1) x (1-q) above.
  struct Case { float setting; float skin; float bleed; float expected; };
  // The skin value, about 45.2, is solved from q = 0.23 · (1 − skin/80) for q = 0.1. A setting of
  // 2 then gives 1 − 2^-1 · 0.9 = 0.55, and 0.5 gives 0.5 · 0.1 = 0.05.
  const Case cases[] = {{2, 80.0f * (1 - 0.1f / 0.23f), 0, 0.55f}, {0.5f, 80.0f * (1 - 0.1f / 0.23f), 0, 0.05f}};
  for (const auto& c : cases) {
    SetRunSetting("infectionchance", c.setting);
    Body* b = MakeRestingBody();
    int infected = 0;
    // With 4000 rolls the standard error near 0.55 is about 0.008, so the tolerance of 0.03 leaves
    // nearly four of them.
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
      Limb* l = b->limb(3);
      // The flag is cleared and the wound restored before each roll, so every roll has the same
      // odds and a success counts once.
      l->infected = false;
      l->skinHealth = c.skin;
      l->bleedAmount = c.bleed;
      l->Step(50);  // past the countdown: exactly one roll
      infected += l->infected ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<float>(infected) / n, c.expected, 0.03f) << c.setting;
    eng::Engine::DestroyImmediate(b->gameObject());
  }
}

TEST_F(BodyTest, HighInfectionSpreadsAndEatsMuscle) {
  Body* b = MakeRestingBody();
  Limb* l = b->limb(4);
  l->infected = true;
  l->infectionAmount = 95;
  step(1);
  EXPECT_TRUE(b->limb(3)->infected);
  EXPECT_TRUE(b->limb(5)->infected);
  // Only the direct neighbours 3 and 5 catch it within this frame.
  EXPECT_FALSE(b->limb(6)->infected);
  EXPECT_LT(l->muscleHealth, 100);
}

TEST_F(BodyTest, InfectionGrowsByImmunityAndRaisesAFever) {
  Body* b = MakeRestingBody();
  simulate(0.6f);  // the half-second tick sets the immunity factor
  b->curImmunityMult = 1;
  b->halfSecondCheckTime = -1000;  // keep it there
  Limb* l = b->limb(4);
  l->skinHealth = 50;
  l->infected = true;
  l->infectionAmount = 50;
  const float t0 = b->temperature;
  simulate(10);
  // The rate is 7.2 a minute, so ten seconds add 1.2 and the amount reaches 51.2.
  EXPECT_NEAR(l->infectionAmount, 50 + 10 * 7.2f / 60, 0.01f);
  EXPECT_NEAR(b->temperature - t0, 10 * 0.02f, 0.002f);
  l->disinfectionTime = 100;  // disinfection turns the growth around
  simulate(1);
  EXPECT_LT(l->infectionAmount, 50 + 10 * 7.2f / 60);
}

TEST_F(BodyTest, HealOnABrokenLimbMendsItNextFrame) {
  Body* b = MakeRestingBody();
  Limb* l = b->limb(9);
  l->broken = true;
  l->boneHealTimer = 100;
  l->muscleHealth = 40;
  l->Heal();
  // Taken after Heal but before the frame, because the gain of 5 arrives with the mending in that
  // frame.
  const float mood = b->happiness;
  step(1);
  EXPECT_FALSE(l->broken);
  EXPECT_NEAR(l->muscleHealth, 100, 1e-3f);
  EXPECT_NEAR(b->happiness - mood, 5, 0.01f);
}

TEST_F(BodyTest, ColdNumbsPainAndDisinfectionKeepsTheLonger) {
  Body* b = MakeRestingBody();
  Limb* l = b->limb(0);
  b->temperature = 31.9f;
  step(1);
  // Cold pushes pain below zero, by 5 a second over a frame of 1/60 s; the second frame must not
  // take it lower.
  EXPECT_NEAR(l->pain, -5.0f / 60, 1e-4f);
  step(1);
  EXPECT_GE(l->pain, -5.0f / 60 - 1e-4f);
  l->disinfectionTime = 60;
  l->SetDisinfect(30);
  // A shorter treatment does not cut a longer one short.
  EXPECT_EQ(l->disinfectionTime, 60);
  EXPECT_EQ(l->totalForce() > 0, true);
}

TEST_F(BodyTest, TotalForceOfAHealthyLimbIsOne) {
  Body* b = MakeRestingBody();
  EXPECT_NEAR(b->limb(3)->totalForce(), 1, 1e-5f);
  b->limb(3)->dislocated = true;
  EXPECT_EQ(b->limb(3)->totalForce(), 0);
  b->curAdrenaline = 100;
  b->limb(4)->pain = 50;
  // Full adrenaline cancels the loss of force that a pain of 50 would bring.
  EXPECT_NEAR(b->limb(4)->totalForce(), 1, 1e-5f);
}

TEST_F(BodyTest, ColdPackRelievesPainForItsTime) {
  Body* b = MakeRestingBody();
  Limb* l = b->limb(4);
  auto* pack = l->gameObject()->AddComponent<ChilledLimb>();
  pack->timeLeft = pack->maxTime = 150;
  l->skinHealth = 0;
  l->pain = 100;
  simulate(10);
  // Ten seconds at 1 + 1.5 take off about 25; the bound asks for 24, leaving one point of slack.
  EXPECT_LT(l->pain, 100 - 10 - 14);  // 1 per second toward the resting pain plus 1.5 from the pack
  // Together with the first ten seconds this makes 151 s, past the pack's 150, and by then the
  // component has removed itself.
  simulate(141);
  EXPECT_EQ(l->gameObject()->GetComponent<ChilledLimb>(), nullptr);
}

}  // namespace
