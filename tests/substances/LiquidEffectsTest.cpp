// The liquids' effects on a real body: drinks change the body's fields by the
// exact amounts per dose, injections and applications act on the limb, and
// the timed effects run once a second for their duration.
#include <gtest/gtest.h>

#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/Vomiter.h"
#include "core/CoUtils.h"
#include "items/ItemsFixture.h"
#include "substances/Liquids.h"
#include "substances/Painkillers.h"

namespace {

// The body fields the effects change, before a dose.
struct Vitals {
  float thirst, hunger, temperature, happiness, sicknessAmount, stamina, energy, weightOffset, caffeinated,
      bloodVolume, bloodViscosity;
};
// Builds the struct by position, and each field is a float, so the order here must match the
// declaration of Vitals. A field added or moved in just one of the two places would shift the
// later values without a compile error.
Vitals Snap(const Body* b) {
  return {b->thirst,       b->hunger,       b->temperature, b->happiness,   b->sicknessAmount, b->stamina,
          b->energy,       b->weightOffset, b->caffeinated, b->bloodVolume, b->bloodViscosity};
}

class LiquidEffectsTest : public itemstest::ItemsTest {
 protected:
  Limb* arm() { return body->limbs[4]; }
  // Calls the registry row's limb effect directly, with no container in between, so nothing is
  // drained and only the liquid's own effect is measured. The id must name a registered liquid
  // that has a limb effect, since at() throws for an unknown key.
  void Inject(const char* id, float ml) { Liquids::Registry().at(id).onHealthUse(ml, arm()); }
  // Runs simulated time in steps of 0.02 s, 50 to the second. Adding 0.5 before the cast rounds to
  // the nearest step, so 5.5 s gives 275 steps and not 274 if the product lands just below.
  void Seconds(float s) { step(static_cast<int>(s * 50 + 0.5f), 0.02f); }
};

TEST(LiquidRegistryEffectsTest, EveryRowDrinksAndOnlyLimbLiquidsHaveALimbEffect) {
  for (auto& [id, t] : Liquids::Registry()) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(static_cast<bool>(t.onDrink));
    // Equality checks both directions: a usable or injectable liquid without a limb effect fails,
    // and so does a limb effect on a liquid with neither flag.
    EXPECT_EQ(static_cast<bool>(t.onHealthUse), t.healthUsable || t.injectable);
  }
}

TEST_F(LiquidEffectsTest, DrinkingChangesTheBodyByTheRowsAmountsPerDose) {
  struct Delta {
    const char* id;
    float ml;
    float thirst, hunger, temperature, happiness, sickness, stamina, energy, weight, caffeine;
  };
  // Values are positional, in the order of Delta, and each is the whole change for the dose, not a
  // rate. Water at 500 mL gives 45 thirst and -1.25 temperature, half of its 90 and -2.5 per
  // litre. Oil is dosed at 0 mL to isolate the part of its effect that does not scale, a flat -3
  // mood.
  const Delta cases[] = {
      {"water", 500, 45, 0, -1.25f, 0, 0, 0, 0, 0, 0},
      {"carbonatedwater", 1000, 90, 0, -2.5f, 8, 0, 0, 0, 0, 0},
      {"coffee", 250, 30, 0, 0, 6.25f, 37.5f, 62.5f, 37.5f, 0.25f, 875},
      {"ketchup", 100, 6, 8, 0, -2.5f, 5, 0, 0, 1, 0},
      {"orangejuice", 200, 18, 0, -0.2f, -3, -5, 0, 0, 0.14f, 0},
      {"sportsdrink", 50, 6.5f, 0, 0, 0.25f, 1, 12.5f, 5, 0.5f, 0},
      {"powderedmilk", 30, -8, 8, 0, -0.5f, 4, 0, 0, 0.4f, 0},
      {"oliveoil", 100, 3, 8, 0, -1, 12, 0, 0, 2, 0},
      {"oil", 0, 0, 0, 0, -3, 0, 0, 0, 0, 0},
      {"saline", 750, 70, 0, 0, -4, 32, 0, 0, 0, 0},
      {"chocolatemilk", 500, 45, 12.5f, -1.25f, 5, 60, 0, 0, 1.5f, 0},
      {"heroin", 10, 0, 0, 0, 0, 2.5f, 0, 0, 0, 0},
      {"antivenom", 10, 0, 0, 0, 0, 2.4f, 0, 0, 0, 0},
      {"midgradestimulant", 50, 0, 0, 0, -1, 5, 0, 0, 0, 0},
      {"antibiotics", 20, 0, 0, 0, -1, 0, 0, 0, 0, 0},
  };
  for (const Delta& c : cases) {
    SCOPED_TRACE(c.id);
    body->hunger = 50;  // room below the cap of 125
    // Without the reset, gains would pile up from row to row, such as coffee's 62.5 stamina
    // followed by the sports drink's 12.5.
    body->stamina = body->energy = 0;
    // The snapshot comes after the resets, because the other fields carry over from earlier rows
    // and only differences are compared. No time is stepped between it and the checks, so timed
    // effects do not blur the numbers.
    const Vitals before = Snap(body);
    ASSERT_TRUE(Liquids::Drink(c.id, c.ml, body));
    EXPECT_NEAR(body->thirst - before.thirst, c.thirst, 1e-3);
    EXPECT_NEAR(body->hunger - before.hunger, c.hunger, 1e-3);
    EXPECT_NEAR(body->temperature - before.temperature, c.temperature, 1e-3);
    EXPECT_NEAR(body->happiness - before.happiness, c.happiness, 1e-3);
    EXPECT_NEAR(body->sicknessAmount - before.sicknessAmount, c.sickness, 1e-3);
    EXPECT_NEAR(body->stamina - before.stamina, c.stamina, 1e-3);
    EXPECT_NEAR(body->energy - before.energy, c.energy, 1e-3);
    EXPECT_NEAR(body->weightOffset - before.weightOffset, c.weight, 1e-3);
    EXPECT_NEAR(body->caffeinated - before.caffeinated, c.caffeine, 1e-3);
  }
}

TEST_F(LiquidEffectsTest, WorldFluidsAreSoftenedOnlyByAStrawInTheActiveHand) {
  Item* straw = Spawn("filterstraw", {0, 0});
  ASSERT_NE(straw, nullptr);
  body->PickUpItem(straw, 1 - body->handSlot, true);  // the other hand: no filter
  for (int i = 0; i < 20; ++i) Liquids::Drink("dirtywater", 1000, body);
  const float unfiltered = body->sicknessAmount;
  // A lower bound on the total, not an exact amount: twenty drinks of one litre must add up to
  // about 20 * 60 = 1200 sickness or more.
  EXPECT_GT(unfiltered, 20 * 60 - 1e-3);
  body->DropItem(straw);
  body->PickUpItem(straw, body->handSlot, true);
  const Vitals before = Snap(body);
  Liquids::Drink("dirtywater", 1000, body);
  // With the straw in the active hand the harm is gone, but the drink still counts: sickness and
  // mood stay put while thirst rises by 60 and the temperature falls by 2.5.
  EXPECT_FLOAT_EQ(body->sicknessAmount, before.sicknessAmount);
  EXPECT_FLOAT_EQ(body->happiness, before.happiness);
  EXPECT_NEAR(body->thirst - before.thirst, 60, 1e-3);
  EXPECT_NEAR(body->temperature - before.temperature, -2.5f, 1e-3);
}

TEST_F(LiquidEffectsTest, MoldVomitsOnlyAboveTwentyFiveMillilitres) {
  // The limit itself must not trigger vomiting, so 25 mL goes first; once the 26 mL dose has set
  // the flag, the negative check could no longer be made on this body.
  Liquids::Drink("mold", 25, body);
  EXPECT_FALSE(body->vomiter->vomiting);
  Liquids::Drink("mold", 26, body);
  EXPECT_TRUE(body->vomiter->vomiting);
}

TEST_F(LiquidEffectsTest, InjectionsAndApplicationsActOnTheLimbAndItsBody) {
  Inject("naloxone", 10);  // nothing without an opiate state
  EXPECT_EQ(body->GetComponent<Painkillers>(), nullptr);
  Inject("morphine", 10);
  ASSERT_NE(body->GetComponent<Painkillers>(), nullptr);
  // Morphine creates the opiate state that naloxone alone did not, and 10 mL is worth 9 points.
  // The next naloxone dose finds that state and stores 5 points of antagonist in it.
  EXPECT_FLOAT_EQ(body->GetComponent<Painkillers>()->opiateAmount, 9);
  Inject("naloxone", 10);
  EXPECT_FLOAT_EQ(body->GetComponent<Painkillers>()->antagonistAmount, 5);

  const Vitals before = Snap(body);
  // Half of 750 mL, so the thirst gain is half of the 70 that drinking 750 mL gives. The viscosity
  // falls by 50 * 375 / 750 = 25.
  Inject("saline", 375);
  EXPECT_NEAR(body->bloodVolume - before.bloodVolume, 20, 1e-3);
  EXPECT_NEAR(body->bloodViscosity - before.bloodViscosity, -25, 1e-3);
  EXPECT_NEAR(body->thirst - before.thirst, 35, 1e-3);

  // Wound glue: the pain is multiplied by 0.9 m (m = dose / 20 mL, at most 1).
  for (auto [ml, factor] : {std::pair{10.0f, 0.45f}, std::pair{40.0f, 0.9f}}) {
    // Pain is restored for each dose because the glue multiplies whatever is there. From 50, 10 mL
    // gives m = 0.5 and leaves 22.5, while 40 mL is capped at m = 1 and leaves 45.
    arm()->pain = 50;
    Liquids::Registry().at("woundglue").onHealthUse(ml, arm());
    EXPECT_NEAR(arm()->pain, 50 * factor, 1e-3);
  }
  // Disinfection only ever rises.
  arm()->disinfectionTime = 0;
  Liquids::Registry().at("disinfectant").onHealthUse(5, arm());
  EXPECT_FLOAT_EQ(arm()->disinfectionTime, 120);
  // Soap comes after the stronger disinfectant on purpose: an effect that simply assigned its own
  // time would replace the 120 already there.
  Liquids::Registry().at("soap").onHealthUse(100, arm());
  EXPECT_FLOAT_EQ(arm()->disinfectionTime, 120);
}

TEST_F(LiquidEffectsTest, LocalAnestheticNumbsForSixStepsAndWeakensForFour) {
  std::vector<float> force;
  arm()->pain = 40;
  Inject("localanesthetic", 1);
  // The effect acts on whole seconds, so a half-second offset puts samples at 0.5, 1.5 and so on
  // up to 6.5 s, clear of the moments when values change.
  Seconds(0.5f);  // sample between the steps
  for (int s = 0; s < 7; ++s) {
    force.push_back(arm()->forceMult);
    // The first six samples must read 0 pain. The seventh compares the pain with itself, so it
    // demands no particular value once the numbing is over.
    EXPECT_FLOAT_EQ(arm()->pain, s < 6 ? 0 : arm()->pain);
    Seconds(1);
  }
  // The samples at 0.5 to 3.5 s see no limb force, and from 4.5 s it is back at 1. The force
  // therefore returns two steps before the pain relief stops.
  EXPECT_EQ(force, (std::vector<float>{0, 0, 0, 0, 1, 1, 1}));
  EXPECT_FLOAT_EQ(CoUtils::DurationOf("localanesthetic" + arm()->gameObject()->name()), 0);
  // Two limbs run two timers.
  Limb* other = body->limbs[7];
  // The timer key is the liquid id followed by the limb's object name, so separate timers depend
  // on the limbs having different names. The last check of this test holds that condition.
  Liquids::Registry().at("reliefcream").onHealthUse(10, arm());
  Liquids::Registry().at("reliefcream").onHealthUse(10, other);
  EXPECT_GT(CoUtils::DurationOf("reliefcream" + arm()->gameObject()->name()), 0);
  EXPECT_GT(CoUtils::DurationOf("reliefcream" + other->gameObject()->name()), 0);
  EXPECT_NE(arm()->gameObject()->name(), other->gameObject()->name());
}

TEST_F(LiquidEffectsTest, TimedDrinksStackTheirTimeAndRunOncePerSecond) {
  body->brainHealth = 60;
  Liquids::Drink("mercury", 10, body);  // 20 s
  Seconds(5.5f);
  Liquids::Drink("mercury", 10, body);  // +20 s on the same timer
  // Five whole seconds have been used up, so 20 - 5 + 20 = 35. The sixth step has already run, but
  // its second is not over and still counts as remaining.
  EXPECT_FLOAT_EQ(CoUtils::DurationOf("mercury"), 35);
  const float brain = body->brainHealth;
  // Longer than the 35 s left, so the timer runs out inside this span. The 34 remaining steps cost
  // 34 * 0.05 = 1.7, and healing returns 50 * 0.003 = 0.15, for a net loss of 1.55.
  Seconds(50);
  // 40 steps in all, 6 of them before the mark; the brain heals 0.003 a second meanwhile.
  EXPECT_NEAR(brain - body->brainHealth, 34 * 0.05f - 50 * 0.003f, 0.02f);
  EXPECT_FLOAT_EQ(CoUtils::DurationOf("mercury"), 0);

  // A drink of 0 mL still runs its flat timer.
  Liquids::Drink("hotsauce", 0, body);
  EXPECT_FLOAT_EQ(CoUtils::DurationOf("hotsauce"), 25);
  EXPECT_FLOAT_EQ(CoUtils::HighestDurationOf("hotsauce"), 25);
}

TEST_F(LiquidEffectsTest, BrainGrowRagdollsAboveFortyMillilitresAndSetsItsSickness) {
  Liquids::Drink("braingrow", 40, body);
  EXPECT_EQ(body->mindWipe, nullptr);
  // The sickness is 1200 per 20 mL, so 40 mL gives 2400 and 41 mL gives 2460. The amount follows
  // the dose on both sides of the ragdoll limit.
  EXPECT_FLOAT_EQ(body->brainGrowSickness, 2400);
  body->brainGrowSickness = 0;
  Liquids::Drink("braingrow", 41, body);
  EXPECT_FALSE(body->standing);
  EXPECT_FLOAT_EQ(body->brainGrowSickness, 1200 * 41 / 20.0f);  // set, not added
}

TEST_F(LiquidEffectsTest, AHighGradeDrinkRunsTwoHundredStepsAndOverdosesWhenStacked) {
  Liquids::Drink("highgradestimulant", 100, body);
  EXPECT_FLOAT_EQ(CoUtils::DurationOf("highgradestimulant"), 200);
  Liquids::Drink("highgradestimulant", 100, body);
  // No time passes between the two drinks, so nothing has been counted down and the durations add
  // up exactly, 200 + 200. The overdose is checked only after 1.5 s, when the timed effect has had
  // time to run.
  EXPECT_FLOAT_EQ(CoUtils::DurationOf("highgradestimulant"), 400);
  Seconds(1.5f);
  EXPECT_EQ(body->overdoseIndex, 3);
}

}  // namespace
