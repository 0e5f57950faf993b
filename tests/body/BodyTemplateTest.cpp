/*
 * Checks the authored body data, meaning curves, limb table and character traits, and two drugs
 * that act on a body. The data tests read BodyTemplate directly and use no fixture, while the rest
 * create bodies and step them. The limb order confirmed here is the one that other body tests rely
 * on when they address limbs by index.
 */
#include <gtest/gtest.h>

#include "BodyTestSupport.h"
#include "body/Antidepressants.h"
#include "body/SleepingPills.h"
#include "substances/Painkillers.h"

namespace {
using bodytest::BodyTest;

// The at lookup fails on an unknown name, so a renamed curve breaks its test instead of reading as
// an empty one.
const eng::AnimationCurve& Curve(const char* n) { return BodyTemplate::Get().curves.at(n); }

// Multiplier curves must give 1 at healthy inputs, otherwise a resting body would drift and the
// exact numbers expected elsewhere would shift.
TEST(BodyTemplateData, CurvesKeepTheRestingBodySteady) {
  const auto& t = BodyTemplate::Get();
  ASSERT_EQ(t.curves.size(), 12u);
  EXPECT_FLOAT_EQ(Curve("thirstBloodPressureCurve").Evaluate(100), 1);
  EXPECT_FLOAT_EQ(Curve("thirstBloodPressureCurve").Evaluate(45), 1);
  EXPECT_GE(Curve("temperatureMovementCurve").Evaluate(37), 1);
  EXPECT_FLOAT_EQ(Curve("depressionChanceCurve").Evaluate(-20), 0);
  EXPECT_NEAR(Curve("depressionChanceCurve").Evaluate(-100), 1, 1e-5f);
  EXPECT_FLOAT_EQ(Curve("staminaStrength").Evaluate(1), 1);
  EXPECT_FLOAT_EQ(Curve("weightMovementCurve").Evaluate(0), 1);
  EXPECT_FLOAT_EQ(Curve("hungerLimbHeal").Evaluate(100), 1);
  EXPECT_FLOAT_EQ(Curve("immunityInfectionSpeed").Evaluate(100), 1);
  EXPECT_LT(Curve("immunityInfectionSpeed").Evaluate(0), 1.7f);  // disinfection always wins
  for (const char* heart : {"heartCurveNormal", "heartCurveArrythmia"})
    for (float x = 0; x <= 1; x += 0.01f) {
      EXPECT_LE(std::fabs(Curve(heart).Evaluate(x)), 1.0f) << heart << " " << x;
    }
  // Piecewise linear: halfway between two points is their mean.
  EXPECT_NEAR(Curve("temperatureMovementCurve").Evaluate(40), 0.85f, 1e-4f);
}

TEST(BodyTemplateData, LimbTableIsSymmetricAndGrowsFromTheHeart) {
  const auto& rows = BodyTemplate::Get().limbs;
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_TRUE(rows[0].isHead);
  EXPECT_TRUE(rows[1].isVital);
  EXPECT_TRUE(rows[2].isAbdomen);
  // Each arm or leg is a run of three rows starting at its root. Comparing rows root to root + 2
  // pairwise proves that the distance strictly grows outward, for example 3 < 4 < 5.
  for (int root : {3, 6, 9, 12})
    for (int i = root; i < root + 2; ++i) EXPECT_LT(rows[i].distanceToHeart, rows[i + 1].distanceToHeart);
  for (int i = 9; i < 15; ++i) EXPECT_TRUE(rows[i].isLegLimb);
}

// Four kinds of bad input must be refused: an array at the top level, points whose first
// coordinate runs backwards, a point with only one number, and an empty point list.
TEST(BodyTemplateData, BadFilesAreRefusedWithAReason) {
  std::string error;
  BodyTemplate t;
  EXPECT_FALSE(BodyTemplate::Parse(eng::json::array(), &t, &error));
  eng::json j = eng::ParseJson(R"({"curves": {"staminaStrength": {"points": [[1, 0], [0, 1]]}}})");
  EXPECT_FALSE(BodyTemplate::Parse(j, &t, &error));
  EXPECT_FALSE(error.empty());
  eng::AnimationCurve c;
  EXPECT_FALSE(BodyTemplate::LinearCurve(eng::ParseJson("[[0, 1], [1]]"), &c, &error));
  EXPECT_FALSE(BodyTemplate::LinearCurve(eng::ParseJson("[]"), &c, &error));
}

TEST_F(BodyTest, CharacterTraitsComeFromTheTemplate) {
  Body* dune = BodyTemplate::CreateBody(2);
  EXPECT_FALSE(dune->hasFur);
  EXPECT_TRUE(dune->hasGills);
  EXPECT_EQ(dune->skills.RES, 18);
  step(1);
  EXPECT_EQ(dune->sicknessAmount, 0);
}

TEST_F(BodyTest, AntidepressantDoseBuildsAndWearsOff) {
  Body* b = MakeRestingBody();
  auto* a = b->gameObject()->AddComponent<Antidepressants>();
  a->TakeDose(60);
  simulate(12);
  // The dose fades by 0.185 per second, leaving about 57.8 after 12 s. At that level the lift for
  // a mood of -50 is 50 x 0.6 x 0.96, or about 28.8; above roughly 60 the strength is capped.
  EXPECT_NEAR(a->currentAmount, 60 - 0.185f * 12, 1.5f);
  b->happiness = -50;
  step(1);
  EXPECT_NEAR(b->antidepressantHappiness, 50 * 0.6f * std::min(a->currentAmount * 0.0166f, 1.0f), 0.5f);
  a->amount = 300, a->currentAmount = 300;
  step(1);
  EXPECT_EQ(b->overdoseIndex, 2);
  // With almost nothing left the component must remove itself and take its mood bonus with it.
  a->amount = 0.001f;
  simulate(1);
  EXPECT_EQ(b->gameObject()->GetComponent<Antidepressants>(), nullptr);
  EXPECT_EQ(b->antidepressantHappiness, 0);
}

TEST_F(BodyTest, SleepingPillsAreCutByWakingAndOverdoseWithOpiates) {
  Body* b = MakeRestingBody();
  auto* p = b->gameObject()->AddComponent<SleepingPills>();
  p->amount = 600;
  b->sleeping = true;
  // Two steps are needed because the cut happens on the change from asleep to awake, which the
  // first step lets the pills notice. With zero time passing, the fall from 600 to 450 is purely
  // the quarter lost on waking.
  p->Step(0);
  b->sleeping = false;
  p->Step(0);
  EXPECT_FLOAT_EQ(p->amount, 450);
  EXPECT_FLOAT_EQ(p->OverdoseThreshold(), 900);
  auto* o = b->gameObject()->AddComponent<Painkillers>();
  // Opiates pull the limit down from 900 to 150, so the same 450 that was harmless a moment ago
  // now counts as an overdose.
  o->actualOpiateReception = 20;
  EXPECT_FLOAT_EQ(p->OverdoseThreshold(), 150);
  b->overdoseIndex = 0;
  p->Step(0);
  EXPECT_EQ(b->overdoseIndex, 2);
}

TEST_F(BodyTest, SleepingPillsKeepTheBodyAsleepThroughAWakeReason) {
  Body* b = MakeRestingBody();
  b->gameObject()->AddComponent<SleepingPills>()->amount = 500;
  b->sleeping = true;
  b->energy = 50;
  b->limb(4)->pain = 60;  // a wake reason
  b->limb(4)->skinHealth = 0;
  // A second gives the wake check sixty frames in which the pain could end the sleep.
  simulate(1);
  EXPECT_TRUE(b->sleeping);
}

}  // namespace
