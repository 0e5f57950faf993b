// Eating and drinking through the catalogue's own use actions, as the radial
// menu's centre runs them: foods feed, spend and replace themselves, drinks
// give 100 mL of whatever their container holds.
#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/SleepingPills.h"
#include "core/Sound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "items/ItemPictures.h"
#include "items/ItemsFixture.h"
#include "items/NonDescriptCan.h"
#include "substances/Liquids.h"
#include "substances/WaterContainerItem.h"

namespace {

// Each test puts a real item in one of the body's slots, runs its use action through the body and
// compares the body's and the item's values before and after. The body keeps its state between
// uses, so tests set or record a value just before the bite they measure.
class FoodDrinkActionsTest : public itemstest::ItemsTest {
 protected:
  // The slot must be free beforehand: the last check fails if the slot holds anything but the new
  // item. That is why tests that hold several foods in slot 0 drop one before holding the next.
  Item* Held(const std::string& id, int slot = 0) {
    Item* it = Spawn(id, {0, 0});
    EXPECT_NE(it, nullptr);
    body->PickUpItem(it, slot, true);
    EXPECT_EQ(body->GetItem(slot), it);
    return it;
  }
};

TEST_F(FoodDrinkActionsTest, ABurgerFeedsThreeTimesAndIsGone) {
  Item* burger = Held("burger");
  // The handle turns false once the item is destroyed, which the raw pointer could not show.
  eng::Handle<Item> h(burger);
  body->hunger = 50;
  const float mood = body->happiness;
  body->UseItem(burger);
  EXPECT_NEAR(body->hunger, 64, 1e-4);
  EXPECT_NEAR(body->happiness, mood + 1.5f, 1e-4);
  EXPECT_NEAR(burger->condition, 1 - 0.334f, 1e-5);
  body->UseItem(burger);
  body->UseItem(burger);
  // Three bites take 3 * 0.334 = 1.002, so the condition ends just below zero rather than on it.
  EXPECT_LT(burger->condition, 0);
  step(2);
  EXPECT_FALSE(h);
}

// A bite plays its clip from the sound table: a name the table lacks plays
// nothing at all (the crunch of bread and snacks was silent).
TEST_F(FoodDrinkActionsTest, EveryBiteIsHeard) {
  for (const char* id : {"bread", "cake", "popcorn", "cookies", "chips", "cereal", "geofruit", "burger"}) {
    SCOPED_TRACE(id);
    Item* food = Held(id);
    body->hunger = 20;
    // Counted before the bite, because a source left by the previous food could satisfy the name
    // check in the loop on its own. The count must also grow.
    const size_t before = eng::Engine::FindObjectsOfType<eng::AudioSource>().size();
    body->UseItem(food);
    bool heard = false;
    for (auto* s : eng::Engine::FindObjectsOfType<eng::AudioSource>())
      if (s->clip && s->gameObject()->name() == Sound::kObjectName && s->clip->length() > 0) heard = true;
    EXPECT_TRUE(heard);
    EXPECT_GT(eng::Engine::FindObjectsOfType<eng::AudioSource>().size(), before);
    // Read back from the slot, since using a food may have left it, a replacement or nothing
    // there.
    if (body->GetItem(0)) body->DropItem(body->GetItem(0));
    step(2);
  }
}

TEST_F(FoodDrinkActionsTest, AnEmptiedPopcornBoxIsReplacedInItsSlot) {
  Item* popcorn = Held("popcorn", 1);
  // Four uses leave the same box in the slot; the fifth swaps it for another item.
  for (int i = 0; i < 4; ++i) body->UseItem(popcorn);
  EXPECT_EQ(body->GetItem(1), popcorn);
  body->UseItem(popcorn);
  Item* now = body->GetItem(1);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->id, "nopopcorn");
}

TEST_F(FoodDrinkActionsTest, CharacterTypesKeepTheirMoodAndStomach) {
  struct Case { const char* id; int charType; float mood; };
  for (Case c : {Case{"animalflesh", 0, -0.75f}, Case{"animalflesh", 2, 0}, Case{"internalorgans", 2, 0},
                 Case{"experimentflesh", 1, -6}}) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.charType));
    body->charType = c.charType;
    body->hunger = 20;
    Item* food = Held(c.id);
    // Mood carries over from case to case, so only the change is compared. The same flesh costs
    // character 0 0.75 mood and character 2 none.
    const float mood = body->happiness, hunger = body->hunger;
    body->UseItem(food);
    EXPECT_NEAR(body->happiness - mood, c.mood, 1e-4);
    // Flesh is food type 1: character 1 digests half of it.
    EXPECT_GT(body->hunger, hunger);
    body->DropItem(food);
  }
}

TEST_F(FoodDrinkActionsTest, DrinksGiveAHundredMillilitresOfTheirContents) {
  Item* bottle = Held("waterbottle");
  auto* w = bottle->GetComponent<WaterContainerItem>();
  body->thirst = 40;
  body->UseItem(bottle);
  EXPECT_NEAR(body->thirst, 49, 1e-4);
  // 400 left after a 100 mL drink means the bottle started with 500, and its condition follows the
  // fill: 400 / 500 = 0.8.
  EXPECT_FLOAT_EQ(w->AmountOf("water"), 400);
  EXPECT_FLOAT_EQ(bottle->condition, 0.8f);
  // Whatever the container holds is what is drunk.
  w->DrainAll();
  w->AddLiquid("coffee", 250);
  const float caffeine = body->caffeinated;
  body->UseItem(bottle);
  // Only 100 of the 250 mL is drunk, so 350 means 3.5 of caffeine per millilitre.
  EXPECT_NEAR(body->caffeinated - caffeine, 350, 1e-3);
  w->DrainAll();
  const float thirst = body->thirst;
  body->UseItem(bottle);
  EXPECT_FLOAT_EQ(body->thirst, thirst);
}

TEST_F(FoodDrinkActionsTest, RefusedFoodsStayWhole) {
  Item* droppings = Held("droppings");
  const float hunger = body->hunger;
  body->UseItem(droppings);
  EXPECT_FLOAT_EQ(droppings->condition, 1);
  EXPECT_FLOAT_EQ(body->hunger, hunger);
  body->DropItem(droppings);

  Item* stone = Held("stonefruitclosed");
  body->stamina = 30;  // too tired to crack it
  body->UseItem(stone);
  EXPECT_FLOAT_EQ(stone->condition, 1);
  body->stamina = 80;
  body->UseItem(stone);
  // Cracking replaces the closed fruit in its slot, so the result is read from there. It costs 30
  // stamina, 80 down to 50.
  Item* open = body->GetItem(0);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->id, "stonefruitopen");
  EXPECT_FLOAT_EQ(body->stamina, 50);
}

}  // namespace

namespace {

TEST_F(FoodDrinkActionsTest, FoodsWithTheirOwnSideEffects) {
  body->hunger = 20;
  Item* fruit = Held("geofruit");
  const float thirst = body->thirst;
  body->UseItem(fruit);
  EXPECT_NEAR(body->thirst - thirst, 5, 1e-4);
  EXPECT_FLOAT_EQ(fruit->condition, 0.5f);
  ASSERT_NE(fruit->sprite(), nullptr);
  EXPECT_EQ(fruit->sprite()->sprite, ItemPictures::Get("geofruitBitten"));
  body->DropItem(fruit);

  Item* leaf = Held("spicevineleaf");
  const float pain = body->limbs[0]->pain;
  body->UseItem(leaf);
  // The leaf is spent but still held, so it has to be dropped. The core below is destroyed by the
  // next step and frees the slot itself.
  EXPECT_FLOAT_EQ(leaf->condition, 0);
  EXPECT_NEAR(body->limbs[0]->pain - pain, 30, 1e-4);
  body->DropItem(leaf);

  Item* core = Held("exposedcore");
  eng::Handle<Item> h(core);
  const float energy = body->energy = 50;
  body->UseItem(core);
  EXPECT_NEAR(body->energy - energy, 10, 1e-4);
  step(1);
  EXPECT_FALSE(h);

  // Kept last, as it leaves the body asleep for anything that would follow.
  Item* tail = Held("mushtail");
  body->UseItem(tail);
  EXPECT_TRUE(body->sleeping);
  ASSERT_NE(body->GetComponent<SleepingPills>(), nullptr);
  EXPECT_FLOAT_EQ(body->GetComponent<SleepingPills>()->amount, 150);
}

TEST_F(FoodDrinkActionsTest, RandomFoodsSpendThemselvesWhateverTheyDraw) {
  // Even passes use the chunk and odd ones the cap, twenty each. The effects are random, so only
  // the spent condition is checked.
  for (int i = 0; i < 40; ++i) {
    body->hunger = 50;
    Item* cap = Held(i % 2 ? "browncap" : "funguschunk");
    body->UseItem(cap);
    EXPECT_FLOAT_EQ(cap->condition, 0);
    body->DropItem(cap);
    step(1);
  }
}

}  // namespace

namespace {

TEST_F(FoodDrinkActionsTest, TheNondescriptCanRollsOnceAndGivesItAllFiveTimes) {
  Item* can = Held("nondescriptcan");
  // The step runs before the values are read and overwritten, so start-up work cannot replace the
  // ones set below.
  step(1);
  auto* c = can->GetComponent<NonDescriptCan>();
  ASSERT_NE(c, nullptr);
  EXPECT_GE(c->waterValue, 0);
  EXPECT_LE(c->waterValue, 20);
  ASSERT_GE(c->liquidIds.size(), 1u);
  ASSERT_LE(c->liquidIds.size(), 4u);
  // The two lists are parallel: weight i belongs to liquid i, so they must be changed together, as
  // below.
  ASSERT_EQ(c->liquidIds.size(), c->liquidWeights.size());
  for (size_t i = 0; i < c->liquidIds.size(); ++i) {
    const auto& danger = Liquids::DangerList();
    EXPECT_EQ(std::find(danger.begin(), danger.end(), c->liquidIds[i]), danger.end()) << c->liquidIds[i];
    EXPECT_GE(c->liquidWeights[i], 25);
    EXPECT_LE(c->liquidWeights[i], 175);
  }
  // One can, one set of values: known contents make the bite's mood exact.
  c->liquidIds = {"water"};
  c->liquidWeights = {100};
  c->happinessValue = 2;
  int bites = 0;
  // The cap of ten ends the loop even if the condition never falls.
  while (can->condition > 0 && bites < 10) {
    const float mood = body->happiness;
    body->hunger = 20;
    body->UseItem(can);
    EXPECT_NEAR(body->happiness - mood, 2, 1e-4);
    ++bites;
  }
  EXPECT_EQ(bites, 5);
  const float mood = body->happiness;
  body->UseItem(can);  // empty: nothing
  EXPECT_FLOAT_EQ(body->happiness, mood);
}

}  // namespace
