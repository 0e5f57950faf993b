// The item component: name, decay, wetness, condition and breaking.
#include <gtest/gtest.h>

#include "ItemsFixture.h"
#include "engine/core/Time.h"
#include "items/Container.h"
#include "world/WorldServices.h"

namespace itemstest {
namespace {

// Drives items through engine steps and checks what their condition leads to: the name text,
// decay, liquid contents and breaking. Most cases write the field directly and let a later step
// react, while SetCondition acts at once on the contents too. Handles stand in for raw pointers
// where an item may be destroyed during a step.
class ItemComponentTest : public ItemsTest {};

TEST_F(ItemComponentTest, NameShowsPercentMarksAndWetness) {
  Item* b = Spawn("bandage", {3, 0});
  struct Case { float cond; const char* pct; };
  // The percentage is cut, not rounded: 0.999 reads 99%. A remainder under one percent reads <1%,
  // so it can be told from a true zero.
  for (Case c : {Case{0.005f, "<1%"}, Case{0.0f, "0%"}, Case{0.999f, "99%"}, Case{1.0f, "100%"}}) {
    b->condition = c.cond;
    EXPECT_NE(b->fullName().find(c.pct), std::string::npos) << b->fullName();
  }
  b->condition = 0.5f;
  b->favourited = true;
  b->label = "Mine";
  b->wetTime = eng::Time::time();
  std::string n = b->fullName();
  EXPECT_EQ(n.rfind("<sprite index=22><color=#7d9ed1>", 0), 0u) << n;
  EXPECT_NE(n.find(" Mine</color> (<color=#"), std::string::npos) << n;
  // The expected ending is 12 characters long: 3 for 50%, 8 for the closing tag and 1 for the
  // bracket.
  EXPECT_EQ(n.substr(n.size() - 12), "50%</color>)");
}

TEST_F(ItemComponentTest, PerishableDecaysOverGameMinutesAndFasterWhenWet) {
  Item* dry = Spawn("foliagemeal", {3, 0});
  Item* wet = Spawn("foliagemeal", {4, 0});
  step(1);
  ASSERT_TRUE(dry->chunkShown());
  // One start value serves both items, as the second is not wetted until the loop begins.
  const float start = dry->condition;
  // 10 decay minutes: one minute of game time takes about a tenth.
  for (int i = 0; i < 60 * 60; ++i) {
    // Renewed before each step so the item never dries. Over 3600 steps of 1/60 s it loses about
    // 0.6 against 0.1 for the dry one.
    wet->wetTime = eng::Time::time();
    step(1, 1.0f / 60);
  }
  EXPECT_NEAR(start - dry->condition, 0.1f, 0.005f);
  EXPECT_NEAR(start - wet->condition, 0.6f, 0.02f);
  EXPECT_GT(dry->TimeUntilDecayed(), 8 * 60);
}

TEST_F(ItemComponentTest, DecayFlagsSuspendDecay) {
  // The flag is set on the shared catalogue row, so both loaves follow it. Being held counts as
  // worn here.
  Item::GetItem("bread").decayInfo = ItemInfo::NoDecayWhenNotWorn;
  Item* loose = Spawn("bread", {3, 0});
  Item* held = Spawn("bread", {2, 0});
  body->PickUpItem(held, 0, true);
  step(600, 1.0f / 60);
  EXPECT_FLOAT_EQ(loose->condition, 1.0f);
  EXPECT_LT(held->condition, 1.0f);
}

TEST_F(ItemComponentTest, SetConditionDrainsWhatTheFallStandsFor) {
  Item* bottle = Spawn("waterbottle", {3, 0});
  auto* wat = bottle->GetComponent<WaterContainerItem>();
  wat->DrainAll();  // it comes full: 500 mL of water
  wat->AddLiquid("water", 250);
  ASSERT_FLOAT_EQ(bottle->condition, 0.5f);
  // The liquid falls in proportion: 0.25 of the 500 mL capacity leaves 125 mL.
  bottle->SetCondition(0.25f);
  EXPECT_FLOAT_EQ(wat->CurrentTotal(), 125.0f);  // not emptied
  EXPECT_FLOAT_EQ(bottle->condition, 0.25f);
}

TEST_F(ItemComponentTest, BreakingAtZero) {
  Item* b = Spawn("bandage", {3, 0});
  eng::Handle<Item> hb(b);
  b->condition = 0;
  step(1);
  EXPECT_FALSE(hb);

  Item::GetItem("smallpack").destroyAtZeroCondition = true;
  Item* pack = Spawn("smallpack", {2, 0});
  std::vector<Item*> inside;
  for (int i = 0; i < 5; ++i) {
    inside.push_back(Spawn("ingot", {2, 0}));
    pack->container()->LoadItem(inside.back());
  }
  ASSERT_EQ(pack->container()->GetActualItemCount(), 4);  // 4 x 1.5 = 6 fits; a fifth passes 6
  pack->condition = 0;
  eng::Handle<Item> hp(pack);
  step(1);
  // The fifth ingot never got in, so the check covers the first four.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(inside[i]->gameObject()->parent(), nullptr);
    EXPECT_NEAR(inside[i]->transform().position().y, 1.5f, 0.3f);
  }
  EXPECT_TRUE(hp);  // goes 0.05 s later
  // Five steps of 1/60 s are about 0.083 s, past the delay.
  step(5);
  EXPECT_FALSE(hp);
}

TEST_F(ItemComponentTest, SwitchedOffChunkKeepsCondition) {
  Item* b = Spawn("bread", {3, 0});
  step(1);
  for (auto* r : world->renderChunks) r->SetEnabled(false);
  b->condition = 0.3f;
  step(120);
  EXPECT_FALSE(b->chunkShown());
  // Exact equality is meant: an item in a hidden chunk must not decay at all.
  EXPECT_FLOAT_EQ(b->condition, 0.3f);
}

}  // namespace
}  // namespace itemstest


namespace itemstest {
namespace {

// Items the world drops without a condition (block drops, a prosthesis' leftover) keep their own.
TEST_F(ItemComponentTest, WorldDropsWithoutAConditionKeepTheirOwn) {
  eng::GameObject* plain = world_services::CreateItem("bandage", {1, 1});
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->GetComponent<Item>()->condition, 1);
  eng::GameObject* worn = world_services::CreateItem("bandage", {2, 1}, 0.25f);
  ASSERT_NE(worn, nullptr);
  EXPECT_FLOAT_EQ(worn->GetComponent<Item>()->condition, 0.25f);
}

}  // namespace
}  // namespace itemstest
