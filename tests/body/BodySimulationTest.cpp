/*
 * Runs the whole body simulation over seconds to many minutes and compares vital signs with rates
 * worked out by hand. It starts with bodies at rest, which must hold steady, then adds bleeding,
 * sleep, exhaustion and a layer being generated, and ends with the heartbeat sound. Tests that
 * depend on bleeding first run 1.5 s, because the rates are set by a one-second tick. Bodies made
 * in a loop are destroyed before the next one is created.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BodyTestSupport.h"
#include "body/BodyServices.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {
using bodytest::BodyTest;

TEST_F(BodyTest, RestingBodyStaysSteadyForTenMinutes) {
  Body* b = MakeRestingBody();
  for (int minute = 0; minute < 10; ++minute) {
    simulate(60);
    SCOPED_TRACE(minute);
    EXPECT_NEAR(b->heartRate, 70, 0.5f);
    EXPECT_NEAR(b->bloodOxygen, 100, 1e-3f);
    EXPECT_NEAR(b->respiratoryRate, 100, 1e-3f);
    EXPECT_NEAR(b->bloodVolume, 100, 1e-3f);
    EXPECT_NEAR(b->temperature, 37, 1e-3f);
    EXPECT_FLOAT_EQ(b->consciousness, 100);
    EXPECT_TRUE(b->alive());
    EXPECT_TRUE(b->conscious());
    EXPECT_FALSE(b->isDying());
    EXPECT_EQ(b->respiratoryRateReadout, "25/m");
  }
  // The only drift at rest is the slow weight loss of a fed body (0.003 per
  // second), which lowers the pressure target by weightOffset / 180.
  EXPECT_NEAR(b->bloodPressure, 120 * (1 + b->weightOffset / 180), 0.3f);
  // Ten minutes at 0.003 per second take 1.8 off the weight offset, which lowers the pressure by
  // 120 x 1.8 / 180 = 1.2 and stays within the 2 allowed.
  EXPECT_NEAR(b->bloodPressure, 120, 2);
  EXPECT_EQ(b->totalBleedSpeed, 0);
}

TEST_F(BodyTest, RestingBodyWithItsNewRunDrawsKeepsPulseAndOxygen) {
  for (uint32_t seed : {1u, 7u, 1234u}) {
    // The seed is set before the body is created, since creation makes the random draws. An offset
    // of 10, for example, gives a pressure of about 126.7.
    eng::Random::InitState(seed);
    Body* b = BodyTemplate::CreateBody(0);
    simulate(600);
    EXPECT_NEAR(b->heartRate, 70, 0.5f) << seed;
    EXPECT_NEAR(b->bloodOxygen, 100, 1e-3f) << seed;
    // The drawn weight offset (-10..10) moves the pressure by weightOffset / 180.
    EXPECT_NEAR(b->bloodPressure, 120 * (1 + b->weightOffset / 180), 0.5f) << seed;
    EXPECT_TRUE(b->conscious());
    eng::Engine::DestroyImmediate(b->gameObject());
  }
}

TEST_F(BodyTest, ReadoutReadsAfterTheFirstFrame) {
  Body* b = BodyTemplate::CreateBody(0);
  EXPECT_EQ(b->bloodPressureReadout, "120/80");
  // The drawn offset is cleared before the first frame, as it would otherwise shift the pressure
  // and with it the readout.
  b->weightOffset = 0;
  engine().Step(1.0f / 60);
  EXPECT_EQ(b->bloodPressureReadout, "120/79");
}

TEST_F(BodyTest, ForearmBleedsAtTheStatedRateAndClots) {
  Body* b = MakeRestingBody();
  simulate(1.5f);  // the one-second tick has set the bleeding and clotting rates
  EXPECT_FLOAT_EQ(b->bleedingSpeedMultiplier, 0.01f);
  EXPECT_FLOAT_EQ(b->bleedClottingSpeed, 0.025f);
  Limb* forearm = b->limb(4);
  forearm->skinHealth = 80;
  forearm->bleedAmount = 10;
  const float before = b->bloodVolume;
  simulate(10);
  // The limb takes 0.01 x bleed per second while the body regenerates
  // hunger/100 x 0.035 per second back toward 100.
  const float expectedLoss = 10 * (0.01f * (10 - 0.025f * 5)) - 10 * 0.035f * b->hunger / 100;
  // The bleed averages 9.875 over the ten seconds, so the limb loses 0.9875. At full hunger 0.35
  // grows back, for a net loss of about 0.64.
  EXPECT_NEAR(before - b->bloodVolume, expectedLoss, 0.02f);
  // This speed is the net one, bleeding less regeneration, and does not go below 0: about 0.0975 -
  // 0.035 = 0.0625 here.
  EXPECT_NEAR(b->totalBleedSpeed, std::max(forearm->bleedAmount * 0.01f - 0.035f * b->hunger / 100, 0.0f), 1e-3f);
  EXPECT_NEAR(forearm->bleedAmount, 10 - 0.025f * 10, 0.01f);
  // Clotting at 0.025 per second ends the bleed after 400 s.
  simulate(400);
  EXPECT_EQ(forearm->bleedAmount, 0);
  EXPECT_EQ(b->totalBleedSpeed, 0);
  EXPECT_TRUE(b->alive());
}

TEST_F(BodyTest, BlockedBleedLosesNothing) {
  Body* b = MakeRestingBody();
  simulate(1.5f);
  b->bloodVolume = 90;  // below normal so any loss would show against regeneration
  Limb* thigh = b->limb(9);
  thigh->skinHealth = 0;
  thigh->bleedAmount = 100;
  thigh->blockedBleeding = true;
  const float regen = 0.035f * b->hunger / 100;
  const float before = b->bloodVolume;
  simulate(10);
  // Only regeneration may show, about 0.35 at full hunger. At 0.01 per point an open bleed of 100
  // would have cost about 10.
  EXPECT_NEAR(b->bloodVolume - before, 10 * regen, 0.02f);
  EXPECT_EQ(b->totalBleedSpeed, 0);
  EXPECT_LT(thigh->bleedAmount, 100);  // it still clots
  EXPECT_LE(thigh->furBloodAmount, 0.01f);
}

TEST_F(BodyTest, HeavyBleedingLeadsToFibrillationArrestAndDeathInOrder) {
  Body* b = MakeRestingBody();
  b->triedRollingLastStand = true;  // no last-stand roll: the bleeding runs its course
  simulate(1.5f);
  for (int i : {4, 7, 10, 13}) {
    b->limb(i)->skinHealth = 0;
    b->limb(i)->bleedAmount = 100;
  }
  // A time of -1 means not seen yet, so each event keeps the first frame in which it held. The
  // loop stops at death or after 20 minutes of game time.
  float tFib = -1, tArrest = -1, tDeath = -1, tUnconscious = -1;
  for (int s = 0; s < 60 * 60 * 20 && tDeath < 0; ++s) {
    engine().Step(1.0f / 60);
    const float t = eng::Time::time();
    if (tFib < 0 && b->fibrillationProgress > 0) tFib = t;
    if (tUnconscious < 0 && !b->conscious()) tUnconscious = t;
    if (tArrest < 0 && b->heartRate == 0) tArrest = t;
    if (tDeath < 0 && b->brainHealth <= 0) tDeath = t;
  }
  // These asserts come before the comparisons because a -1 left in tFib or tArrest would pass as
  // an early time.
  ASSERT_GT(tFib, 0);
  ASSERT_GT(tArrest, 0) << b->heartRate << " " << b->bloodPressure << " " << b->bloodVolume << " " << b->fibrillationProgress;
  ASSERT_GT(tDeath, 0) << b->heartRate << " " << b->bloodPressure << " " << b->bloodVolume << " " << b->consciousness << " " << b->brainHealth << " " << b->succesfullyRolledLastStand;
  ASSERT_GT(tDeath, 0);
  EXPECT_LT(tFib, tArrest);
  EXPECT_LT(tArrest, tDeath);
  EXPECT_LT(tUnconscious, tDeath);
  EXPECT_FALSE(b->alive());
  EXPECT_FALSE(b->breathing);
  EXPECT_EQ(b->brainHealth, 0);
  EXPECT_TRUE(b->inCardiacArrest());
}

TEST_F(BodyTest, SleepSinksConsciousnessAndWakingRaisesIt) {
  Body* b = MakeRestingBody();
  b->energy = 50;
  b->curSleep = static_cast<int>(Body::SleepQuality::Okay);
  b->sleeping = true;
  simulate(1);
  // Falling asleep costs 12 per second. From 100 the floor of 10 is reached after 7.5 s, so the
  // next check finds it resting there.
  EXPECT_NEAR(b->consciousness, 100 - 12, 0.3f);
  simulate(10);
  EXPECT_NEAR(b->consciousness, 10, 1e-3f);
  EXPECT_TRUE(b->sleeping);
  b->WakeUp();
  simulate(1);
  // Waking is slower than falling asleep: it gains about 3 per second, from 10 to 13.
  EXPECT_NEAR(b->consciousness, 13, 0.2f);
}

TEST_F(BodyTest, ForceSleepOnlyWithTheRunSetting) {
  for (bool force : {true, false}) {
    Body* b = MakeRestingBody();
    SetRunSetting("forcesleep", force);
    // So little energy is left that the next frame uses it up, and the value must stop at exactly
    // 0 whether or not sleep is forced.
    b->energy = 0.0001f;
    step(1);
    EXPECT_EQ(b->sleeping, force);
    EXPECT_EQ(b->energy, 0);
    eng::Engine::DestroyImmediate(b->gameObject());
  }
}

TEST_F(BodyTest, PhysiologyPausesWhileTheLayerIsGenerated) {
  Body* b = MakeRestingBody();
  auto* go = eng::GameObject::Create("World");
  go->SetActive(false);  // the layer object only carries the flags here; no generation runs
  auto* w = go->AddComponent<WorldGeneration>();
  // Each flag is tried with the other one off, so either must be enough to pause the body.
  for (bool* flag : {&w->generatingWorld, &w->cutsceneActive}) {
    *flag = true;
    const float hunger = b->hunger, energy = b->energy;
    // Hunger and energy are compared exactly, as even one frame of drain would show.
    simulate(5);
    EXPECT_EQ(b->hunger, hunger);
    EXPECT_EQ(b->energy, energy);
    *flag = false;
    simulate(1);
    // The fall after the flag is cleared shows that the pause, and not a still value, kept hunger
    // constant.
    EXPECT_LT(b->hunger, hunger);
  }
}

TEST_F(BodyTest, HeartbeatSoundOnlyWhenCriticalOrWatched) {
  Body* b = MakeRestingBody();
  // Sounds from setting up the body would otherwise count against the silence expected at rest.
  body_services::ClearRecent();
  simulate(5);
  EXPECT_TRUE(body_services::RecentSounds().empty());
  b->bloodPressure = 60;  // critically dying
  b->bloodVolume = 40;
  simulate(2);
  // The list must hold something before back() is read, as back() on an empty container is
  // undefined.
  ASSERT_FALSE(body_services::RecentSounds().empty());
  EXPECT_EQ(body_services::RecentSounds().back().clip, "heartthump-heavy");
  EXPECT_TRUE(body_services::RecentSounds().back().twoDimensional);
  EXPECT_FALSE(body_services::RecentHaptics().empty());
}

}  // namespace
