/*
 * Checks the state a body carries from frame to frame: starting values, the thresholds for
 * consciousness, cardiac arrest and dying, mood, circulation, the last stand, periodic ticks, limb
 * loss and the ECG trace. Some tests write fields on a bare Body and query it directly. Others
 * take one from MakeRestingBody, change a few fields, advance frames with step or simulate and
 * read the result. Fields must be set after MakeRestingBody returns, since its first frame and its
 * resets would overwrite them. Many expectations after stepping carry a tolerance because ordinary
 * drains keep running in those frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BodyTestSupport.h"
#include "body/MindwipeScript.h"

namespace {
using bodytest::BodyTest;

// The body comes straight from CreateBody because MakeRestingBody would replace the drawn values
// with fixed ones. Hunger, thirst and energy are random, so they can only be checked as ranges,
// and only once the first frame has run.
TEST_F(BodyTest, NewBodyStartsAliveAndWithinTheNewRunRanges) {
  Body* b = BodyTemplate::CreateBody(0);
  EXPECT_EQ(b->temperature, 37);  // the creation step
  step(1);                        // before the first frame: the new-run draws
  EXPECT_TRUE(b->alive());
  EXPECT_TRUE(b->conscious());
  EXPECT_FALSE(b->isDying());
  EXPECT_FALSE(b->isCriticallyDying());
  EXPECT_TRUE(b->standing);
  EXPECT_GE(b->hunger, 80);
  EXPECT_LE(b->hunger, 115);
  EXPECT_GE(b->thirst, 85);
  EXPECT_LE(b->thirst, 112.5f);
  EXPECT_GE(b->energy, 80);
  EXPECT_EQ(b->lastStandTime, -10000);
  EXPECT_EQ(b->skills.STR, 9);
  EXPECT_NEAR(b->baseMass, 69.6f, 1e-3f);
  EXPECT_EQ(b->legLimbs.size(), 6u);
}

// Temperature 0 alone puts a bare Body in the dying state, which is why the other tests that query
// a bare Body for dying or mood first set its temperature to 37.
TEST_F(BodyTest, ComponentBeforeItsCreationStepCountsAsDying) {
  Body b;  // not on an object: temperature 0
  EXPECT_TRUE(b.isDying());
  EXPECT_EQ(b.bloodPressureReadout, "120/80");
}

TEST_F(BodyTest, LoadedRunKeepsTheSavedValues) {
  Body::loadedRun = true;
  // The object is inactive while the component is added and filled, so the saved values are in
  // place before its first frame. With loadedRun set, that frame must not draw new ones over them.
  auto* go = eng::GameObject::Create("Saved");
  go->SetActive(false);
  Body* b = go->AddComponent<Body>();
  b->hunger = 42, b->thirst = 33, b->energy = 12, b->heartRate = 90, b->lastStandTime = 5;
  go->SetActive(true);
  step(1);
  EXPECT_NEAR(b->hunger, 42, 0.01f);
  EXPECT_NEAR(b->thirst, 33, 0.01f);
  EXPECT_NEAR(b->lastStandTime, 5, 0.01f);
}

TEST_F(BodyTest, ConditionThresholds) {
  Body* b = MakeRestingBody();
  struct Case { const char* what; std::function<void(Body&)> set; std::function<bool(const Body&)> test; bool expect; };
  const Case cases[] = {
      {"consciousness 30 is not conscious", [](Body& x) { x.consciousness = 30; }, [](const Body& x) { return x.conscious(); }, false},
      {"consciousness 30.01 is conscious", [](Body& x) { x.consciousness = 30.01f; }, [](const Body& x) { return x.conscious(); }, true},
      {"heart rate 20 is not arrest", [](Body& x) { x.heartRate = 20; }, [](const Body& x) { return x.inCardiacArrest(); }, false},
      {"heart rate 19.9 is arrest", [](Body& x) { x.heartRate = 19.9f; }, [](const Body& x) { return x.inCardiacArrest(); }, true},
      {"pressure 80 is not dying", [](Body& x) { x.bloodPressure = 80; }, [](const Body& x) { return x.isDying(); }, false},
      {"pressure 170 is not dying", [](Body& x) { x.bloodPressure = 170; }, [](const Body& x) { return x.isDying(); }, false},
      {"pressure 79.9 is dying", [](Body& x) { x.bloodPressure = 79.9f; }, [](const Body& x) { return x.isDying(); }, true},
      {"fibrillation 1 with rising is not dying", [](Body& x) { x.fibrillationProgress = 1; x.fibrillationForced = true; }, [](const Body& x) { return x.isDying(); }, false},
      {"fibrillation 1.1 with rising is dying", [](Body& x) { x.fibrillationProgress = 1.1f; x.fibrillationForced = true; }, [](const Body& x) { return x.isDying(); }, true},
      {"fibrillation 50 without rising is not dying", [](Body& x) { x.fibrillationProgress = 50; }, [](const Body& x) { return x.isDying(); }, false},
      {"fibrillation 61 is critical", [](Body& x) { x.fibrillationProgress = 61; }, [](const Body& x) { return x.isCriticallyDying(); }, true},
  };
  for (const auto& c : cases) {
    // A fresh Body per case keeps one case's change out of the next. The limb list comes from the
    // resting body, so the Limb objects are shared and a case must not alter one.
    Body copy;
    copy.temperature = 37;
    copy.limbs = b->limbs;
    c.set(copy);
    EXPECT_EQ(c.test(copy), c.expect) << c.what;
  }
}

// The assertions build on each other: a field keeps its value until a later line changes it.
// Hunger and thirst at 40 still cost nothing, while -60 in both costs 36 together.
TEST_F(BodyTest, TotalHappinessTerms) {
  Body b;
  b.temperature = 37;
  EXPECT_FLOAT_EQ(b.totalHappiness(), 0);
  b.hunger = 40, b.thirst = 40;
  EXPECT_FLOAT_EQ(b.totalHappiness(), 0);
  b.hunger = -60, b.thirst = -60;
  EXPECT_FLOAT_EQ(b.totalHappiness(), -36);
  b.hunger = 100, b.thirst = 250;  // overhydration gives nothing
  EXPECT_FLOAT_EQ(b.totalHappiness(), 0);
  // For character 2 the mood is expected at 0.66 of the raw value: 151.515 x 0.66 is 100, in
  // either sign.
  b.charType = 2;
  b.happiness = 151.515f;
  EXPECT_NEAR(b.totalHappiness(), 100, 0.01f);
  b.happiness = -151.515f;
  EXPECT_NEAR(b.totalHappiness(), -100, 0.01f);
  // Wetness 40 costs 2 without gills and gives 2 with them. The horror level of 100 then halves
  // that gain to 1.
  b.charType = 0, b.happiness = 0, b.wetness = 40;
  EXPECT_FLOAT_EQ(b.totalHappiness(), -2);
  b.hasGills = true;
  EXPECT_FLOAT_EQ(b.totalHappiness(), 2);
  b.horrifiedLevel = 100;
  EXPECT_FLOAT_EQ(b.totalHappiness(), 1);
}

// No frame runs between adding the component and the last check, so the wipe must act on the query
// at once. The first check proves that the mood was really low beforehand.
TEST_F(BodyTest, MindWipeZeroesTheMood) {
  Body* b = MakeRestingBody();
  b->happiness = -80;
  b->traumaAmount = 50;
  EXPECT_LT(b->totalHappiness(), -50);
  b->gameObject()->AddComponent<MindwipeScript>();
  EXPECT_FLOAT_EQ(b->totalHappiness(), 0);
}

TEST_F(BodyTest, Conversions) {
  Body b;
  EXPECT_FLOAT_EQ(Body::bloodToLitersBody(0), 2.5f);
  EXPECT_FLOAT_EQ(Body::bloodToLiters(40), 1.0f);
  b.bloodVolume = 0;
  EXPECT_FLOAT_EQ(b.bloodVolumePercentage(), 0.5f);
  b.bloodVolume = 100;
  EXPECT_FLOAT_EQ(b.bloodVolumePercentage(), 1.0f);
  b.internalBleeding = 40;
  EXPECT_FLOAT_EQ(b.IntBleedingClamped(), 25);
  // Two samples of 10 and 20 average to 3, not 15: the sum of 30 is spread over ten entries, so
  // samples not yet taken count as zero.
  b.lastHappiness = {10, 20};
  EXPECT_FLOAT_EQ(b.AverageHappiness(), 3);
  EXPECT_FLOAT_EQ(Body::SleepQualityToRegen(3), 1.25f);
  EXPECT_FLOAT_EQ(Body::SleepQualityToRegen(7), 1.0f);
}

TEST_F(BodyTest, BothEyesGoneIsClearedWithoutALostEye) {
  Body* b = MakeRestingBody();
  b->bothEyesGone = true;
  step(1);
  EXPECT_FALSE(b->bothEyesGone);
}

TEST_F(BodyTest, CirculationEdges) {
  Body* b = MakeRestingBody();
  // Just under the arrest limit of 20 the rate drops to 0 within one frame, and the next 30 frames
  // show that it does not recover by itself.
  b->heartRate = 19.9f;
  step(1);
  EXPECT_EQ(b->heartRate, 0);
  step(30);
  EXPECT_EQ(b->heartRate, 0);
  // Readouts round halves to even.
  Body* c = MakeRestingBody();
  // The second figure is a little under two thirds of the first: two thirds of 120 would print as
  // 80, but 79 is expected. UpdateReadouts is called directly so that no frame shifts the pressure
  // first.
  const std::pair<float, const char*> readouts[] = {{120.5f, "120/80"}, {121.5f, "122/80"}, {120, "120/79"}, {0, "0/0"}};
  for (auto [pressure, text] : readouts) {
    c->bloodPressure = pressure;
    c->UpdateReadouts();
    EXPECT_EQ(c->bloodPressureReadout, text);
  }
  c->respiratoryRate = 42;  // 10.5 breaths
  c->UpdateReadouts();
  EXPECT_EQ(c->respiratoryRateReadout, "10/m");
}

TEST_F(BodyTest, FibrillationStartsFromZeroAndStopsTheHeartAtFull) {
  Body* b = MakeRestingBody();
  // An unforced start only seeds the progress from 0 to 0.1. At 50 the same call changes nothing,
  // and only the call with true sets the forced flag.
  b->TryStartFibrillation(false);
  EXPECT_FLOAT_EQ(b->fibrillationProgress, 0.1f);
  b->fibrillationProgress = 50;
  b->TryStartFibrillation(false);
  EXPECT_FLOAT_EQ(b->fibrillationProgress, 50);
  EXPECT_FALSE(b->fibrillationForced);
  b->TryStartFibrillation(true);
  EXPECT_TRUE(b->fibrillationForced);
  // Starting just below 100 saves simulating the whole climb; the six frames that follow cover the
  // last 0.01. Reaching full stops the heart and also clears the forced flag.
  b->fibrillationProgress = 99.99f;
  simulate(0.1f);
  EXPECT_EQ(b->heartRate, 0);
  EXPECT_FALSE(b->fibrillationForced);
  // Without rising conditions it falls by 0.75 per second.
  Body* c = MakeRestingBody();
  c->fibrillationProgress = 10;
  simulate(2);
  EXPECT_NEAR(c->fibrillationProgress, 8.5f, 0.05f);
}

TEST_F(BodyTest, PainShockKnocksOut) {
  Body* b = MakeRestingBody();
  b->painShock = 0.7f;
  step(2);
  EXPECT_LT(b->consciousness, 1);  // set to 0 each frame, then it rises by one frame's step
  EXPECT_FALSE(b->standing);
}

TEST_F(BodyTest, AdrenalineRisesDuringALastStand) {
  Body* b = MakeRestingBody();
  // A positive lastStandTime adds 5 adrenaline per second, so 2 s give 10. Once it is negative the
  // level falls by 1.7 per second.
  b->lastStandTime = 100;
  simulate(2);
  EXPECT_NEAR(b->adrenaline, 10, 0.1f);
  b->lastStandTime = -1;
  simulate(1);
  EXPECT_NEAR(b->adrenaline, 10 - 1.7f, 0.1f);
}

TEST_F(BodyTest, LastStandRollUsesTheOldestMood) {
  Body* b = MakeRestingBody();
  // Every sample is filled, so the outcome does not depend on which one the roll reads. A failed
  // roll still counts as tried.
  b->lastHappiness.fill(-100);  // chance 0
  b->TryLastStand();
  EXPECT_TRUE(b->triedRollingLastStand);
  EXPECT_FALSE(b->succesfullyRolledLastStand);
  Body* c = MakeRestingBody();
  // The constant 2 lies above any chance of 1, so the roll cannot fail. Success restarts the
  // stopped heart at 120 and lifts the ruined muscle from 0 to 30, while full skin stays at 100.
  c->lastLastChanceHappiness = eng::AnimationCurve::Constant(-100, 100, 2);  // always
  c->limb(3)->muscleHealth = 0;
  c->heartRate = 0;
  c->TryLastStand();
  EXPECT_TRUE(c->succesfullyRolledLastStand);
  EXPECT_EQ(c->heartRate, 120);
  EXPECT_EQ(c->lastStandTime, 300);
  EXPECT_NEAR(c->limb(3)->muscleHealth, 30, 1e-4f);
  EXPECT_EQ(c->limb(3)->skinHealth, 100);
}

TEST_F(BodyTest, PeriodicRatesAndMoodRecord) {
  Body* b = MakeRestingBody();
  simulate(1.2f);
  EXPECT_FLOAT_EQ(b->bleedingSpeedMultiplier, 0.01f);
  // These rates are refreshed periodically, hence the full second of waiting. Thin blood and the
  // doubled run setting together raise the multiplier fourfold, from 0.01 to 0.04, and clotting
  // drops to nothing.
  b->bloodViscosity = -100;
  SetRunSetting("bleedrate", 2.0f);
  simulate(1);
  EXPECT_NEAR(b->bleedingSpeedMultiplier, 0.04f, 1e-4f);
  EXPECT_NEAR(b->bleedClottingSpeed, 0.0, 1e-3f);
  // A sample before the first frame, then one per minute.
  EXPECT_NE(b->lastHappiness[0], 0);
  // The newest sample goes to index 0 and the earlier one moves to index 1, so after a minute
  // index 0 must match the lowered mood.
  b->happiness = -40;
  simulate(60);
  EXPECT_NEAR(b->lastHappiness[0], b->totalHappiness(), 1);
  EXPECT_NE(b->lastHappiness[1], 0);
}

TEST_F(BodyTest, LegsAndImmunityOnTheHalfSecondTick) {
  Body* b = MakeRestingBody();
  // Limbs 9 to 11 and 12 to 14 are the two legs. Losing the end of one keeps hasLegs true, losing
  // both ends clears it, and limb 13 stays attached when 14 goes.
  b->limb(11)->Dismember();
  simulate(1);
  EXPECT_TRUE(b->hasLegs);
  b->limb(14)->Dismember();
  simulate(1);
  EXPECT_FALSE(b->hasLegs);
  EXPECT_TRUE(b->limb(14)->dismembered);
  EXPECT_FALSE(b->limb(13)->dismembered);
  // With all three needs at 100 the sum is 100 + 22.5 + 12 + 8 = 142.5. The tolerance covers the
  // drain since the last tick.
  EXPECT_NEAR(b->immunity, 100 + 0.75f * (b->hunger - 70) + 0.3f * (b->thirst - 60) + 0.2f * (b->energy - 60), 1.5f);
}

TEST_F(BodyTest, MissingRunSettingIsLoggedNotACrash) {
  Body* b = MakeRestingBody();
  // The settings are static, but SetUp rebuilds them for each test, so the erased entry does not
  // leak into the next one.
  WorldGeneration::runSettings.erase("healingrate");
  simulate(2);
  EXPECT_TRUE(b->alive());
}

}  // namespace

namespace {
using bodytest::BodyTest;

TEST_F(BodyTest, EcgTraceFollowsTheBeat) {
  Body* b = MakeRestingBody();
  b->heartProg = 0.31f;  // the R peak of the authored normal beat
  b->randomFibrillationVariation = 1;
  EXPECT_NEAR(b->GetECGHeight(0), 1, 1e-4f);
  // 70 beats per minute: 0.1 s back is 0.1167 of a beat earlier.
  EXPECT_NEAR(b->GetECGHeight(0.1f), b->heartCurveNormal.Evaluate(0.31f - 70.0f / 60 * 0.1f), 1e-5f);
  b->fibrillationProgress = 90;
  // The factor 1 - 15/25 fits a fade that starts at progress 75 and ends at 100: at 90 the
  // arrhythmia curve keeps 0.4 of its height.
  EXPECT_NEAR(b->GetECGHeight(0), b->heartCurveArrythmia.Evaluate(0.31f) * (1 - 15.0f / 25), 1e-5f);
  b->defibShockedFrames = 3;
  // A shock overrides the curve with full deflection in either direction, hence the absolute
  // value. A stopped heart afterwards gives a flat line although the fibrillation progress is
  // still 90.
  EXPECT_EQ(std::fabs(b->GetECGHeight(0)), 1);
  b->defibShockedFrames = 0;
  b->heartRate = 0;
  EXPECT_EQ(b->GetECGHeight(0), 0);
}

// Volume 0 still means half of the body's blood, so oxygen settles at 0.5 / 0.6, or 83.3. Volume
// 20 adds 0.5 of the 2.5 litres that the scale spans, giving exactly 60 percent, which must not
// cap anything yet.
TEST_F(BodyTest, BloodLossCapsOxygenBelowSixtyPercent) {
  Body* b = MakeRestingBody();
  b->hunger = 0;  // no regeneration
  b->bloodVolume = 0;
  simulate(60);
  EXPECT_NEAR(b->bloodOxygen, 0.5f / 0.6f * 100, 0.5f);
  Body* c = MakeRestingBody();
  c->hunger = 0;
  c->bloodVolume = 20;
  simulate(5);
  EXPECT_NEAR(c->bloodOxygen, 100, 1e-3f);
}

}  // namespace
