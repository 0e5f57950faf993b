// Medicine through the catalogue's own actions: injectors, serum injectors,
// pills and medicinal drinks, drawing blood and the neural booster.
#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/MindwipeScript.h"
#include "items/ItemsFixture.h"
#include "substances/Painkillers.h"
#include "substances/WaterContainerItem.h"

namespace {

// Gives medicines to a limb through the catalogue's limb action, or to the whole body through
// UseItem and the row's use action, then compares the liquid left in the item with the effect on
// the body. Where a starting value is not fixed by the test, it is read first and only the
// difference is checked. Tests that need an exact fill drain the container before adding liquid or
// drawing blood.
class MedicineActionsTest : public itemstest::ItemsTest {
 protected:
  Limb* arm() { return body->limbs[4]; }
  WaterContainerItem* Liquid(Item* it) { return it->GetComponent<WaterContainerItem>(); }
  // Calls the row's action directly, so the controller's checks on mood, consciousness and the
  // like play no part here.
  void OnLimb(Item* it, Limb* l) { it->Stats().useLimbAction(l, it); }
};

TEST_F(MedicineActionsTest, InjectorsRefuseAProsthesisExceptTheAntiserum) {
  arm()->prostheticInfo.hasProsthetic = true;
  for (const char* id : {"bloodcoagulant", "combatpen", "streptokinase", "bloodbag", "bloodbaghuman", "lrd",
                         "makeshiftlrd"}) {
    SCOPED_TRACE(id);
    Item* it = Spawn(id, {0, 0});
    const float held = Liquid(it)->CurrentTotal();
    OnLimb(it, arm());
    // A refusal must come before any liquid is drawn, so the container keeps what it held.
    EXPECT_FLOAT_EQ(Liquid(it)->CurrentTotal(), held);
  }
  Item* serum = Spawn("antiserum", {0, 0});
  // Sets the shock to 20 and keeps the same 20 as the baseline.
  const float septic = body->septicShock = 20;
  OnLimb(serum, arm());
  EXPECT_FLOAT_EQ(Liquid(serum)->CurrentTotal(), 50);
  EXPECT_NEAR(body->septicShock, septic - 10, 1e-4);
}

TEST_F(MedicineActionsTest, ABloodBagGivesHalfItselfAndDrawsBloodBack) {
  Item* bag = Spawn("bloodbag", {0, 0});
  const float volume = body->bloodVolume;
  OnLimb(bag, arm());
  EXPECT_NEAR(body->bloodVolume - volume, 15, 1e-3);  // 375 of 750 mL
  EXPECT_FLOAT_EQ(Liquid(bag)->CurrentTotal(), 375);
  // Only an empty bag has room for the full draw: 750 mL at 25 mL per point of blood volume costs
  // the body 30.
  Liquid(bag)->DrainAll();
  const float before = body->bloodVolume;
  bag->Stats().useAction(body, bag);
  EXPECT_NEAR(before - body->bloodVolume, 30, 1e-3);
  EXPECT_FLOAT_EQ(Liquid(bag)->AmountOf("blood"), 750);
}

TEST_F(MedicineActionsTest, SerumInjectorsNeedTwentyFourMillilitres) {
  for (auto [ml, acts] : {std::pair{23.0f, false}, std::pair{24.0f, true}}) {
    SCOPED_TRACE(ml);
    Item* lrd = Spawn("lrd", {0, 0});
    // A spawned injector brings its own liquid, so it is emptied to make the total exactly 23 or
    // 24.
    Liquid(lrd)->DrainAll();
    Liquid(lrd)->AddLiquid("lrdserum", ml);
    arm()->muscleHealth = 20;
    OnLimb(lrd, arm());
    EXPECT_FLOAT_EQ(arm()->muscleHealth, acts ? 70 : 20);
    // A shot that acts uses up all 24; the refused 23 stay in the injector.
    EXPECT_FLOAT_EQ(Liquid(lrd)->CurrentTotal(), acts ? 0 : ml);
  }
}

TEST_F(MedicineActionsTest, PillsAndMedicinalDrinksSwallowTheirDose) {
  Item* pills = Spawn("painkillers", {0, 0});
  ASSERT_TRUE(pills->Stats().usable);
  body->UseItem(pills);
  ASSERT_NE(body->GetComponent<Painkillers>(), nullptr);
  EXPECT_FLOAT_EQ(body->GetComponent<Painkillers>()->opiateAmount, 14);
  EXPECT_FLOAT_EQ(Liquid(pills)->CurrentTotal(), 90);
  Item* vaso = Spawn("vasopressin", {0, 0});
  const float bp = body->bloodPressureChangeFromMedicine;
  body->UseItem(vaso);
  EXPECT_NEAR(body->bloodPressureChangeFromMedicine - bp, -25, 1e-4);
}

TEST_F(MedicineActionsTest, TheMindWipeIsRefusedToAHealthyContentMind) {
  Item* wipe = Spawn("mindwipe", {0, 0});
  body->brainHealth = 100;
  body->strokeAmount = 0;
  body->UseItem(wipe);
  // Nothing was drunk: the full 60 are still there.
  EXPECT_FLOAT_EQ(Liquid(wipe)->CurrentTotal(), 60);
  EXPECT_EQ(body->GetComponent<MindwipeScript>(), nullptr);
  body->strokeAmount = 5;  // one condition fails: drunk
  body->UseItem(wipe);
  EXPECT_TRUE(Liquid(wipe)->stack.empty());
  EXPECT_NE(body->GetComponent<MindwipeScript>(), nullptr);
}

TEST_F(MedicineActionsTest, ASecondNeuralBoosterHarmsFirstThenBoostsAgain) {
  Item* first = Spawn("neuralbooster", {0, 0});
  const float speed = body->maxSpeed;
  body->brainHealth = 50;
  body->UseItem(first);
  EXPECT_TRUE(body->usedNeuralBooster);
  EXPECT_FLOAT_EQ(body->maxSpeed, speed * 1.25f);
  EXPECT_FLOAT_EQ(body->brainHealth, 60);
  EXPECT_FLOAT_EQ(first->condition, 0);
  body->UseItem(first);  // spent: nothing
  EXPECT_FLOAT_EQ(body->maxSpeed, speed * 1.25f);

  Item* second = Spawn("neuralbooster", {0, 0});
  arm()->muscleHealth = 100;
  body->UseItem(second);
  // The second dose first takes 30 from the 60 left by the first, then adds the usual 10, which
  // ends at 40.
  EXPECT_FLOAT_EQ(body->brainHealth, 60 - 30 + 10);
  EXPECT_FLOAT_EQ(arm()->muscleHealth, 20);
  EXPECT_TRUE(body->bothEyesGone);  // "disfigurement" is on in the normal run
  // The speed factor compounds with each booster: 1.25 * 1.25 = 1.5625 times the starting speed.
  EXPECT_FLOAT_EQ(body->maxSpeed, speed * 1.25f * 1.25f);
  // The first booster's brain-grow sickness makes the second wipe the mind.
  EXPECT_NE(body->GetComponent<MindwipeScript>(), nullptr);
}

}  // namespace
