// The catalogue build: row counts, build order, representative rows field by
// field, derived fields, the port rows, loot pools and item templates.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/LanguageSelection.h"
#include "core/Locale.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "core/ZQPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/BatteryItem.h"
#include "items/CatalogueRows.h"
#include "items/Container.h"
#include "items/Item.h"
#include "items/ItemLootPool.h"
#include "items/ItemTemplates.h"
#include "substances/WaterContainerItem.h"
#include "support/EngineFixture.h"

namespace {

// Checks the item catalogue against literal tables, then the loot pools and object templates that
// go with it. SetUp runs Item::SetupItems before each test, so a test may rebuild or change the
// language without upsetting the next. The order of Item::GlobalItems matters as much as its
// content: 300 rows come first and five more follow, and several tests find rows by position. Rows
// are looked up by id, and their dynamic type tells liquids and batteries from plain items.
class CatalogueTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Item::SetupItems();
  }
  // Ids in iteration order, which is build order. The position checks and the rebuild comparison
  // depend on that.
  static std::vector<std::string> Ids() {
    std::vector<std::string> out;
    for (auto& [id, info] : Item::GlobalItems) out.push_back(id);
    return out;
  }
};

TEST_F(CatalogueTest, RowCountsAndBuildOrder) {
  // Stops the test on a wrong size, because the fixed indices and the begin() + 300 below would
  // run out of range in a shorter list.
  ASSERT_EQ(Item::GlobalItems.size(), 305u);
  std::vector<std::string> ids = Ids();
  EXPECT_EQ(ids[0], "bandage");
  EXPECT_EQ(ids[10], "plasticbandage");  // build number 11
  EXPECT_EQ(ids[11], "musharm");
  EXPECT_EQ(ids[12], "paincream");
  EXPECT_EQ(ids[299], "flimsyknife");
  EXPECT_EQ(std::vector<std::string>(ids.begin() + 300, ids.end()),
            (std::vector<std::string>{"reinforcedrope", "tealmark", "metalpipe", "antivenom", "epinephrine"}));

  std::map<std::string, int> perCategory;
  int liquids = 0, batteries = 0, wearables = 0;
  // Leaves out the five rows at the end. Counting them would add a "misc" entry through tealmark
  // and raise other categories, while the expected counts add up to exactly 300.
  for (int i = 0; i < 300; ++i) {
    const ItemInfo& r = *Item::GlobalItems.find(ids[i])->second;
    ++perCategory[r.category];
    // What makes a row a liquid or a battery is its record type, not its category: there are 54
    // liquids but only 13 rows under "water".
    if (dynamic_cast<const LiquidItemInfo*>(&r)) ++liquids;
    if (dynamic_cast<const BatteryInfo*>(&r)) ++batteries;
    if (r.wearable) ++wearables;
  }
  const std::map<std::string, int> expected = {{"medical", 28}, {"drug", 22},    {"food", 25},     {"water", 13},
                                               {"tool", 22},    {"utility", 57}, {"container", 17}, {"custom", 104},
                                               {"trash", 2},    {"unobtainable", 10}};
  EXPECT_EQ(perCategory, expected);
  EXPECT_EQ(liquids, 54);
  EXPECT_EQ(batteries, 3);
  EXPECT_EQ(wearables, 42);
  // This list stops at the 300 rows and does not name the five that follow them.
  EXPECT_EQ(Item::CatalogueIds(), std::vector<std::string>(ids.begin(), ids.begin() + 300));

  // The tables by group: medicine, food and drink, tools to unobtainables, custom.
  auto rows = [](std::span<const CatalogueTable> tables) {
    // Adds up the rows over all tables of a group. The four sums match the categories above: 28 +
    // 22 = 50, 25 + 13 = 38, 22 + 57 + 17 + 2 + 10 = 108, and 104. Together they make 300.
    size_t n = 0;
    for (const auto& t : tables) n += t.rows.size();
    return n;
  };
  EXPECT_EQ(rows(catalogue::MedicineTables()), 50u);
  EXPECT_EQ(rows(catalogue::FoodDrinkTables()), 38u);
  EXPECT_EQ(rows(catalogue::ToolTables()), 108u);
  EXPECT_EQ(rows(catalogue::CustomTables()), 104u);
  EXPECT_EQ(catalogue::LiquidContainers().size(), 54u);
  EXPECT_EQ(catalogue::WearRows().size(), 42u);
}

// The expected values of one row. The cases fill it by position, so moving or adding a field here
// means changing all of them.
struct RowCase {
  const char* id;
  const char* category;
  float weight;
  int value;
  int rec;
  bool usable, usableOnLimb;
  float rot;
  // Must list the letters in the order FlagsOf appends them, because the two strings are compared
  // as a whole.
  const char* flags;  // the set flags, as the tables write them
  const char* tags;
  float decayMinutes;
  uint8_t decayInfo;
  // For rows with a decay time this is 1.666 / minutes, so bread with 300 minutes gets about
  // 0.00555. Rows without one can still have a rate, such as -0.4 for chestdrain.
  float rotSpeed;
  std::vector<std::pair<std::string, float>> qualities;
};

// Turns the flags into a short string with one letter for each set flag, in a fixed order. The
// sledgehammer gives "DHAM" and a row with no flags an empty string. One comparison then also
// catches a flag that is set but not expected.
std::string FlagsOf(const ItemInfo& r) {
  std::string f;
  if (r.destroyAtZeroCondition) f += 'D';
  if (r.scaleWeightWithCondition) f += 'S';
  if (r.combineable) f += 'C';
  if (r.onlyHoldInHands) f += 'H';
  if (r.autoAttack) f += 'A';
  if (r.usableWithLMB) f += 'M';
  if (r.wearable) f += 'W';
  if (r.wearableCanBeHeld) f += 'K';
  if (r.ignoreDepression) f += 'I';
  if (r.untradeable) f += 'U';
  if (r.secret) f += 'X';
  return f;
}

TEST_F(CatalogueTest, RepresentativeRowsFieldByField) {
  using D = ItemInfo::DecayType;
  // Picks rows from many categories, odd ones among them: negative rates, joined decay flags, a
  // zero value, and rows from the five at the end of the build.
  const RowCase cases[] = {
      {"bandage", "medical", 0.9f, 10, 1, false, true, 0, "DSC", "dressing,medicine", 0, 0, 0, {{"dressing", 1}}},
      {"chestdrain", "medical", 0.3f, 10, 12, false, true, 0, "", "medicine", 0, 0, -0.4f, {}},
      {"icepack", "medical", 0.9f, 16, 4, false, true, 0, "", "medicine", 0, 0, -0.9f, {}},
      {"bleach", "medical", 3, 3, 8, true, false, -45, "SCH", "", 0, 0, 0, {}},
      {"autopump", "medical", 1, 20, 9, false, false, -45, "WK", "medicine", 0, 0, 0, {}},
      {"clottingmush", "drug", 0.5f, 5, 3, false, true, 0, "DSC", "medicine", 0, 0, 0, {}},
      {"mindwipe", "drug", 0.3f, 1, 0, true, false, -45, "SCI", "medicine", 0, 0, 0, {}},
      {"bread", "food", 0.75f, 8, 1, true, false, 45, "DS", "cangetwet", 300, 0, 1.666f / 300, {}},
      {"experimentflesh", "food", 1.2f, 1, 0, true, false, 0, "DSU", "cangetwet,sawianmeat", 30, 0, 1.666f / 30, {{"meat", 1}}},
      {"alcohol", "water", 1, 8, 7, true, false, -45, "SC", "antiseptic,water", 0, 0, 0, {}},
      {"sledgehammer", "tool", 2.5f, 30, 4, true, false, -90, "DHAM", "tool", 0, 0, 0, {{"hammering", 1000}}},
      {"plasmacutter", "tool", 3, 40, 12, true, true, 0, "HAM", "tool", 0, 0, 0, {}},
      {"spacedrain", "utility", 0.5f, 13, 5, true, false, 0, "", "", 0, 0, -0.52f, {}},
      {"flashlight", "utility", 0.8f, 25, 7, true, false, -90, "M", "belttool,backflip", 66, D::BatteryDecay, 1.666f / 66, {}},
      {"autozoomgoggles", "utility", 0.2f, 20, 8, false, false, 0, "W", "", 120, D::NoDecayWhenNotWorn | D::BatteryDecay, 1.666f / 120, {}},
      {"holidayhat", "utility", 0.1f, 4, 2, false, false, 0, "DWU", "", 180, D::NoDecayWhenNotWorn | D::NoDecayWhenStill, 1.666f / 180, {{"rippable", 2}}},
      {"torch", "utility", 0.8f, 6, 3, false, false, -90, "", "cangetwet,backflip", 20, 0, 1.666f / 20, {{"firestarter", 5}}},
      {"gravbag", "container", 1, 25, 10, false, false, -35, "", "", 100, D::NoDecayWithoutContainerItem | D::BatteryDecay, 1.666f / 100, {}},
      {"belt", "container", 0.2f, 14, 3, false, false, 0, "DW", "", 1440, D::NoDecayWithoutContainerItem | D::NoDecayWhenNotWorn | D::NoDecayWhenStill, 1.666f / 1440, {{"rippable", 1}}},
      {"scrapmetal", "trash", 1, 5, 0, true, true, 0, "DSCM", "placeable,material", 0, 0, 0, {}},
      {"mercscarf", "unobtainable", 0.2f, 1000, 2, false, false, 0, "DWUX", "", 0, 0, 0, {}},
      {"craftingbottle", "unobtainable", 1, 0, 0, true, false, 0, "SU", "", 0, 0, 0, {}},
      {"titaniummultitool", "custom", 0.3f, 20, 2, true, true, -90, "DAM", "tool,backflip", 0, 0, 0, {{"cutting", 300}, {"hammering", 300}}},
      {"minibarrel", "custom", 12, 0, 5, true, false, -90, "CHU", "", 0, 0, 0, {}},
      {"campfire", "custom", 10, 0, 3, false, false, 0, "DHU", "cangetwet", 15, 0, 1.666f / 15, {{"heatsource", 20}}},
      {"reinforcedrope", "custom", 0.25f, 0, 1, false, false, 0, "D", "", 45, 0, 1.666f / 45, {}},
      {"tealmark", "misc", 1.1f, 12, 4, false, false, 0, "", "throwable", 0, 0, 0, {}},
      {"metalpipe", "tool", 1.65f, 28, 5, true, false, -90, "HAM", "tool,backflip", 0, 0, 0, {{"hammering", 30}}},
      {"antivenom", "medical", 1.2f, 55, 7, false, true, 0, "H", "tool,medical", 0, 0, 0, {}},
  };
  for (const RowCase& c : cases) {
    // Adds the row's id to any failure below, which would otherwise show only two values.
    SCOPED_TRACE(c.id);
    const ItemInfo& r = Item::GetItem(c.id);
    EXPECT_EQ(r.category, c.category);
    EXPECT_FLOAT_EQ(r.weight, c.weight);
    EXPECT_EQ(r.value, c.value);
    // Only the lower bound of rec is compared.
    EXPECT_EQ(r.rec.min, c.rec);
    EXPECT_EQ(r.usable, c.usable);
    EXPECT_EQ(r.usableOnLimb, c.usableOnLimb);
    EXPECT_FLOAT_EQ(r.slotRotation, c.rot);
    EXPECT_EQ(FlagsOf(r), c.flags);
    EXPECT_EQ(r.tags, c.tags);
    EXPECT_FLOAT_EQ(r.decayMinutes, c.decayMinutes);
    // The decay rules are bits joined with |, and the whole value is compared. The belt sets three
    // of them at once.
    EXPECT_EQ(r.decayInfo, c.decayInfo);
    EXPECT_FLOAT_EQ(r.rotSpeed, c.rotSpeed);
    // Stops before the loop if the counts differ, since it indexes both lists. The order of the
    // qualities counts too.
    ASSERT_EQ(r.qualities.size(), c.qualities.size());
    for (size_t i = 0; i < c.qualities.size(); ++i) {
      EXPECT_EQ(r.qualities[i].id, c.qualities[i].first);
      EXPECT_FLOAT_EQ(r.qualities[i].amount, c.qualities[i].second);
    }
  }
  // Not part of RowCase because only these two rows have it, which the count over the whole
  // catalogue then confirms. One value lowers the jump and the other raises it.
  EXPECT_FLOAT_EQ(Item::GetItem("toolbox").jumpHeightMultChange, -0.1f);
  EXPECT_FLOAT_EQ(Item::GetItem("turbulentcrystalshard").jumpHeightMultChange, 0.44f);
  int jumpRows = 0;
  for (auto& [id, r] : Item::GlobalItems) jumpRows += r->jumpHeightMultChange != 0;
  EXPECT_EQ(jumpRows, 2);
}

TEST_F(CatalogueTest, LiquidBatteryAndWearData) {
  struct Liquid {
    const char* id;
    float capacity;
    bool autoFill;
    // Kept apart from the contents because an empty list and no list are different: minibarrel has
    // defaults that are empty, while liquidcentrifuge has none. Checking the contents alone would
    // not tell them apart.
    bool hasDefaults;
    std::vector<std::pair<std::string, float>> contents;
  };
  const Liquid liquids[] = {
      {"heroin", 150, false, true, {{"heroin", 100}, {"water", 50}}},
      {"mindwipe", 60, true, true, {{"mindwipe", 30}, {"morphine", 30}}},
      {"combatpen", 100, false, true, {{"highgradestimulant", 60}, {"epinephrine", 15}, {"oxyline", 25}}},
      {"minibarrel", 10000, false, true, {}},
      {"bowlofcereal", 500, true, true, {{"cereal", 500}}},
      {"waterjug", 3000, true, true, {{"water", 3000}}},
      {"liquidcentrifuge", 1000, false, false, {}},
      {"canteen", 300, true, true, {}},
  };
  for (const Liquid& l : liquids) {
    SCOPED_TRACE(l.id);
    // The cast gives null if the row is not a liquid, and the assert then ends the test before it
    // is used.
    const auto* r = dynamic_cast<const LiquidItemInfo*>(&Item::GetItem(l.id));
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->capacity, l.capacity);
    EXPECT_EQ(r->autoFill, l.autoFill);
    EXPECT_EQ(r->hasDefaultContents, l.hasDefaults);
    ASSERT_EQ(r->defaultContents.size(), l.contents.size());
    // Contents are compared in order, so heroin must list its 100 of "heroin" before its 50 of
    // "water".
    for (size_t i = 0; i < l.contents.size(); ++i) {
      EXPECT_EQ(r->defaultContents[i].liquidId, l.contents[i].first);
      EXPECT_FLOAT_EQ(r->defaultContents[i].amount, l.contents[i].second);
    }
  }
  const std::pair<const char*, float> charges[] = {{"smallbattery", 50}, {"mediumbattery", 100}, {"largebattery", 300}};
  for (auto [id, charge] : charges) {
    const auto* b = dynamic_cast<const BatteryInfo*>(&Item::GetItem(id));
    ASSERT_NE(b, nullptr) << id;
    EXPECT_FLOAT_EQ(b->maxCharge, charge) << id;
  }
  struct Wear {
    const char* id;
    const char* limb;
    const char* slot;
    // Armour may exceed 1, as the 2 of tacticalboots shows, and the hit wear goes up to 4.5 for
    // woodsandals, so neither is a fraction.
    float armour, insulation, hitWear;
    // May be negative: materialpouch has -5.
    int offset;
  };
  const Wear wear[] = {
      {"autopump", "UpTorso", "outertorso", 0, 0, 0, 9},
      {"liquidpouch", "DownTorso", "torsofront", 0, 0, 0, 101},
      {"materialpouch", "ThighB", "thighback", 0, 0, 0, -5},
      {"makeshifthelmet", "Head", "hat", 0.75f, 0.04f, 1.15f, 8},
      {"balaclava", "Head", "balaclava", 0.25f, 0.2f, 0.3f, 1},
      {"mercscarf", "UpTorso", "neck", 0, 0.3f, 0, 8},
      {"tacticalboots", "FootF", "feet", 2, 0.3f, 0.1f, 5},
      {"woodsandals", "FootF", "feet", 0, 0, 4.5f, 5},
      {"kneepads", "CrusF", "knees", 1, 0.05f, 0.75f, 7},
  };
  for (const Wear& w : wear) {
    SCOPED_TRACE(w.id);
    const ItemInfo& r = Item::GetItem(w.id);
    EXPECT_TRUE(r.wearable);
    EXPECT_EQ(r.desiredWearLimb, w.limb);
    EXPECT_EQ(r.wearSlotId, w.slot);
    EXPECT_FLOAT_EQ(r.wearableArmor, w.armour);
    EXPECT_FLOAT_EQ(r.wearableIsolation, w.insulation);
    EXPECT_FLOAT_EQ(r.wearableHitDurabilityLossMultiplier, w.hitWear);
    EXPECT_EQ(r.wearableVisualOffset, w.offset);
  }
  // Rows that are not worn keep the default offset.
  EXPECT_EQ(Item::GetItem("bandage").wearableVisualOffset, 5);
}

TEST_F(CatalogueTest, NamesTagsAndRebuild) {
  // Refers to a record inside the catalogue. It must not be used after the SetupItems call below,
  // which replaces the records.
  const ItemInfo& rope = Item::GetItem("reinforcedrope");
  EXPECT_EQ(rope.fullName, "Reinforced Rope");  // the main-table texts of the id
  EXPECT_EQ(rope.description, Locale::GetItem("reinforcedropedsc"));
  EXPECT_EQ(Item::GetItem("antivenom").fullName, "Antivenom");  // the post-pass overwrote its own name
  EXPECT_EQ(Item::GetItem("tealmark").fullName, "bombbombbombbomb");
  EXPECT_EQ(Item::GetItem("tealmark").description, "Tealmark");
  EXPECT_EQ(Item::GetItem("metalpipe").fullName, "Metal Pipe");
  EXPECT_TRUE(Item::GetItem("wrench").HasTag("backflip"));
  EXPECT_TRUE(Item::GetItem("mercscarf").HasTag(""));  // empty tags split into one empty piece
  EXPECT_FALSE(Item::GetItem("mercscarf").HasTag("tool"));
  // Holds even for rows with an empty tag string, because of that single empty piece.
  for (auto& [id, r] : Item::GlobalItems) EXPECT_FALSE(r->actualTags.empty()) << id;

  // Only the address is kept for comparing; the old record is not read after the rebuild.
  const ItemInfo* before = &Item::GetItem("bandage");
  std::vector<std::string> first = Ids();
  Item::SetupItems();
  // A second build must start afresh: the same 305 ids in the same order, with nothing added
  // twice.
  EXPECT_EQ(Ids(), first);
  EXPECT_NE(&Item::GetItem("bandage"), before);  // fresh records each build

  // Set before the rebuild, because the names are expected to change only with the new build. Both
  // rows checked are among the five at the end, so their texts must follow the language as well.
  ZQPrefs::SetString("zq.locale.selected", "KO");
  Item::SetupItems();
  EXPECT_EQ(Item::GetItem("metalpipe").fullName, "쇠파이프");
  EXPECT_EQ(Item::GetItem("tealmark").fullName, "폭탄 받아라ㅏㅏㅏ!!");
}

TEST_F(CatalogueTest, CatalogueKeepsInsertionOrder) {
  // A catalogue of its own, so the global one stays untouched.
  ItemCatalogue c;
  for (const char* id : {"zeta", "alpha", "mid"}) c.Add(id, std::make_unique<ItemInfo>());
  // Indexing with an unknown id appends a new entry at the end, whereas a known id keeps its
  // position and only gets a new record.
  c["beta"] = std::make_unique<ItemInfo>();
  c["alpha"] = std::make_unique<ItemInfo>();  // replacing keeps the place
  std::vector<std::string> order;
  for (auto& [id, r] : c) order.push_back(id);
  EXPECT_EQ(order, (std::vector<std::string>{"zeta", "alpha", "mid", "beta"}));
  // Add refuses an id that is already there instead of replacing it, unlike the index operator.
  EXPECT_THROW(c.Add("mid", std::make_unique<ItemInfo>()), std::invalid_argument);
  EXPECT_EQ(c.find("none"), c.end());
}

TEST_F(CatalogueTest, LootPoolsByCategory) {
  std::vector<std::string> keys;
  for (auto& c : ItemLootPool::pool) keys.push_back(c.name);
  // The order of the pools is checked as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"medical", "custom", "utility", "drug", "container", "trash", "food",
                                            "water", "unobtainable", "tool", "misc"}));
  EXPECT_EQ(*ItemLootPool::Ids("trash"), (std::vector<std::string>{"scrapmetal", "circuitboard"}));
  const auto& unob = *ItemLootPool::Ids("unobtainable");
  EXPECT_EQ(unob.front(), "redfoliage");
  EXPECT_EQ(unob.back(), "craftingbottle");
  const auto& med = *ItemLootPool::Ids("medical");
  // Guards the next line: the size is unsigned, so taking 2 from a smaller one would wrap to a
  // huge index. The two medical rows come last in the pool, as they do in the build.
  ASSERT_GE(med.size(), 2u);
  EXPECT_EQ(med[med.size() - 2], "antivenom");
  EXPECT_EQ(med.back(), "epinephrine");
  // tealmark is the only row of its category, so any draw from this pool must return it.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ItemLootPool::RandomFromPool("misc").first, "tealmark");

  std::vector<ItemLootPool::Entry> all;
  // An unknown pool is reported in two ways: listing it returns false, while drawing from it
  // throws.
  EXPECT_FALSE(ItemLootPool::AllItemsFromPool("weapons", all));
  EXPECT_THROW(ItemLootPool::RandomFromPool("weapons"), std::out_of_range);
  ASSERT_TRUE(ItemLootPool::AllItemsFromPool("water", all));
  ASSERT_EQ(all.size(), 13u);
  EXPECT_EQ(all[0].first, "waterbottle");
  // The entry points at the catalogue's own record, not at a copy.
  EXPECT_EQ(all[0].second, &Item::GetItem("waterbottle"));

  // A seeded draw picks the index the global generator gives, uniformly.
  const auto& containers = *ItemLootPool::Ids("container");
  // Seeds the generator twice with the same number. The first pass records the indices, the second
  // must draw the same ones. This holds only while a draw takes exactly one Range(0, size) from
  // the generator, as a further call would shift all later draws.
  eng::Random::InitState(777);
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(eng::Random::Range(0, static_cast<int>(containers.size())));
  eng::Random::InitState(777);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ItemLootPool::RandomFromPool("container").first, containers[expected[i]]);
  std::map<std::string, int> seen;
  // 17 containers times 400 makes 6800 draws, about 400 for each. The spread of such a count is
  // roughly 19, so limits of 300 and 500 are far off. The draws carry on from the seed above, so
  // the result repeats from run to run.
  const int draws = 17 * 400;
  for (int i = 0; i < draws; ++i) ++seen[ItemLootPool::RandomFromPool("container").first];
  EXPECT_EQ(seen.size(), 17u);
  for (auto& [id, n] : seen) {
    EXPECT_GT(n, 300) << id;  // 400 expected each
    EXPECT_LT(n, 500) << id;
  }
}

TEST_F(CatalogueTest, EveryRowHasATemplateWithBodyShapeAndPicture) {
  // The templates must be registered before Instantiate can find them by item id.
  ItemTemplates::RegisterAll();
  for (auto& [id, info] : Item::GlobalItems) {
    SCOPED_TRACE(id);
    eng::GameObject* go = eng::Templates::Instantiate(id, {0, 0}, 0);
    ASSERT_NE(go, nullptr);
    auto* item = go->GetComponent<Item>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->id, id);
    EXPECT_NE(go->GetComponent<eng::Rigidbody2D>(), nullptr);
    EXPECT_NE(go->GetComponent<eng::Collider2D>(), nullptr);
    auto* sr = go->GetComponent<eng::SpriteRenderer>();
    // Asserted before the sprite, since the next line goes through this pointer.
    ASSERT_NE(sr, nullptr);
    ASSERT_NE(sr->sprite, nullptr);
    // Checks both directions: a liquid row must have the component and any other row must not. The
    // container and battery checks below only ask that it is there when needed.
    EXPECT_EQ(dynamic_cast<const LiquidItemInfo*>(info.get()) != nullptr,
              go->GetComponent<WaterContainerItem>() != nullptr);
    if (info->category == "container") {
      EXPECT_NE(go->GetComponent<Container>(), nullptr);
    }
    if (info->HasDecayFlag(ItemInfo::BatteryDecay)) {
      EXPECT_NE(go->GetComponent<BatteryItem>(), nullptr);
    }
    eng::Engine::Destroy(go);
  }
  // Lets the objects destroyed in the loop go before the last part makes a new one.
  step();
  // A fresh container holds its default contents.
  eng::GameObject* heroin = eng::Templates::Instantiate("heroin", {0, 0}, 0);
  // The heroin row has a capacity of 150 and defaults of 100 and 50, so the new container starts
  // full, with a condition of 1.
  auto* wat = heroin->GetComponent<WaterContainerItem>();
  EXPECT_FLOAT_EQ(wat->AmountOf("heroin"), 100);
  EXPECT_FLOAT_EQ(wat->AmountOf("water"), 50);
  EXPECT_FLOAT_EQ(heroin->GetComponent<Item>()->condition, 1);
}

}  // namespace
