// The body's one-shot operations: defibrillator shocks and the rhythm they end,
// disfigurement and lost eyes, venom, the full heal and the last stand.
#include <gtest/gtest.h>

#include <algorithm>

#include "body/BodyServices.h"
#include "body/BodyTestSupport.h"
#include "body/FacialExpression.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "substances/Painkillers.h"

namespace {

using bodytest::BodyTest;

// Counts the recorded sounds with exactly this clip name. The record adds up over calls, so a
// caller that wants an exact number clears it first.
int Count(const std::string& clip) {
  const auto& s = body_services::RecentSounds();
  return static_cast<int>(std::count_if(s.begin(), s.end(), [&](auto& r) { return r.clip == clip; }));
}

// One shock: the heart's state and the shock given, then the rate and fibrillation expected right
// after it.
struct ShockCase {
  const char* name;
  float heartRate, fibrillation, power;
  bool automatic;
  float wantRate, wantFibrillation;
};

TEST_F(BodyTest, DefibrillatorShocks) {
  // A successful manual shock aims at 45 + 55 * power with the power held to 0..1, so half power
  // gives 72.5 and a power of 4 gives 100. An automatic one without power gives 70. A pulse
  // already faster than the target is kept, as 150 is at full power. The test sets no seed, so the
  // rows keep to outcomes that do not hang on a roll.
  const ShockCase cases[] = {
      {"stopped heart, no power, manual", 0, 100, 0, false, 45, 0},
      {"stopped heart, no power, automatic", 0, 100, 0, true, 70, 0},
      {"stopped heart, half power", 10, 100, 0.5f, false, 72.5f, 0},
      {"power below 0 counts as 0", 0, 100, -3, false, 45, 0},
      {"fibrillating pulse, no power: never succeeds", 150, 50, 0, false, 150, 50},
      {"fibrillating pulse, full power keeps the faster pulse", 150, 50, 1, false, 150, 0},
      {"slow pulse, power above 1 counts as 1", 30, 20, 4, false, 100, 0},
  };
  for (const ShockCase& c : cases) {
    SCOPED_TRACE(c.name);
    Body* b = MakeRestingBody();
    b->heartRate = c.heartRate;
    b->fibrillationProgress = c.fibrillation;
    // Starts below 40 so that the rise caused by the shock can be seen.
    b->bloodPressure = 12;
    b->ApplyDefibrillation(c.power, c.automatic);
    EXPECT_FLOAT_EQ(b->heartRate, c.wantRate);
    EXPECT_FLOAT_EQ(b->fibrillationProgress, c.wantFibrillation);
    // Whatever the outcome: limp, the shock spike, a skipped beat and some pressure.
    EXPECT_FALSE(b->standing);
    // Exact because no frame has run since the shock; the count falls by one a frame.
    EXPECT_EQ(b->defibShockedFrames, 20);
    EXPECT_FLOAT_EQ(b->heartProg, -1);
    EXPECT_FLOAT_EQ(b->bloodPressure, 40);
    // The frame after Destroy lets the removal take place before the next body is made.
    eng::Engine::Destroy(b->gameObject());
    step(1);
  }
}

// Fibrillation fades in a healthy heart unless it is forced; forced, it runs on
// into arrest, and a shock brings the pulse back.
TEST_F(BodyTest, HeartRhythmFromFibrillationToArrestAndBack) {
  Body* b = MakeRestingBody();
  // Marks the last stand as already rolled, so that a rescue cannot interrupt the slide into
  // arrest.
  b->triedRollingLastStand = true;
  simulate(1.5f);

  b->TryStartFibrillation(false);
  EXPECT_FLOAT_EQ(b->fibrillationProgress, 0.1f);
  EXPECT_FALSE(b->fibrillationForced);
  simulate(1);
  EXPECT_FLOAT_EQ(b->fibrillationProgress, 0);

  b->TryStartFibrillation(false);
  simulate(0.05f);
  // Sets the progress by hand to a value far from the 0.1 of a fresh start, so a restart would be
  // noticed.
  const float running = b->fibrillationProgress = 30;
  b->TryStartFibrillation(false);  // a running fibrillation is left as it is
  EXPECT_FLOAT_EQ(b->fibrillationProgress, running);
  EXPECT_FALSE(b->fibrillationForced);
  b->TryStartFibrillation(true);  // ... but a forced start makes it forced
  EXPECT_FLOAT_EQ(b->fibrillationProgress, running);
  EXPECT_TRUE(b->fibrillationForced);

  float arrest = -1;
  // Runs until the heart stops, for 300 s at most. Up to then the fibrillation must stay forced or
  // have reached 100, since an unforced one would fade away as it did above.
  for (int f = 0; f < 60 * 300 && arrest < 0; ++f) {
    step(1);
    if (b->heartRate == 0) arrest = f / 60.0f;
    if (arrest < 0) {
      EXPECT_TRUE(b->fibrillationForced || b->fibrillationProgress >= 100);
    }
  }
  // Fails both when the heart never stopped, which leaves -1, and when it stopped in the very
  // first frame, which gives 0.
  ASSERT_GT(arrest, 0);
  EXPECT_FALSE(b->fibrillationForced);  // the arrest ends the forcing
  EXPECT_TRUE(b->inCardiacArrest());

  // The same outcome as the table's stopped heart with a manual shock and no power.
  b->ApplyDefibrillation(0, false);
  EXPECT_FLOAT_EQ(b->heartRate, 45);
  EXPECT_FLOAT_EQ(b->fibrillationProgress, 0);
  step(20);
  EXPECT_EQ(b->defibShockedFrames, 0);
  simulate(5);
  // The revived heart must keep beating by itself, not fall back into arrest within five seconds.
  EXPECT_GT(b->heartRate, 20);
}

TEST_F(BodyTest, DisfigurementHappensOnceAndOnlyWithItsRunSetting) {
  Body* b = MakeRestingBody();
  Limb* head = b->limb(0);
  // Drops sounds recorded earlier, so the counts of 1 below belong to this call alone.
  body_services::ClearRecent();
  b->Disfigure();
  EXPECT_TRUE(b->disfigured);
  EXPECT_FLOAT_EQ(head->pain, 100);
  EXPECT_FLOAT_EQ(head->bleedAmount, 5);
  EXPECT_FLOAT_EQ(head->skinHealth, 50);
  EXPECT_FLOAT_EQ(b->eyeScareTime, 20);
  EXPECT_FLOAT_EQ(b->traumaAmount, 50);
  EXPECT_FLOAT_EQ(b->consciousness, 30);
  EXPECT_FLOAT_EQ(b->shock, 100);
  EXPECT_EQ(Count("gore"), 1);
  EXPECT_EQ(Count("disfigure"), 1);
  ASSERT_NE(b->face, nullptr);  // a torn face of the character's pictures
  EXPECT_GE(b->face->disfiguredIndex, 0);
  EXPECT_LT(b->face->disfiguredIndex, static_cast<int>(b->face->disfiguredHead.size()));

  // Moves the values away from what the first call left, since a repeated call would otherwise set
  // the same numbers unseen.
  head->pain = 10, b->traumaAmount = 0, b->consciousness = 100;
  b->Disfigure();  // a second time: nothing at all
  EXPECT_FLOAT_EQ(head->pain, 10);
  EXPECT_FLOAT_EQ(b->traumaAmount, 0);
  EXPECT_FLOAT_EQ(b->consciousness, 100);
  EXPECT_EQ(Count("gore"), 1);

  // A fresh body is needed because one already disfigured would ignore the call whatever the
  // setting. The same setting also holds back the loss of an eye.
  Body* spared = MakeRestingBody();
  SetRunSetting("disfigurement", false);
  spared->Disfigure();
  spared->RemoveEye();
  EXPECT_FALSE(spared->disfigured);
  EXPECT_FALSE(spared->eyeGone);
  EXPECT_FLOAT_EQ(spared->traumaAmount, 0);
}

TEST_F(BodyTest, EyesGoOneAtATime) {
  Body* b = MakeRestingBody();
  Limb* head = b->limb(0);
  for (int call = 1; call <= 3; ++call) {
    SCOPED_TRACE(call);
    // Cleared before each call: the 100 left by the second eye would otherwise look like pain from
    // the third call, which must do nothing.
    head->pain = 0;
    // Bleeding and trauma add up over the calls, so each is compared with its value just before.
    const float bleed = head->bleedAmount, trauma = b->traumaAmount;
    b->RemoveEye();
    EXPECT_TRUE(b->eyeGone);
    EXPECT_EQ(b->bothEyesGone, call >= 2);
    EXPECT_FLOAT_EQ(head->pain, call <= 2 ? 100 : 0);
    EXPECT_FLOAT_EQ(head->bleedAmount, bleed + (call <= 2 ? 20 : 0));
    EXPECT_FLOAT_EQ(b->traumaAmount, trauma + (call <= 2 ? 35 : 0));
  }
}

TEST_F(BodyTest, VenomAndAntivenom) {
  Body* b = MakeRestingBody();
  b->AddVenom(-10);
  EXPECT_FLOAT_EQ(b->venomTotal, 0);
  b->AddVenom(70);
  b->AddVenom(70);
  // 70 + 70 is cut to 100, for the total and the current venom alike.
  EXPECT_FLOAT_EQ(b->venomTotal, 100);
  EXPECT_FLOAT_EQ(b->venomCurrent, 100);

  b->venomFake = 50;
  b->ApplyAntivenom(-5);  // a negative strength cures nothing and adds nothing
  EXPECT_FLOAT_EQ(b->venomTotal, 100);
  // Real venom falls from 100 to 40, while the feigned 50 is less than the strength and stops at
  // 0.
  b->ApplyAntivenom(60);
  EXPECT_FLOAT_EQ(b->venomTotal, 40);
  EXPECT_FLOAT_EQ(b->venomCurrent, 40);
  EXPECT_FLOAT_EQ(b->venomFake, 0);
  b->venomFake = 30;
  b->ApplyAntivenom(100);
  b->ApplyAntivenom(20);  // nothing left to cure: the feigned venom still falls by all of it
  // The total stops at 0 as well, where plain subtraction would give 40 - 100 - 20 = -80.
  EXPECT_FLOAT_EQ(b->venomTotal, 0);
  EXPECT_FLOAT_EQ(b->venomFake, 0);
}

TEST_F(BodyTest, HealRestoresTheWholeBody) {
  for (bool ignoreDismembered : {false, true}) {
    SCOPED_TRACE(ignoreDismembered);
    Body* b = MakeRestingBody();
    // Losing limb 4 takes limb 5 with it, so both are checked after the heal. They grow back
    // unless the heal is told to ignore dismembered limbs.
    b->limb(4)->Dismember();
    b->limb(10)->BreakBone();
    b->limb(3)->Dislocate();
    // Two calls, because each takes one eye and the heal has to clear both flags.
    b->RemoveEye();
    b->RemoveEye();
    b->Disfigure();
    b->AddVenom(40);
    b->clawHealth = 5, b->heartRate = 180, b->weightOffset = 30, b->caffeinated = 100, b->hearingLoss = 40;
    b->triedRollingLastStand = b->succesfullyRolledLastStand = true, b->lastStandTime = 200;
    b->gameObject()->AddComponent<Painkillers>();
    b->Heal(ignoreDismembered);
    step(1);
    EXPECT_EQ(b->limb(4)->dismembered, ignoreDismembered);
    EXPECT_EQ(b->limb(5)->dismembered, ignoreDismembered);
    EXPECT_FALSE(b->limb(10)->broken);  // mended on its next frame, picture and all
    EXPECT_EQ(b->limb(10)->brokenBoneObj, nullptr);
    EXPECT_FALSE(b->limb(3)->dislocated);
    EXPECT_FALSE(b->eyeGone);
    EXPECT_FALSE(b->bothEyesGone);
    EXPECT_FALSE(b->disfigured);
    EXPECT_FLOAT_EQ(b->venomTotal, 0);
    EXPECT_FLOAT_EQ(b->clawHealth, 100);
    EXPECT_NEAR(b->weightOffset, 0, 0.01f);
    EXPECT_FLOAT_EQ(b->hearingLoss, 0);
    EXPECT_FALSE(b->triedRollingLastStand);
    EXPECT_FALSE(b->succesfullyRolledLastStand);
    EXPECT_LT(b->lastStandTime, 0);
    EXPECT_EQ(b->GetComponent<Painkillers>(), nullptr);
    // Limb 4 is left out because it stays missing in the pass that ignores dismembered limbs.
    for (int i : {0, 3, 10})
      EXPECT_NEAR(b->limb(i)->muscleHealth, 100, 0.01f) << i;
    eng::Engine::Destroy(b->gameObject());
    step(1);
  }
}

// "infinitelaststand" gives the roll back after a success.
TEST_F(BodyTest, AnInfiniteLastStandCanRollAgain) {
  SetRunSetting("infinitelaststand", true);
  Body* b = MakeRestingBody();
  // A constant 2 makes the roll succeed without a seed, so only the handling of a success is
  // tested: the success is kept while the mark of having tried is taken back.
  b->lastLastChanceHappiness = eng::AnimationCurve::Constant(-100, 100, 2);
  b->TryLastStand();
  EXPECT_TRUE(b->succesfullyRolledLastStand);
  EXPECT_FALSE(b->triedRollingLastStand);
  const auto& a = body_services::RecentAchievements();
  EXPECT_NE(std::find(a.begin(), a.end(), "ITREFUSED"), a.end());
}

struct HealCase {
  float healingRate;
  float muscleAfter100, skinAfter100, boneMends, jointReturns;
};

// Muscle 0.08 and skin 0.055 points a second, a bone's timer 0.043 and a
// joint's 0.07 a second, all scaled by the run's healing rate.
TEST_F(BodyTest, HealingRatesOverTime) {
  // At rate 1, muscle reaches 40 + 100 * 0.08 = 48 and skin 40 + 100 * 0.055 = 45.5, the bone
  // needs 10 / 0.043 = 232.6 s and the joint 10 / 0.07 = 142.9 s. Rate 2 doubles the gains and
  // halves the times.
  const HealCase cases[] = {
      {1, 48, 45.5f, 232.6f, 142.9f},
      {2, 56, 51, 116.3f, 71.4f},
      {0.5f, 44, 42.75f, 465.1f, 285.7f},
  };
  // Keeps an infection of the damaged limbs from changing the rates being measured.
  SetRunSetting("infectionchance", 0.0f);
  for (const HealCase& c : cases) {
    SCOPED_TRACE(c.healingRate);
    SetRunSetting("healingrate", c.healingRate);
    Body* b = MakeRestingBody();
    b->triedRollingLastStand = true;
    Limb* forearm = b->limb(4);
    Limb* shin = b->limb(10);
    Limb* upperArm = b->limb(3);
    forearm->muscleHealth = forearm->skinHealth = 40;
    shin->BreakBone();
    // Both timers are set to 10 by hand, so the expected times do not depend on what breaking or
    // dislocating sets.
    shin->boneHealTimer = 10;
    upperArm->Dislocate();
    upperArm->dislocationTimer = 10;
    float mended = -1, returned = -1;
    // The 500 s leave room for the slowest case, the bone at 465.1 s. The loop also ends once both
    // injuries are healed, so a new case with a rate above about 2.3 would finish before frame
    // 6000 and silently skip the checks at 100 s.
    for (int f = 1; f <= 60 * 500 && (mended < 0 || returned < 0); ++f) {
      b->hunger = 100;  // well fed the whole time: full healing
      step(1);
      const float t = f / 60.0f;
      if (f == 6000) {
        EXPECT_NEAR(forearm->muscleHealth, c.muscleAfter100, 0.2f);
        EXPECT_NEAR(forearm->skinHealth, c.skinAfter100, 0.2f);
      }
      if (mended < 0 && !shin->broken) mended = t;
      if (returned < 0 && !upperArm->dislocated) returned = t;
    }
    // An injury that never healed still holds -1 and fails here.
    EXPECT_NEAR(mended, c.boneMends, 0.5f);
    EXPECT_NEAR(returned, c.jointReturns, 0.5f);
    EXPECT_EQ(shin->brokenBoneObj, nullptr);
    eng::Engine::Destroy(b->gameObject());
    step(1);
  }
}

}  // namespace
