/*
 * Checks how a body eats, drinks, naps, sleeps, works out and leaves droppings, by setting its
 * fields directly and reading them back after a call or some simulated time. Eating and drinking
 * take effect at once, so their results are read before a frame runs, while naps, sleep and
 * workouts need simulated time to move on. A PlayerCamera is tied to the body where calories are
 * counted or a nap is taken. Bodies made inside a loop over cases are destroyed at the end of each
 * pass, so one case cannot disturb the next.
 */
#include <gtest/gtest.h>

#include "BodyTestSupport.h"
#include "body/BodyServices.h"
#include "body/SleepingPills.h"
#include "body/Vomiter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "player/PlayerCamera.h"
#include "items/Item.h"
#include "items/ItemTemplates.h"

namespace {

using bodytest::BodyTest;
using SQ = Body::SleepQuality;

class BodyEatingSleepTest : public BodyTest {};

TEST_F(BodyEatingSleepTest, EatingFollowsTheMealAndTheCharacter) {
  struct Case {
    const char* name;
    int charType, foodType;
    float hungerBefore, amount, weightGain;
    bool soreMouth;
    float hungerAfter, sicknessAdded, weightAfter;
  };
  // Hunger stops at 125 and the excess turns into sickness: 120 + 10 is 5 too much, which gives 5
  // * 1.2 = 6, or 5 * 0.5 = 2.5 for character 1 with type 1. A sore mouth loses a quarter of both
  // food and weight: 50 + 20 * 0.75 = 65 and 2 * 0.75 = 1.5.
  const Case cases[] = {
      {"plain meal", 0, 0, 60, 20, 1, false, 80, 0, 1},
      {"overflow into sickness", 0, 0, 120, 10, 0.5f, false, 125, 6, 0.5f},
      {"character 1 digests badly", 1, 1, 120, 10, 0, false, 125, 2.5f, 0},
      {"character 0 eats type 1 whole", 0, 1, 50, 10, 0, false, 60, 0, 0},
      {"sore mouth takes a quarter", 0, 0, 50, 20, 2, true, 65, 0, 1.5f},
      {"character 2 cannot keep type 2 down", 2, 2, 50, 20, 2, false, 50, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Body* b = MakeRestingBody(c.charType);
    b->hunger = c.hungerBefore;
    b->sicknessAmount = 0;
    b->weightOffset = 0;
    b->dirtyness = 0;
    if (c.soreMouth) b->limb(0)->dislocated = true;
    // Read after the dislocation is set, so that the difference below holds only what the meal
    // itself adds.
    const float headPain = b->limb(0)->pain;
    b->Eat(c.amount, c.weightGain, c.foodType);
    EXPECT_NEAR(b->hunger, c.hungerAfter, 1e-4f);
    EXPECT_NEAR(b->sicknessAmount, c.sicknessAdded, 1e-4f);
    EXPECT_NEAR(b->weightOffset, c.weightAfter, 1e-4f);
    EXPECT_EQ(b->eatTime, 0.5f);
    if (c.soreMouth) {
      // The pain follows the whole amount offered, not the three quarters swallowed: 0.5 * 20 =
      // 10.
      EXPECT_NEAR(b->limb(0)->pain - headPain, 0.5f * c.amount, 1e-4f);
    }
    if (c.foodType == 2 && c.charType == 2) {
      EXPECT_TRUE(b->vomiter->vomiting);
    } else if (c.sicknessAdded == 0) {
      EXPECT_FALSE(b->vomiter->vomiting);  // only an overfull meal may come back up
    }
    eng::Engine::DestroyImmediate(b->gameObject());
  }
}

TEST_F(BodyEatingSleepTest, OverfullMealsSometimesComeBackUpAndCaloriesAreCounted) {
  auto* pc = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
  Body* b = MakeRestingBody();
  pc->body = b;
  // The seed fixes the sequence of rolls; the bounds below accept 21 to 64 vomits in 200 meals,
  // roughly a tenth to a third.
  eng::Random::InitState(7);
  int vomits = 0;
  for (int i = 0; i < 200; ++i) {
    // Hunger is put back to the cap before each meal, so all 10 points are excess every time and
    // each meal rolls under the same conditions.
    b->hunger = 125;
    b->vomiter->vomiting = false;
    b->Eat(10, 0, 0);
    vomits += b->vomiter->vomiting ? 1 : 0;
    b->vomiter->StopAllRoutines();
  }
  EXPECT_GT(vomits, 20);
  EXPECT_LT(vomits, 65);
  pc->caloriesConsumed = 0;
  // Calories come from the weight gain at 210 per unit, not from the amount eaten: 0.5 * 210 =
  // 105.
  b->Eat(1, 0.5f, 0);    // 105 calories
  b->Eat(1, 0.0125f, 0);  // 2.625 -> 3
  EXPECT_EQ(pc->caloriesConsumed, 108);
}

TEST_F(BodyEatingSleepTest, DrinkingIsCutOnlyByTheVitalStep) {
  Body* b = MakeRestingBody();
  b->thirst = 240;
  b->Drink(30);
  // Drinking itself has no cap, so 240 + 30 stands at 270 until the next frame brings it down to
  // 250 or less.
  EXPECT_EQ(b->thirst, 270);
  EXPECT_EQ(b->eatTime, 0.5f);
  step(1);
  EXPECT_LE(b->thirst, 250);
}

TEST_F(BodyEatingSleepTest, SleepQualityTables) {
  EXPECT_EQ(Body::BumpUpSleepQuality(SQ::Bad), SQ::Mediocre);
  EXPECT_EQ(Body::BumpUpSleepQuality(SQ::Mediocre), SQ::Okay);
  EXPECT_EQ(Body::BumpUpSleepQuality(SQ::Okay), SQ::Good);
  EXPECT_EQ(Body::BumpUpSleepQuality(SQ::Good), SQ::Good);
  // Values outside the enum fall back to the middle of the table: Okay here, and a neutral factor
  // of 1 for the regeneration below.
  EXPECT_EQ(Body::BumpUpSleepQuality(static_cast<SQ>(9)), SQ::Okay);
  EXPECT_EQ(Body::SleepQualityToRegen(SQ::Bad), 0.7f);
  EXPECT_EQ(Body::SleepQualityToRegen(SQ::Good), 1.25f);
  EXPECT_EQ(Body::SleepQualityToRegen(static_cast<SQ>(-1)), 1.0f);
}

TEST_F(BodyEatingSleepTest, NapNeedsTirednessAndTakesItsTime) {
  auto* pc = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
  Body* b = MakeRestingBody();
  pc->body = b;
  b->energy = 100;
  EXPECT_FALSE(b->canTakeNap());
  b->TakeANap();
  // Longer than the two seconds a calm nap takes to begin, so a nap wrongly started would show
  // here.
  simulate(3);
  EXPECT_FALSE(b->sleeping);
  b->gameObject()->AddComponent<SleepingPills>()->amount = 100;
  EXPECT_TRUE(b->canTakeNap());
  // With the pills gone, the naps below are allowed by the low energy of 20 alone.
  eng::Engine::DestroyImmediate(b->GetComponent<SleepingPills>());
  // Calm at the edges of the temperature range, restless just outside.
  for (auto [temp, calm] : {std::pair{34.5f, true}, {38.5f, true}, {34.4f, false}, {38.6f, false}}) {
    SCOPED_TRACE(temp);
    // The same body serves all four temperatures and ends each pass asleep, so its waking state is
    // restored by hand.
    b->sleeping = false;
    b->consciousness = 100;
    b->energy = 20;
    b->sicknessAmount = 0;
    b->temperature = temp;
    b->tempCheckTime = 1e9f;  // hold the temperature
    b->TakeANap();
    EXPECT_FALSE(b->movingAllowed);
    // Sleep begins after 2 s when calm and after 1 s when restless; the body is checked 0.1 s
    // before that moment and again at it. Movement is locked in between and returned once asleep.
    simulate(calm ? 1.9f : 0.9f);
    EXPECT_FALSE(b->sleeping);
    simulate(0.1f);
    EXPECT_TRUE(b->sleeping);
    EXPECT_TRUE(b->movingAllowed);
    EXPECT_LE(b->consciousness, 10.5f);
  }
}

TEST_F(BodyEatingSleepTest, SleepRestoresEnergyAtTheGroundsRate) {
  Body* b = MakeRestingBody();
  for (auto [q, regen] : {std::pair{2, 1.0f}, {3, 1.25f}}) {
    b->curSleep = q;
    b->sleeping = true;
    b->consciousness = 10;
    b->energy = 20;
    simulate(10);
    // Waking part of the way through would make the energy gain meaningless, so the pass stops
    // here in that case. At a cycle speed of 1 the ten seconds give 24 for quality 2 and 25 for
    // quality 3.
    ASSERT_TRUE(b->sleeping);
    EXPECT_NEAR(b->energy, 20 + 10 * 0.4f * regen * b->sleepCycleSpeed, 0.1f) << q;
  }
  // A good sleep leaves vigour behind.
  b->caffeinated = 0;
  b->curSleep = 3;
  b->WakeUp();
  EXPECT_GE(b->caffeinated, 180);
  EXPECT_FALSE(b->sleeping);
}

TEST_F(BodyEatingSleepTest, WorkoutsTrainTheirSkills) {
  struct Case {
    Body::WorkoutType type;
    float str, res;
  };
  for (const Case& c : {Case{Body::WorkoutType::Pushups, 0.5f, 0}, Case{Body::WorkoutType::Squats, 0, 0.4f},
                        Case{Body::WorkoutType::Plank, 0.25f, 0.25f}}) {
    Body* b = MakeRestingBody();
    b->limb(9)->pain = 0;
    const float str = b->skills.expSTR, res = b->skills.expRES;
    b->StartRoutine(b->DoWorkout(c.type));
    EXPECT_TRUE(b->exercising);
    // A second workout while one runs does nothing.
    b->StartRoutine(b->DoWorkout(Body::WorkoutType::Plank));
    // Were the second workout running too, the plank would add strength to the squats, whose
    // expected gain is 0.
    simulate(10);
    // Experience passes through the run's gain and the character's factor for each skill.
    const float xp = 10 * WorldGeneration::GetRunSettingFloat("xpgain");
    // The routine's first step runs at once: one frame more than the ten seconds.
    EXPECT_NEAR(b->skills.expSTR - str, c.str * xp * b->skills.STRGainMult, 0.03f);
    EXPECT_NEAR(b->skills.expRES - res, c.res * xp * b->skills.RESGainMult, 0.03f);
    // 0.015 per second from the workout, 0.04 from the vital step's exertion.
    EXPECT_NEAR(b->temperature, 37 + 10 * (0.015f + 0.04f), 0.01f);
    b->attackCooldown = 1;  // an attack ends the workout
    step(1);
    EXPECT_FALSE(b->exercising);
    const float after = b->skills.expSTR + b->skills.expRES;
    simulate(1);
    // One more second of any of these workouts would add 0.4 or 0.5 points before the gain
    // factors, well beyond this tolerance.
    EXPECT_NEAR(b->skills.expSTR + b->skills.expRES, after, 0.05f);
    eng::Engine::DestroyImmediate(b->gameObject());
  }
  // Nothing begins during an attack cooldown.
  Body* b = MakeRestingBody();
  b->attackCooldown = 1;
  b->StartRoutine(b->DoWorkout(Body::WorkoutType::Squats));
  EXPECT_FALSE(b->exercising);
}

TEST_F(BodyEatingSleepTest, UnconsciousDroppingsAtMostOncePer1000Seconds) {
  Item::SetupItems();
  ItemTemplates::RegisterAll();
  Body* b = MakeRestingBody();
  auto count = [] {
    size_t n = 0;
    for (const Item* it : Item::allItems) n += it->id == "droppings" ? 1 : 0;
    return n;
  };
  b->brainHealth = 100;
  // Shows that elapsed time alone makes nothing; the droppings also need the unconscious state set
  // next.
  simulate(1000);  // conscious all along: nothing
  EXPECT_EQ(count(), 0u);
  b->consciousness = 0;
  b->sleeping = true;
  b->energy = 0;
  simulate(6);
  EXPECT_EQ(count(), 1u);
  simulate(100);
  EXPECT_EQ(count(), 1u);
  // Takes the newest entry, which holds only while no other item is added after the droppings.
  const Item* d = Item::allItems.back();
  // Made at the lower torso; the limp body has moved a little since.
  EXPECT_NEAR(eng::Vector2(d->transform().position()).x, eng::Vector2(b->limb(2)->transform().position()).x, 0.5f);
}

}  // namespace
