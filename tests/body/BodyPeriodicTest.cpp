/*
 * Checks the parts of the body's simulation that run on timers: heat, sweat, radiation, pressure,
 * clots, cargo, brain damage, visible weight and load. A test sets the fields it needs, lets game
 * time pass and compares the result with a rate per tick. Run times sit slightly above a whole
 * number of seconds where the count of ticks matters. Where waiting would be long, the timer field
 * itself is moved forward.
 */
#include <gtest/gtest.h>

#include "BodyTestSupport.h"
#include <memory>

#include "body/BodyServices.h"
#include "engine/core/Templates.h"
#include "items/BodySlots.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "items/ItemTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

class BodyPeriodicTest : public bodytest::BodyTest {
 protected:
  // A layer object that only carries the layer's state (no generation runs).
  WorldGeneration* MakeLayer(int depth, float ambient) {
    auto* go = eng::GameObject::Create("World");
    // The object is switched off before the component is added; the other way round the component
    // would start out on an active object.
    go->SetActive(false);
    auto* w = go->AddComponent<WorldGeneration>();
    w->biomeDepth = depth;
    w->ambientTemperature = ambient;
    return w;
  }
};

TEST_F(BodyPeriodicTest, HeatStepOncePerSecondOfGameTime) {
  Body* b = MakeRestingBody();
  // Naked insulation 1: exchange 0.003 x (A - T) plus 0.04 of metabolism per step.
  MakeLayer(2, 37 - 0.04f / 0.003f);
  // The check time is set to now, so the steps are counted from this point.
  b->tempCheckTime = eng::Time::time();
  simulate(30);
  EXPECT_NEAR(b->temperature, 37, 0.01f);
  // Until here the two terms cancel: 0.003 x -13.33 + 0.04 = 0. At 0.7 the metabolism gives 0.028,
  // which leaves -0.012 per step, so ten steps end near 36.88.
  b->energy = 0;  // metabolism at 0.7
  b->tempCheckTime = eng::Time::time();
  simulate(10.05f);
  EXPECT_NEAR(b->temperature, 37 - 10 * 0.012f, 0.02f);
}

TEST_F(BodyPeriodicTest, SweatingOnlyForBodiesThatSweat) {
  // Every character of the template sweats; the trait's default is a body that cannot.
  for (bool sweats : {true, false}) {
    Body* b = MakeRestingBody();
    if (!sweats) b->canSweat = false;
    MakeLayer(2, 45);
    b->temperature = 38.5f;
    b->wetness = 0;
    simulate(3.05f);
    if (sweats) EXPECT_GT(b->wetness, 1.5f);
    else EXPECT_EQ(b->wetness, 0);
    eng::Engine::DestroyImmediate(b->gameObject());
  }
}

TEST_F(BodyPeriodicTest, RadiationDoseDecaysAndHurts) {
  Body* b = MakeRestingBody();
  b->radiationSickness = 50;
  simulate(10);
  // The dose falls by 0.033 per second, from 50 to 49.67 in ten seconds.
  EXPECT_NEAR(b->radiationSickness, 50 - 0.33f, 0.01f);
  EXPECT_GT(b->sicknessAmount, 0);
  EXPECT_LT(b->limb(3)->skinHealth, 100);
  EXPECT_GT(b->limb(3)->pain, 0);
  // The control body has no dose: it must not go below 0 and its skin must stay whole.
  Body* c = MakeRestingBody();
  c->radiationSickness = 0;
  simulate(1);
  EXPECT_EQ(c->radiationSickness, 0);
  EXPECT_EQ(c->limb(3)->skinHealth, 100);
}

TEST_F(BodyPeriodicTest, BarotraumaOnTheDeepLayers) {
  Body* b = MakeRestingBody();
  WorldGeneration* w = MakeLayer(9, 24);
  b->tempCheckTime = 1e9f;  // keep the heat step out of the way
  simulate(10.5f);
  // Ten ticks of about 0.066 give 0.66; the tolerance covers one tick more or less.
  EXPECT_NEAR(b->barotrauma, 0.66f, 0.07f);
  SetRunSetting("crushdepth", false);
  // With crushdepth off, a value above 50 is brought down to 50 within one tick.
  b->barotrauma = 80;
  simulate(1.1f);
  EXPECT_EQ(b->barotrauma, 50);
  w->biomeDepth = 8;  // above the centre line nothing happens
  b->transform().SetPosition(eng::Vector3{0, 5, 0});
  simulate(2);
  EXPECT_EQ(b->barotrauma, 50);
  // On a shallow layer the remaining 50 goes to 0 in a single tick, not gradually.
  w->biomeDepth = 1;
  simulate(1.1f);
  EXPECT_EQ(b->barotrauma, 0);
}

TEST_F(BodyPeriodicTest, EmbolismStrokeAndMedicineOnTheSecondTick) {
  Body* b = MakeRestingBody();
  b->hasPulmonaryEmbolism = true;
  b->bloodViscosity = 60;
  const float muscle = b->limb(1)->muscleHealth;
  simulate(2.1f);
  EXPECT_TRUE(b->hasPulmonaryEmbolism);
  EXPECT_LT(b->limb(1)->muscleHealth, muscle);
  // Thin blood dissolves the clot by the next tick, while at 60 it stayed through two and cost
  // muscle.
  b->bloodViscosity = 10;
  simulate(1.1f);
  EXPECT_FALSE(b->hasPulmonaryEmbolism);
  b->strokeAmount = 1;
  SetRunSetting("strokes", false);
  simulate(1.05f);
  EXPECT_NEAR(b->strokeAmount, 1 - 0.1333f, 0.01f);
  // The medicine's effect fades by 1 per tick, so two ticks take 3 to 1.
  b->bloodPressureChangeFromMedicine = 3;
  simulate(2.05f);
  EXPECT_NEAR(b->bloodPressureChangeFromMedicine, 1, 1e-4f);
}

TEST_F(BodyPeriodicTest, EmbeddedCargoRegenerates) {
  Body* b = MakeRestingBody();
  b->hasCargo = true;
  b->happiness = 0;
  b->limb(2)->broken = true;
  // The fracture must be gone after one tick even with 100 still on its timer.
  b->limb(2)->boneHealTimer = 100;
  b->limb(5)->pain = 40;
  simulate(1.05f);
  EXPECT_FALSE(b->limb(2)->broken);
  EXPECT_LT(b->limb(5)->pain, 40 - 4);
  b->happiness = 40;
  simulate(1);
  EXPECT_LE(b->happiness, 40);
  EXPECT_EQ(body_services::RecentAchievements().back(), "GOODASNEW");
}

TEST_F(BodyPeriodicTest, BrainDamageEventsNeedADamagedBrainAndTheRunSetting) {
  Body* b = MakeRestingBody();
  b->brainHealth = 95;
  simulate(31);
  EXPECT_EQ(b->venomFake, 0);
  EXPECT_LT(b->attackCooldown, 1);
  // A badly damaged brain passes nearly every damage roll.
  int bites = 0;
  // Setting the timer to 30 makes the half-minute roll fall in the next frame. Health,
  // consciousness and venomFake are set again each round, so one roll's outcome does not carry
  // over into the next count.
  for (int i = 0; i < 40; ++i) {
    b->brainHealth = 1;
    b->consciousness = 100;
    b->venomFake = 0;
    b->halfMinuteCheckTime = 30;
    step(1);
    bites += b->venomFake > 0 ? 1 : 0;
  }
  EXPECT_GT(bites, 20);
  SetRunSetting("braindamagefx", false);
  b->venomFake = 0;
  b->halfMinuteCheckTime = 30;
  step(1);
  EXPECT_EQ(b->venomFake, 0);
}

TEST_F(BodyPeriodicTest, VisibleWeightWidensTheLimbsAndHeldItemsKeepTheirSize) {
  Body* b = MakeRestingBody();
  BodySlots::Build(b);
  auto info = std::make_unique<ItemInfo>();
  info->category = "trash";
  info->weight = 0.1f;
  // The row has to exist before RegisterAll, so that "rock" can be instantiated by name below.
  Item::AddRow("rock", std::move(info));
  ItemTemplates::RegisterAll();
  Item* rock = eng::Templates::Instantiate("rock", {}, 0)->GetComponent<Item>();
  b->PickUpItem(rock, 0, true);
  ASSERT_TRUE(b->HoldingItem(rock));
  const Limb* hand = b->slots[0]->limb;
  // The two directions differ in slope: +20 widens by 0.2, -20 narrows by only 0.15. Height stays
  // at 1.
  for (auto [offset, scale] : {std::pair{20.0f, 1.2f}, {-20.0f, 1 - 0.15f}}) {
    b->weightOffset = offset;
    b->halfMinuteCheckTime = 30;
    step(1);
    EXPECT_NEAR(b->limb(1)->transform().localScale().x, scale * 1, 0.01f) << offset;
    EXPECT_EQ(b->limb(1)->transform().localScale().y, 1);
    const float handScale = hand->transform().localScale().x;
    // The item's own scale is the inverse of the hand's: in a hand at 1.2 it is about 0.833.
    EXPECT_NEAR(rock->transform().localScale().x * handScale, 1, 1e-4f) << offset;
    // The held item's width in the world is that of a loose one.
    EXPECT_NEAR(rock->transform().lossyScale().x, b->transform().lossyScale().x, 1e-3f);
  }
}

TEST_F(BodyPeriodicTest, LoadCapacityFromWeightSicknessAndSkills) {
  Body* b = MakeRestingBody();
  b->hunger = 100, b->thirst = 100, b->sicknessAmount = 0, b->weightOffset = 0;
  simulate(0.6f);
  // base 11, skills STR 9 and RES 8: min(-0.5, -1) = -1.
  EXPECT_NEAR(b->maxEncumberance, 10, 0.05f);
  EXPECT_EQ(b->overEncumberance, 0);
  b->weightOffset = -80;
  simulate(0.6f);
  // At -80 the base is 5 instead of 11. Hunger is still near 100, so the comparison counts as 0
  // and the result is 5 - 1 = 4.
  EXPECT_NEAR(b->maxEncumberance, 5 - 1 - 1.5f * (b->hunger < 40), 0.1f);
}

}  // namespace
