// The liquid registry's rows, its danger list, and that the item catalogue's
// default contents all name registered liquids.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "items/Item.h"
#include "items/ItemInfo.h"
#include "substances/LiquidStack.h"
#include "substances/Liquids.h"
#include "support/EngineFixture.h"

namespace {

// One hand-written row, filled by position. The value is per litre and the sickness is the one
// applied on injection. The locale name is kept apart from the id because the two can differ:
// water is shown under cleanwater.
struct Expected {
  const char* id;
  const char* localeName;
  float r, g, b, a;
  float value;
  bool apply, inject;
  float sickness;
  std::vector<std::pair<std::string, float>> qualities;
};

// Turns a colour byte into the 0 to 1 range: 0xFF gives exactly 1 and 0x75, which is 117, gives
// about 0.459. Rows with decimal colours are written without it.
constexpr float B(int byte) { return static_cast<float>(byte) / 255.0f; }

TEST(LiquidRegistryTest, CountAndRowsFieldByField) {
  EXPECT_EQ(Liquids::Registry().size(), 75u);
  const Expected rows[] = {
      {"water", "cleanwater", B(0x75), B(0xD1), B(0xFF), 1, 14, false, false, 0, {{"water", 1}}},
      {"icetea", "icedtea", B(0xFA), B(0x87), B(0x34), 1, 12, false, false, 0.4f, {{"water", 0.5f}}},
      {"morphine", "morphine", 0.588f, 0.482f, 0.373f, 1, 110, false, true, 0, {{"opiate", 1}}},
      {"fentanyl", "fentanyl", 0.341f, 0.949f, 1, 1, 2000, false, true, 0, {{"opiate", 40}}},
      {"painkillers", "painkillers", 1, 1, 1, 1, 125, false, false, 1, {{"opiate", 1}}},
      {"oliveoil", "oliveoil", B(0x81), B(0x87), B(0x07), B(0xC8), 14, false, false, 1, {{"fat", 0.25f}}},
      {"alcohol", "alcohol", B(0x76), B(0xE6), B(0x67), 1, 12, true, false, 0.75f,
       {{"disinfectant", 0.4f}, {"water", 0.7f}}},
      {"localanesthetic", "localanesthetic", B(0xCE), B(0xBA), B(0xFF), B(0xAA), 120, true, true, 0,
       {{"disinfectant", 1}}},
      {"mindwipe", "mindwipe", B(0x21), B(0x48), B(0x5E), 1, 1333, false, false, 1, {}},
      {"mercury", "mercury", B(0x4D), B(0x4D), B(0x4D), 1, 8, false, false, 10, {}},
      {"vasopressin", "vasopressin", 1, 1, 1, B(0xA0), 150, false, true, 0, {}},
      {"ringersolution", "ringersolution", 0.929f, 0.929f, 0.929f, 1, 24, false, true, 0, {{"water", 0.8f}}},
      {"redblood", "redblood", B(0xC7), B(0x0A), B(0x0A), 1, 18, false, true, 0, {{"blood", 1.2f}}},
      {"disinfectant", "disinfectant", B(0xC8), 1, 1, 1, 55, true, false, 1.25f, {{"disinfectant", 1.5f}}},
      {"groundwater", "groundwater", B(0x59), B(0x8A), B(0xD4), 1, 4, false, false, 0.15f, {{"water", 0.4f}}},
      {"redsludge", "redsludge", B(0xC9), B(0x2E), B(0x1C), 1, 0, false, false, 3, {}},
      {"soap", "soap", B(0xA1), 1, B(0xBA), 1, 14, true, false, 1.6f, {{"disinfectant", 0.05f}}},
      {"refinedjuice", "refinedjuice", 1, B(0xE1), B(0x73), 1, 18, false, false, 0.7f, {}},
  };
  for (const Expected& e : rows) {
    SCOPED_TRACE(e.id);
    auto it = Liquids::Registry().find(e.id);
    // Must stop the test here, since the next line reads through the iterator and an end iterator
    // has no element.
    ASSERT_NE(it, Liquids::Registry().end());
    const LiquidType& t = it->second;
    EXPECT_EQ(t.id, e.id);
    EXPECT_EQ(t.localeName, e.localeName);
    EXPECT_FALSE(t.localeFromItem);
    EXPECT_FLOAT_EQ(t.color.r, e.r);
    EXPECT_FLOAT_EQ(t.color.g, e.g);
    EXPECT_FLOAT_EQ(t.color.b, e.b);
    EXPECT_FLOAT_EQ(t.color.a, e.a);
    EXPECT_FLOAT_EQ(t.valuePerLiter, e.value);
    EXPECT_EQ(t.healthUsable, e.apply);
    EXPECT_EQ(t.injectable, e.inject);
    EXPECT_FLOAT_EQ(t.injectionSickness, e.sickness);
    // Guards the indexing below, which walks both lists by the same position. The order of the
    // qualities is therefore checked too, and a row without qualities passes with no loop at all.
    ASSERT_EQ(t.qualities.size(), e.qualities.size());
    for (size_t i = 0; i < e.qualities.size(); ++i) {
      EXPECT_EQ(t.qualities[i].id, e.qualities[i].first);
      EXPECT_FLOAT_EQ(t.qualities[i].amount, e.qualities[i].second);
    }
  }
  // Limb use across the whole table: 7 applied (one also injected), 27 injected.
  int apply = 0, inject = 0;
  for (auto& [id, t] : Liquids::Registry()) {
    // Adds the flag as 0 or 1. A liquid with both flags, such as localanesthetic, counts in both
    // totals, so 7 and 27 together cover 33 liquids and not 34.
    apply += t.healthUsable;
    inject += t.injectable;
    // A container without liquid reports a colour with alpha 0, so a registered liquid with alpha
    // 0 would look the same as an empty one.
    EXPECT_GT(t.color.a, 0) << id;
  }
  EXPECT_EQ(apply, 7);
  EXPECT_EQ(inject, 27);
}

// The registry enumerates in the table's order, not the ids' order: the mystery
// can draws a liquid by its position, so a seed must give the same liquid.
TEST(LiquidRegistryTest, EnumeratesInTableOrder) {
  std::vector<std::string> ids;
  for (const auto& [id, t] : Liquids::Registry()) ids.push_back(id);
  // The size has to hold before the fixed positions below are read; otherwise begin() + 12 or
  // index 60 could run past the end.
  ASSERT_EQ(ids.size(), 75u);
  const std::vector<std::string> first = {"water",       "carbonatedwater", "lrdserum", "morphine",
                                          "biochem",     "opium",           "painkillers", "heroin",
                                          "naloxone",    "naltrexone",      "ceftriaxone", "fentanyl"};
  EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 12), first);
  // Samples from the middle and the end catch a row inserted, removed or moved after the first
  // twelve, which would shift the positions behind it.
  EXPECT_EQ(ids[22], "icetea");
  EXPECT_EQ(ids[60], "ringersolution");
  EXPECT_EQ(ids.back(), "refinedjuice");
}

TEST(LiquidRegistryTest, LookupsAndDangerList) {
  EXPECT_TRUE(Liquids::LiquidExists("water"));
  EXPECT_TRUE(Liquids::LiquidExists("icetea"));
  // Lookup goes by id only. Both cleanwater and icedtea are locale names, of water and icetea, and
  // must not be accepted as ids; neither is the empty string.
  EXPECT_FALSE(Liquids::LiquidExists("cleanwater"));
  EXPECT_FALSE(Liquids::LiquidExists("icedtea"));
  EXPECT_FALSE(Liquids::LiquidExists(""));
  // The body is null, so the unknown id has to be rejected before the body is touched.
  EXPECT_FALSE(Liquids::Drink("icedtea", 100, nullptr));

  const std::vector<std::string> danger = {"mindwipe", "bleach", "braingrow", "fentanyl",
                                           "mercury", "sleepingpills", "mold", "morphine",
                                           "painkillers", "antidepressants", "oxyline", "heroin"};
  // Vector equality also fixes the order and the length of the list, so adding or moving an entry
  // means changing this expectation as well.
  EXPECT_EQ(Liquids::DangerList(), danger);
  for (const std::string& id : danger) EXPECT_TRUE(Liquids::LiquidExists(id)) << id;
}

TEST(LiquidRegistryTest, ScaledQualitiesAreFreshCopies) {
  const LiquidType& alcohol = Liquids::Registry().at("alcohol");
  // Scaling by 0 keeps both entries, in their order, with amount 0. Callers can rely on the list
  // having the same shape for any amount of alcohol tested here.
  auto zero = alcohol.GetScaledQualities(0);
  ASSERT_EQ(zero.size(), 2u);
  EXPECT_EQ(zero[0].id, "disinfectant");
  EXPECT_EQ(zero[1].id, "water");
  EXPECT_FLOAT_EQ(zero[0].amount, 0);
  EXPECT_FLOAT_EQ(zero[1].amount, 0);

  auto water = Liquids::Registry().at("water").GetScaledQualities(200);
  ASSERT_EQ(water.size(), 1u);
  EXPECT_FLOAT_EQ(water[0].amount, 200);
  // Writes to the returned list and then reads the registry again. If the list shared storage with
  // the row, this would change water's quality for the rest of the process.
  water[0].amount = 5;
  EXPECT_FLOAT_EQ(Liquids::Registry().at("water").qualities[0].amount, 1);

  EXPECT_TRUE(Liquids::Registry().at("mold").GetScaledQualities(300).empty());
}

// Adds the item catalogue to the engine fixture. The base setup runs first, and SetupItems then
// fills Item::GlobalItems, which the test below walks.
class LiquidCatalogueTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Item::SetupItems();
  }
};

// Every default content of the catalogue is a registered liquid, so every
// container row can be priced.
TEST_F(LiquidCatalogueTest, DefaultContentsNameRegisteredLiquids) {
  int containers = 0;
  for (auto& [id, info] : Item::GlobalItems) {
    // The catalogue holds all kinds of items behind a common base, and the cast gives null for
    // those without liquid data, which are skipped.
    const auto* li = dynamic_cast<const LiquidItemInfo*>(info.get());
    if (!li) continue;
    ++containers;
    for (const LiquidStack& s : li->defaultContents) EXPECT_TRUE(Liquids::LiquidExists(s.liquidId)) << id << ": " << s.liquidId;
    // Pricing the default contents looks at more than their ids, so it is run for each liquid
    // item, including those that start empty.
    EXPECT_NO_THROW(li->DefaultValue()) << id;
  }
  // Without this the test would also pass if no entry survived the cast and the loop checked
  // nothing.
  EXPECT_GT(containers, 0);
}

}  // namespace
