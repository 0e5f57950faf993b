// The recipe table as the world builds it: positions, results, categories and
// the rows the design fixes, the invariants of the rows we authored, names,
// visibility and the random pick.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "body/BodyServices.h"
#include "core/Locale.h"
#include "items/ItemsFixture.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "substances/Liquids.h"
#include "substances/Recipes.h"

namespace {

class RecipeTableTest : public itemstest::ItemsTest {};

std::string Signature(const RecipeItem& r) {
  std::ostringstream s;
  s << (r.isLiquid ? "L " : "I ");
  if (r.specific) s << r.specificId;
  else s << "q:" << r.quality.id << "=" << r.quality.amount;
  // For a liquid asked by quality the needed amount is already in the quality, so no condition is
  // written. For a named liquid the minimum condition carries the millilitres, as in "L milk@500".
  if (!(r.isLiquid && !r.specific)) s << "@" << r.minimumCondition;
  if (!r.destroyItem) s << " tool";
  if (r.noMaxCondition) s << " below";
  return s.str();
}

// Joins the signatures in table order, so a design row also fixes the order of the ingredients and
// how often each one appears.
std::string Ingredients(const Recipe& r) {
  std::string out;
  for (const RecipeItem& it : r.items) out += (out.empty() ? "" : "; ") + Signature(it);
  return out;
}

// Every row by category, as the design lists them: position, result id, "L" for a liquid, "R" for a repair.
const std::map<RecipeCategory, std::string> kByCategory = {
    {RecipeCategory::Materials,
     "0 rope,1 foliage,2 string,3 canvas,4 woodscraps,7 biochem L,8 biochem L,17 scrapcube,18 scrappanel,19 scraptube,"
     "20 nails,21 woodcube,22 woodpanel,23 stick,25 processedcopper,26 bundleofwires,27 titaniumslab,28 titaniumsheet,"
     "29 titaniumrod,38 flammablepowder,39 casing,43 magazinebase,48 largecarcass,49 circuitboard R,55 lcdscreen,"
     "56 flexiglass,88 autoinjector"},
    {RecipeCategory::Tools,
     "24 flimsyknife,34 makeshiftwrench,35 wrench,36 crudecleaver,37 machete,44 smallmagazine,45 riflemagazine,"
     "63 makeshiftdiggingtool,64 makeshiftrifle,65 minilaserdrill,72 pickaxe,109 drillrepairkit,130 titaniumpickaxe,"
     "131 titaniummachete,132 titaniummultitool"},
    {RecipeCategory::Medicine,
     "5 rippeddressing,6 sterilizedbandage,9 opium L,10 morphine L,11 fentanyl L,12 painkillers L,13 neuralbooster,"
     "30 alienblood L,31 saline L,32 antivenom L,33 blood L,66 bandage,84 soap L,85 clottingmush,86 naltrexone L,"
     "87 antidepressants L,91 antisepticmush,92 plasticbandage,93 tourniquet,94 boneweldingtool,95 tweezers,"
     "96 bloodbag,97 saline,98 disinfectant L,99 reliefcream L,100 splint,101 bruisekit,102 carcasssplint,"
     "103 makeshiftlrd,104 lrd,105 lrdserum L,110 procoagulant L,111 spraybottle,112 syringe,127 icepack,133 peglimb,"
     "134 steelprosthesis,135 peo"},
    {RecipeCategory::Utilities,
     "14 canteen,15 foliagebag,16 slingbag,40 9mmround,41 556round,42 12gauge,46 boxof12gauge,47 dynamite,"
     "50 smallbattery,51 mediumbattery,52 largebattery,53 flashlight,54 headlamp,57 lightbulb,58 limbwraps,"
     "59 makeshiftheadlamp,60 bikehelmet,61 riothelmet,62 makeshifthelmet,67 lantern,68 terrainscanner,"
     "69 geigercounter,70 lockpickingkit,71 scubadivinggear,73 scaffoldingpack,74 bigpack,75 woodsandals,"
     "76 tacticalboots,77 tacticalgloves,78 duffelbag,79 materialpouch,80 belt,81 traumarig,89 chestdrain,"
     "90 handcrank,113 firestarter,116 charcoal,120 torch,121 torch R,128 scarf,129 mercscarf,136 climbingrope"},
    {RecipeCategory::Food,
     "82 bowlofcereal,83 fat L,106 producejuice L,107 milk L,108 refinedjuice L,114 campfire,115 water L,117 bread,"
     "118 pancake,119 ryeflour,122 nutrientbar,123 pemmican,124 foliagemeal,125 burger,126 soup L"},
};

// The position is the index in Recipes::recipes. The condition is the share of full condition for
// an item, as in 0.1 for the lockpicking kit, but millilitres for a liquid, as in 50 for opium.
struct DesignRow {
  int pos;
  int INT;
  int amount;
  float condition;
  const char* ingredients;
};
// The rows the design gives in full.
const DesignRow kDesignRows[] = {
    {0, 1, 1, 1, "I q:foliage=1@0; I q:foliage=1@0"},
    {2, 5, 3, 1, "I rope@0; I rope@0; I q:cutting=1@0 tool"},
    {6, 1, 1, 1, "I q:dressing=1@0.9; L q:disinfectant=20"},
    {7, 4, 1, 10, "I glowplantfruit@0"},
    {9, 7, 1, 50, "I mushpear@0; I mushpear@0; L biochem@10; L q:water=50"},
    {27, 15, 1, 1, "I ilmenitechunk@0; L biochem@50; L q:water=100; I q:hammering=4@0 tool; I q:cutting=4@0 tool"},
    {49, 9, 1, 1, "I circuitboard@0 below; I bundleofwires@0"},
    {70, 10, 1, 0.1f,
     "I scrappanel@0; I scraptube@0; I plasticchunk@0; I q:hammering=0.2@0 tool; I q:cutting=0.2@0 tool"},
    {82, 2, 3, 1, "I cereal@0; L milk@500"},
    {83, 8, 1, 100, "I q:meat=1@0.2; I q:heatsource=1@0 tool; I q:cutting=0.5@0 tool"},
    {114, 4, 1, 1, "I q:firestarter=1@0.01 tool; I q:flammable=1@0; I q:flammable=1@0; I q:flammable=1@0"},
    {115, 1, 1, 50, "I q:heatsource=0.1@0 tool; L groundwater@50"},
    {120, 5, 1, 0, "I stick@0; I stick@0; I rope@0"},
    {121, 5, 1, 1, "I torch@0 below; I q:heatsource=1@0 tool"},
    {129, 99, 1, 1,
     "I scarf@0; I circuitboard@0.9; I regenerationchip@0; I capacitorchip@0; I swapchip@0; I rejuvenationchip@0; "
     "I aichip@0; I kineticchip@0"},
    {133, 7, 1, 1,
     "I woodcube@0.9; I woodcube@0.9; I stick@0; I stick@0; I rope@0; I rope@0; I q:nails=1@1; L biochem@20; "
     "I q:hammering=1@0 tool"},
};

}  // namespace

TEST_F(RecipeTableTest, TheWorldBuildsTheDesignedTable) {
  // Stops the test on a wrong size, because the positions used below index the table directly.
  ASSERT_EQ(Recipes::recipes.size(), 137u);
  for (size_t i = 0; i < Recipes::recipes.size(); ++i) {
    const Recipe& r = Recipes::recipes[i];
    EXPECT_EQ(r.index, static_cast<int>(i));
    for (const RecipeItem& it : r.items) {
      EXPECT_EQ(it.specific, !it.specificId.empty()) << i;
      // A recipe ignores its own product as an ingredient, except for a repair. Row 49 takes a
      // circuitboard and yields a circuitboard, so excluding the result there would make it
      // impossible to craft.
      EXPECT_EQ(it.ignoredId, r.isRepair ? "" : r.result.id) << i;
    }
  }
  std::set<int> seen;
  for (const auto& [cat, rows] : kByCategory) {
    std::istringstream in(rows);
    std::string entry;
    while (std::getline(in, entry, ',')) {
      std::istringstream e(entry);
      int pos;
      std::string id, flag;
      // Splits an entry such as "7 biochem L" at the spaces. Most entries have no third word, and
      // the flag then stays empty, so the row must be neither a liquid nor a repair.
      e >> pos >> id >> flag;
      ASSERT_LT(pos, 137);
      const Recipe& r = Recipes::recipes[static_cast<size_t>(pos)];
      EXPECT_EQ(r.result.id, id) << pos;
      EXPECT_EQ(r.category, cat) << pos;
      EXPECT_EQ(r.result.isLiquid, flag == "L") << pos;
      EXPECT_EQ(r.isRepair, flag == "R") << pos;
      // The insert reports false for a position listed twice. Together with the final count of 137
      // and the upper bound, this shows that the categories cover the table with no gap and no
      // overlap.
      EXPECT_TRUE(seen.insert(pos).second) << pos;
    }
  }
  EXPECT_EQ(seen.size(), 137u);
  for (const DesignRow& d : kDesignRows) {
    const Recipe& r = Recipes::recipes[static_cast<size_t>(d.pos)];
    EXPECT_EQ(r.INT, d.INT) << d.pos;
    EXPECT_EQ(r.result.amount, d.amount) << d.pos;
    EXPECT_FLOAT_EQ(r.result.resultCondition, d.condition) << d.pos;
    // One comparison covers kind, id or quality, amount, condition, tool flag and order, so a
    // failure prints the two ingredient lists side by side.
    EXPECT_EQ(Ingredients(r), d.ingredients) << d.pos;
  }
  EXPECT_TRUE(Recipes::recipes[82].result.dontDrainResultLiquid);
  // A rebuild drops run-time state.
  Recipes::recipes[3].hasMadeBefore = true;
  Recipes::recipes[3].INT = 0;
  // The rebuild has to restore the authored values and not only clear the flag, so the INT
  // overwritten with 0 must read 2 again.
  Recipes::SetUpRecipes();
  EXPECT_FALSE(Recipes::recipes[3].hasMadeBefore);
  EXPECT_EQ(Recipes::recipes[3].INT, 2);
}

TEST_F(RecipeTableTest, TheMindWipesRequestForgetsEveryMadeRecipe) {
  Recipes::recipes[0].hasMadeBefore = true;
  Recipes::recipes[40].hasMadeBefore = true;
  body_services::ForgetRecipes();  // what MindwipeScript asks at the wipe
  // Goes over the whole table and not just the two marked rows, so a partial reset also fails.
  for (const Recipe& r : Recipes::recipes) EXPECT_FALSE(r.hasMadeBefore) << r.index;
}

TEST_F(RecipeTableTest, AuthoredRowsKeepTheTablesInvariants) {
  std::map<int, int> perInt;
  int liquids = 0, multiples = 0, used = 0, biochem = 0;
  const std::set<std::string> itemQualities = {"hammering", "cutting", "nails",   "heatsource", "foliage",  "produce",
                                               "dressing",  "meat",    "flammable", "flour",    "rippable", "firestarter"};
  const std::set<std::string> liquidQualities = {"water", "blood", "fat", "opiate", "disinfectant", "condiment"};
  // An exact lookup of floats works here because these literals and the table's values convert to
  // the same float. A condition reached by arithmetic might miss its entry.
  const std::set<float> conditions = {0, 0.01f, 0.2f, 0.5f, 0.9f, 1};
  // Gathers the qualities that recipes ask for and compares them with the lists above as whole
  // sets. That fails in both directions: for a new or misspelt quality, and for a listed one that
  // no recipe uses any more.
  std::set<std::string> askedItem, askedLiquid;
  for (const Recipe& r : Recipes::recipes) {
    ++perInt[r.INT];
    EXPECT_FALSE(r.specialKnown);
    EXPECT_GE(r.items.size(), 1u);
    EXPECT_LE(r.items.size(), 13u);
    if (r.result.isLiquid) {
      ++liquids;
      // A liquid result is always a single portion, because its volume is held in resultCondition
      // and not in the amount.
      EXPECT_EQ(r.result.amount, 1) << r.index;
      EXPECT_TRUE(Liquids::LiquidExists(r.result.id)) << r.index;
    } else {
      EXPECT_NE(Item::TryGetItem(r.result.id), nullptr) << r.result.id;
      if (r.result.amount >= 2) ++multiples;
      EXPECT_LE(r.result.amount, 6);
      // Counts only items, since this branch excludes liquids, whose resultCondition is a volume.
      // The lockpicking kit at 0.1 is one of the six.
      if (r.result.resultCondition != 1) ++used;
    }
    bool usesBiochem = false;
    for (const RecipeItem& it : r.items) {
      if (it.isLiquid) {
        if (it.specific) EXPECT_TRUE(Liquids::LiquidExists(it.specificId)) << it.specificId;
        else askedLiquid.insert(it.quality.id);
        // Set once per recipe however many biochem ingredients it has, so the total of 62 counts
        // recipes and not ingredients.
        usesBiochem |= it.specific && it.specificId == "biochem";
        // Skips the condition check below, which is meant for shares between 0 and 1; for a named
        // liquid the field holds millilitres, such as 500 of milk.
        continue;
      }
      if (it.specific) EXPECT_NE(Item::TryGetItem(it.specificId), nullptr) << it.specificId;
      else askedItem.insert(it.quality.id);
      EXPECT_TRUE(conditions.count(it.minimumCondition)) << r.index << " " << it.minimumCondition;
    }
    biochem += usesBiochem;
  }
  EXPECT_EQ(liquids, 23);
  EXPECT_EQ(multiples, 16);
  EXPECT_EQ(used, 6);
  EXPECT_EQ(biochem, 62);
  EXPECT_EQ(askedItem, itemQualities);
  EXPECT_EQ(askedLiquid, liquidQualities);
  // The number of recipes at each INT, adding up to the 137 rows. Moving one recipe to another INT
  // changes two entries, and a level missing from this map fails the comparison as well.
  const std::map<int, int> expected = {{0, 2},   {1, 3},   {2, 4},   {3, 1},  {4, 9},   {5, 9},   {6, 7},
                                       {7, 9},   {8, 12},  {9, 13},  {10, 17}, {11, 9}, {12, 18}, {13, 3},
                                       {14, 6},  {15, 6},  {16, 6},  {17, 1},  {18, 1}, {99, 1}};
  EXPECT_EQ(perInt, expected);
}

TEST_F(RecipeTableTest, RandomPickNeverTheMercScarf) {
  std::set<int> drawn;
  for (int i = 0; i < 3000; ++i) {
    const int k = Recipes::RandomRecipeIndex();
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 137);
    // The scarf at position 129 is the only row at INT 99. It must stay out of the draw, though
    // its index lies inside the valid range.
    ASSERT_NE(k, 129);
    drawn.insert(k);
  }
  // With 136 candidates, 3000 even draws give about 22 for each, so more than 120 different
  // results is a loose bound that still catches a pick stuck in one part of the table.
  EXPECT_GT(drawn.size(), 120u);
}

TEST_F(RecipeTableTest, VisibilityByIntelligenceAndNames) {
  body->skills.INT = 5;
  Recipe& r = Recipes::recipes[10];
  struct Case {
    int recipeInt;
    bool special;
    bool visible;
  } cases[] = {{9, false, false}, {8, false, true}, {0, false, true}, {99, true, true}};
  // With INT 5 a recipe of 8 is visible and one of 9 is not, so the list reaches 3 above the
  // skill. A specially known recipe ignores the limit, even at 99.
  for (const Case& c : cases) {
    r.INT = c.recipeInt;
    r.specialKnown = c.special;
    EXPECT_EQ(r.visible(), c.visible) << c.recipeInt;
  }
  // The suffix depends on the result: a used item shows its condition as a percentage, 0.1 giving
  // 10%, several items show their count, and a liquid shows its volume.
  EXPECT_EQ(Recipes::recipes[70].simpleName(), Locale::GetItem("lockpickingkit") + " (10%)");
  EXPECT_EQ(Recipes::recipes[18].simpleName(), Locale::GetItem("scrappanel") + " (x5)");
  EXPECT_EQ(Recipes::recipes[9].simpleName(), Locale::GetOther("opium") + " (50mL)");
  // The sprite tag marks a recipe that has not been made yet and disappears once hasMadeBefore is
  // set, as the check below shows. The repair prefix stays in both cases.
  EXPECT_EQ(Recipes::recipes[49].fullName(),
            "<sprite index=25>" + Locale::GetOther("craftrepair") + Locale::GetItem("circuitboard"));
  Recipes::recipes[49].hasMadeBefore = true;
  EXPECT_EQ(Recipes::recipes[49].fullName(), Locale::GetOther("craftrepair") + Locale::GetItem("circuitboard"));
  EXPECT_EQ(Recipes::recipes[9].description(), Locale::GetOther("opiumdsc"));
  // A liquid has no item picture of its own colour, so the result is a sprite together with the
  // registry colour to tint it with.
  auto [drop, tint] = Recipes::recipes[9].resultSprite();
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(tint, Liquids::Registry().at("opium").color);
  EXPECT_NE(Recipes::recipes[0].resultSprite().first, nullptr);
}

TEST_F(RecipeTableTest, VisibleListFilterAndTheUncraftedOnlyOption) {
  body->skills.INT = 20;
  Recipes::recipes[0].hasMadeBefore = true;  // rope
  // These settings are static and outlive the test, so both are switched back at the end;
  // otherwise later tests could find made recipes hidden.
  ZQQoLMobileAdapter::Configure(true);
  ZQQoLMobileRuntime::SetUncraftedRecipesOnly(true);
  // Compares the recipe's stored index and not its place in the returned list, which differs as
  // soon as a row is filtered out.
  auto has = [](const std::vector<Recipe*>& v, int pos) {
    for (Recipe* r : v)
      if (r->index == pos) return true;
    return false;
  };
  // Null means no item filter. Only in this form does the option hide the rope recipe that was
  // marked as made.
  const auto all = Recipes::GetVisibleRecipes(nullptr);
  EXPECT_FALSE(has(all, 0));
  EXPECT_FALSE(has(all, 129));  // INT 99
  EXPECT_TRUE(has(all, 1));
  Item* foliage = Spawn("dryfoliage", {30, 0});
  ASSERT_NE(foliage, nullptr);
  // With an item the list holds the recipes that can use it, whether they name it or ask for a
  // quality it has. Row 2 takes only rope and a cutting tool, so it is left out.
  const auto taking = Recipes::GetVisibleRecipes(foliage);
  EXPECT_TRUE(has(taking, 0));      // made, yet listed under a filter
  EXPECT_TRUE(has(taking, 1));      // by id
  EXPECT_TRUE(has(taking, 113));    // by quality
  EXPECT_FALSE(has(taking, 2));
  // Strictly rising indexes mean table order without duplicates. This matters for rows such as 0,
  // which has two foliage slots that the same item could match.
  for (size_t i = 1; i < taking.size(); ++i) EXPECT_LT(taking[i - 1]->index, taking[i]->index);
  ZQQoLMobileRuntime::SetUncraftedRecipesOnly(false);
  EXPECT_TRUE(has(Recipes::GetVisibleRecipes(nullptr), 0));
  ZQQoLMobileAdapter::Configure(false);
}
