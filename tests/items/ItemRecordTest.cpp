// The catalogue record: tags, value, usability on a limb.
#include <gtest/gtest.h>

#include "items/ItemInfo.h"
#include "ItemsFixture.h"

namespace itemstest {
namespace {

// Checks what a catalogue row answers about an item: its tags, its value and whether it can be
// used on a limb. SetTags has to split the tag text before HasTag may be asked. Value follows the
// item's condition or, for a liquid container, its contents.
TEST(ItemInfoTest, TagSplitting) {
  ItemInfo empty;
  // Splitting an empty text gives one empty tag, not none.
  empty.SetTags();
  EXPECT_TRUE(empty.HasTag(""));
  EXPECT_FALSE(empty.HasTag("tool"));

  ItemInfo two;
  two.tags = "tool,backflip";
  two.SetTags();
  EXPECT_TRUE(two.HasTag("tool"));
  EXPECT_TRUE(two.HasTag("backflip"));

  ItemInfo blank;
  blank.tags = "tool, backflip";  // the blank stays part of the second tag
  blank.SetTags();
  EXPECT_FALSE(blank.HasTag("backflip"));
  EXPECT_TRUE(blank.HasTag(" backflip"));

  ItemInfo unsplit;
  // Asking before the split throws instead of answering false, so a forgotten SetTags cannot pass
  // for a missing tag.
  EXPECT_THROW(unsplit.HasTag("x"), std::invalid_argument);
}

class ItemValueTest : public ItemsTest {};

TEST_F(ItemValueTest, ValueRoundsHalvesToEven) {
  Item* b = Spawn("bandage", {3, 0});
  struct Case { float cond; int value; };
  // A full bandage is worth 10, so 0.25 gives 2.5, rounded to 2, and 0.75 gives 7.5, rounded to 8.
  for (Case c : {Case{0.5f, 5}, Case{0.25f, 2}, Case{0.75f, 8}, Case{1.0f, 10}}) {
    b->condition = c.cond;
    EXPECT_EQ(b->Stats().GetValue(b), c.value) << c.cond;
  }
}

TEST_F(ItemValueTest, LiquidValueIsCappedAndDefaultCountsAtMostOneAndAHalfLitres) {
  LiquidType juice;
  juice.id = "testjuice";
  juice.valuePerLiter = 20;
  juice.healthUsable = true;
  // The registry is shared, hence the erase at the end of the test.
  Liquids::Registry()["testjuice"] = juice;
  auto big = std::make_unique<LiquidItemInfo>();
  big->capacity = 5000;
  big->hasDefaultContents = true;
  big->defaultContents = {LiquidStack("testjuice", 3000)};
  Item::AddRow("jug", std::move(big));
  ItemTemplates::Register("jug");
  Item* jug = Spawn("jug", {2, 0});
  auto* wat = jug->GetComponent<WaterContainerItem>();
  ASSERT_NE(wat, nullptr);
  EXPECT_FLOAT_EQ(wat->CurrentTotal(), 3000);
  EXPECT_EQ(jug->Stats().GetValue(jug), 50);  // 3 L x 20 = 60, capped at 50
  // Of the default 3 L, 1.5 L count: 1.5 x 20 = 30, below the cap.
  EXPECT_EQ(jug->Stats().DefaultValue(), 30);
  // Usable on a limb through its contents; empty it is not.
  EXPECT_TRUE(jug->Stats().ActuallyUsableOnLimb(jug));
  wat->DrainAll();
  EXPECT_FALSE(jug->Stats().ActuallyUsableOnLimb(jug));
  Liquids::Registry().erase("testjuice");
}

}  // namespace
}  // namespace itemstest
