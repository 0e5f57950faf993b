// The game's script probes on a small layer: an item counts as settled only
// once it lies still, and never while a hand holds it.
#include <gtest/gtest.h>

#include "app/GameScriptProbes.h"
#include "items/ItemsFixture.h"
#include "port/frontend/MenuFixture.h"

namespace {

class GameScriptProbesTest : public itemstest::ItemsTest {
 protected:
  app::GameScriptProbes probes;
  std::optional<std::string> Test(std::vector<std::string> words) { return probes.Test(words); }
};

TEST_F(GameScriptProbesTest, AnItemIsSettledOnceItLiesStill) {
  EXPECT_NE(Test({"settled", "splint"}), std::nullopt) << "none lies anywhere";
  Item* splint = Spawn("splint", {3, 0});
  ASSERT_NE(splint, nullptr);
  auto* rb = splint->GetComponent<eng::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  rb->SetVelocity({2, 0});
  step();
  const auto moving = Test({"settled", "splint"});
  ASSERT_NE(moving, std::nullopt);
  EXPECT_NE(moving->find("still moves"), std::string::npos) << *moving;

  rb->SetVelocity({0, 0});
  rb->SetAngularVelocity(0);
  step();
  EXPECT_EQ(Test({"settled", "splint"}), std::nullopt);

  // Held, it lies nowhere.
  body->PickUpItem(splint, 0, true);
  ASSERT_TRUE(body->HoldingItem(splint));
  step();
  EXPECT_NE(Test({"settled", "splint"}), std::nullopt);
  EXPECT_NE(Test({"settled"}), std::nullopt) << "the item is named";
}

// The liquid probe reads the fluid grid's cell at a world position, as the block probe reads
// the block grid.
TEST_F(GameScriptProbesTest, TheLiquidProbeReadsTheFluidGridAtAWorldPosition) {
  ASSERT_NE(fluids, nullptr);
  const eng::Vector2 at = world->BlockToWorldPos({5, 5});
  const std::string x = std::to_string(at.x), y = std::to_string(at.y);
  const auto dry = Test({"liquid", x, y, ">", "0"});
  ASSERT_NE(dry, std::nullopt);
  EXPECT_NE(dry->find("is 0"), std::string::npos) << *dry;
  fluids->SetLiquid(5, 5, liquid::kWater);
  EXPECT_EQ(Test({"liquid", x, y, "==", std::to_string(liquid::kWater)}), std::nullopt);
  EXPECT_NE(Test({"liquid", x, y}), std::nullopt) << "the comparison is asked for";
}

}  // namespace

namespace {

class GameScriptPanelProbeTest : public itemstest::ItemsTest {};

// The inventory counts as open once it has grown to full size (its slots stay put), and as
// closed as soon as it is told to close.
TEST_F(GameScriptPanelProbeTest, TheInventoryIsOpenOnceFullyGrown) {
  app::GameScriptProbes probes;
  const std::vector<std::string> open = {"panel", "inventory", "open"}, closed = {"panel", "inventory", "closed"};
  EXPECT_EQ(probes.Test(closed), std::nullopt);
  cam->radialOpen = true;
  step(1);
  if (cam->RadialScale() < 0.99f) EXPECT_NE(probes.Test(open), std::nullopt) << "still growing";
  step(120);
  EXPECT_GT(cam->RadialScale(), 0.99f);
  EXPECT_EQ(probes.Test(open), std::nullopt);
  cam->radialOpen = false;
  EXPECT_EQ(probes.Test(closed), std::nullopt);
}

}  // namespace

namespace {

class GameScriptPickerProbeTest : public menutest::MenuTest {};

// The picker probe reads the course the menu's picker shows, as "Start training" would start
// it, and fails while the picker is closed.
TEST_F(GameScriptPickerProbeTest, ThePickerProbeNamesTheShownCourse) {
  SetPref("skipintro", 1);
  Boot();
  app::GameScriptProbes probes;
  const auto closed = probes.Test({"picker", "basicscourse"});
  ASSERT_NE(closed, std::nullopt);
  EXPECT_NE(closed->find("not open"), std::string::npos) << *closed;
  ASSERT_TRUE(Click("Tutorial"));
  EXPECT_EQ(probes.Test({"picker", "basicscourse"}), std::nullopt);
  ASSERT_TRUE(Click("◀"));
  EXPECT_EQ(probes.Test({"picker", "sandbox"}), std::nullopt);
  const auto other = probes.Test({"picker", "craftingcourse"});
  ASSERT_NE(other, std::nullopt);
  EXPECT_NE(other->find("shows sandbox"), std::string::npos) << *other;
  ASSERT_TRUE(Click("◀"));
  ASSERT_TRUE(Click("◀"));
  EXPECT_EQ(probes.Test({"picker", "craftingcourse"}), std::nullopt);
  EXPECT_NE(probes.Test({"picker"}), std::nullopt) << "the course is named";
}

}  // namespace
