/*
 * Checks heat exchange, sweating, overheating, radiation sickness and crying. The fixture supplies
 * a WorldGeneration whose ambient temperature the tests set. Periodic work is triggered by moving
 * a body's timer to its due point and stepping one frame, so a single heat step or minute check
 * can be measured alone. Slow effects are compared with a control body to cancel ordinary drift,
 * and random ones are counted over many rounds from a fixed seed.
 */
#include <gtest/gtest.h>

#include "BodyTestSupport.h"
#include "body/Vomiter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "substances/Painkillers.h"

namespace {

class BodyTemperatureTest : public bodytest::BodyTest {
 protected:
  WorldGeneration* layer = nullptr;
  void SetUp() override {
    bodytest::BodyTest::SetUp();
    auto* go = eng::GameObject::Create("World");
    go->SetActive(false);
    layer = go->AddComponent<WorldGeneration>();
    layer->biomeDepth = 2;
  }
  // One heat step on the next frame.
  void HeatStep(Body* b) {
    // A check time in the past makes the heat step due on the very next frame; a far future value,
    // as used further down, holds it off.
    b->tempCheckTime = eng::Time::time() - 1;
    step(1);
  }
};

TEST_F(BodyTemperatureTest, OneHeatStepInColdAndHotAir) {
  // The exchange in these rows works out as 0.003 of the difference between air and body, divided
  // by the insulation. Body 31 in air 0 loses 0.093, and body 38 in air 50 gains 12 x 0.003 / 0.5
  // = 0.072 for character 2. Opiates scale the 0.04 of metabolism by 1 - opiates / 200, so 100
  // leaves 0.02 and 300 turns it into -0.02. The hungerLoss column holds only the extra loss.
  struct Case {
    const char* name;
    int charType;
    float air, temp, energy, opiates;
    float tempAfter, wetnessAfter, hungerLoss;
    bool sweats = true;  // every character sweats; a body without the trait does not
  };
  // Naked insulation: 1 for characters 0 and 1, 0.5 (the floor) for character 2.
  const Case cases[] = {
      // 36 - 0.108 of exchange + 0.04 of metabolism + 0.03 of shivering.
      {"cold air, shivering", 0, 0, 36, 100, 0, 35.962f, 0, 0},
      // Below 32: the deep-cold step burns hunger for another 0.01.
      {"deep cold", 0, 0, 31, 100, 0, 30.987f, 0, 0.035f},
      // 38 + 0.072 + 0.04, sweat 1, evaporation 0.001.
      {"hot air, sweating", 2, 50, 38, 100, 0, 38.111f, 1, 0},
      {"hot air, no sweat glands", 0, 50, 38, 100, 0, 38.076f, 0, 0, false},
      {"exhausted metabolism", 0, 37, 37, 0, 0, 37.028f, 0, 0},
      {"opiates slow the metabolism", 0, 37, 37, 100, 100, 37.02f, 0, 0},
      {"heavy opiates cool", 0, 37, 37, 100, 300, 36.98f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Body* b = MakeRestingBody(c.charType);
    b->canSweat = c.sweats;
    layer->ambientTemperature = c.air;
    b->temperature = c.temp;
    b->energy = c.energy;
    b->wetness = 0;
    if (c.opiates > 0) b->gameObject()->AddComponent<Painkillers>()->actualOpiateReception = c.opiates;
    const float hunger = b->hunger;
    HeatStep(b);
    EXPECT_NEAR(b->temperature, c.tempAfter, 2e-4f);
    EXPECT_EQ(b->wetness, c.wetnessAfter);
    // One frame of ordinary hunger, 1/60/23 or about 0.0007, comes on top of the row's own loss.
    EXPECT_NEAR(hunger - b->hunger, c.hungerLoss + 1.0f / 60 / 23, 1e-4f);
    eng::Engine::DestroyImmediate(b->gameObject());
  }
}

TEST_F(BodyTemperatureTest, SweatStopsAtTwentyPerDegreeAndHeatDamagesPerFrame) {
  Body* b = MakeRestingBody(2);
  // Air and body start equal, so metabolism alone warms the body by 0.04 per step. Measured from
  // 37.5, the excess is 0.14 after the first step and 0.18 after the second, giving sweat limits
  // of 2.8 and 3.6.
  layer->ambientTemperature = 37.6f;
  b->temperature = 37.6f;
  b->wetness = 2.7f;
  HeatStep(b);
  EXPECT_NEAR(b->wetness, 3.7f, 0.01f);  // 2.7 < 20 x 0.14
  HeatStep(b);
  EXPECT_LE(b->wetness, 3.7f);  // 3.7 is not below 20 x 0.18
  // Held hot (no heat step): above 42 the brain, above 41 the blood suffers.
  Body* control = MakeRestingBody();
  b->tempCheckTime = control->tempCheckTime = 1e9f;
  b->temperature = 42.5f, control->temperature = 40.5f;
  b->brainHealth = control->brainHealth = 90;
  b->bloodVolume = control->bloodVolume = 90;
  simulate(2);
  EXPECT_NEAR(control->brainHealth - b->brainHealth, 1, 0.02f);
  EXPECT_NEAR(control->bloodVolume - b->bloodVolume, 0.3f, 0.02f);
}

TEST_F(BodyTemperatureTest, RadiationSicknessStages) {
  struct Case {
    float dose;
    bool bloodLoss, skinDamage;
  };
  for (const Case& c : {Case{5, false, false}, Case{25, true, false}, Case{80, true, true}}) {
    SCOPED_TRACE(c.dose);
    Body* b = MakeRestingBody();
    // The prosthetic limb must take neither skin damage nor pain at any dose, while the natural
    // limb 3 hurts at all of them.
    b->limb(6)->prostheticInfo.hasProsthetic = true;
    b->radiationSickness = c.dose;
    b->sicknessAmount = 0;
    b->bloodVolume = 90;
    Body* control = MakeRestingBody();
    control->bloodVolume = 90;
    control->sicknessAmount = 0;
    simulate(20);
    // Nausea rises toward 0.4 of the dose at 0.45 per second, against the
    // ordinary recovery of 0.06 per second.
    EXPECT_NEAR(b->sicknessAmount, std::min(0.4f * b->radiationSickness, 20 * 0.45f - 20 * 0.06f), 0.1f);
    EXPECT_EQ(control->bloodVolume - b->bloodVolume > 0.001f, c.bloodLoss);
    EXPECT_EQ(b->limb(3)->skinHealth < 100, c.skinDamage);
    EXPECT_EQ(b->limb(6)->skinHealth, 100);
    EXPECT_EQ(b->limb(6)->pain, 0);
    EXPECT_GT(b->limb(3)->pain, 0);
    EXPECT_LT(b->thirst, control->thirst);
    eng::Engine::DestroyImmediate(b->gameObject());
    eng::Engine::DestroyImmediate(control->gameObject());
  }
}

TEST_F(BodyTemperatureTest, AHighDoseBringsTheMinutesAccidents) {
  eng::Random::InitState(31);
  Body* b = MakeRestingBody();
  // Each call replays one minute check from the same start. Stopping the routines also stops a
  // running vomit before it can clear its flag, so the flag is reset by hand.
  auto minute = [&](float dose) {
    b->radiationSickness = dose;
    b->brainHealth = 100, b->shock = 0, b->internalBleeding = 0;
    b->vomiter->StopAllRoutines();
    b->vomiter->vomiting = false;
    b->minuteCheckTime = 60;
    step(1);
  };
  int seizures = 0, bleeds = 0;
  for (int i = 0; i < 400; ++i) {
    minute(30);
    EXPECT_EQ(b->shock, 0);
    EXPECT_EQ(b->internalBleeding, 0);
    minute(100);
    // A seizure is recognised by vomiting together with high shock. The muscle is restored
    // afterwards so that the next seizure is again measured from 100.
    if (b->vomiter->vomiting && b->shock > 90) {
      ++seizures;
      EXPECT_NEAR(b->limb(1)->muscleHealth, 3.5f, 0.1f);
      EXPECT_LT(b->brainHealth, 96);
      b->limb(1)->muscleHealth = 100;
    }
    bleeds += b->internalBleeding > 0 ? 1 : 0;
  }
  EXPECT_GT(seizures, 0);
  // About 280 bleeds are expected in 400 rounds; the margin of 40 is over four standard
  // deviations.
  EXPECT_NEAR(bleeds, 400 * 0.7f, 40);
}

TEST_F(BodyTemperatureTest, DeepSadnessBringsCrying) {
  eng::Random::InitState(8);
  Body* b = MakeRestingBody();
  auto cries = [&](float happiness) {
    int n = 0;
    for (int i = 0; i < 100; ++i) {
      b->StopAllRoutines();
      b->specialCrying = false;
      b->happiness = happiness;
      b->minuteCheckTime = 60;
      step(1);
      n += b->specialCrying ? 1 : 0;
    }
    return n;
  };
  EXPECT_EQ(cries(-29), 0);
  EXPECT_NEAR(cries(-100), 90, 12);
  // A spell lasts 10 to 30 seconds.
  b->StopAllRoutines();
  b->StartRoutine(b->Cry());
  // At 9.9 s even the shortest spell is still running, and at 30.1 s the longest is over.
  simulate(9.9f);
  EXPECT_TRUE(b->specialCrying);
  simulate(20.2f);
  EXPECT_FALSE(b->specialCrying);
}

}  // namespace
