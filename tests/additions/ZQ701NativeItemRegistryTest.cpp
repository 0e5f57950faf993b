// The port's code-defined catalogue rows, added on every catalogue build.
#include <gtest/gtest.h>

#include "additions/ZQ701NativeItemRegistry.h"
#include "core/Locale.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "substances/Liquids.h"
#include "support/EngineFixture.h"

namespace {

class ZQ701NativeItemRegistryTest : public test::EngineTest {};

TEST_F(ZQ701NativeItemRegistryTest, EveryBuildAddsTheMissingRowsAndTheGamesOwnWin) {
  Item::GlobalItems.clear();
  ZQ701NativeItemRegistry::Register();  // no catalogue: nothing
  EXPECT_TRUE(Item::GlobalItems.empty());
  Item::SetupItems();
  auto it = Item::GlobalItems.find("reinforcedrope");
  ASSERT_NE(it, Item::GlobalItems.end());
  EXPECT_EQ(it->second->rec.min, 1);
  EXPECT_FLOAT_EQ(it->second->weight, 0.25f);
  EXPECT_FLOAT_EQ(it->second->decayMinutes, 45);
  EXPECT_EQ(it->second->category, "custom");
  EXPECT_EQ(it->second->fullName, Locale::GetItem("reinforcedrope"));
  ASSERT_TRUE(Item::GlobalItems.contains("metalpipe"));
  ASSERT_TRUE(Item::GlobalItems.contains("tealmark"));
  // A row already there is left as it is.
  Item::GlobalItems.find("metalpipe")->second->weight = 7;
  ZQ701NativeItemRegistry::Register();
  EXPECT_FLOAT_EQ(Item::GlobalItems.find("metalpipe")->second->weight, 7);
  // The liquid fallbacks never replace the table's own drugs.
  const eng::Color before = Liquids::Registry().at("vasopressin").color;
  ZQ701NativeItemRegistry::RegisterLiquids();
  EXPECT_EQ(Liquids::Registry().at("vasopressin").color, before);
  Liquids::Registry().erase("amiodarone");
  ZQ701NativeItemRegistry::RegisterLiquids();
  EXPECT_EQ(Liquids::Registry().count("amiodarone"), 1u);
}

}  // namespace
