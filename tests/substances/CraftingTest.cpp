// Crafting with the real table and catalogue: gathering from the hands,
// containers and the ground in reach, the matching rules, what is used up or
// worn, the intelligence roll, liquid results and the first-craft reward.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "body/Limb.h"
#include "engine/audio/AudioSystem.h"
#include "items/BatteryItem.h"
#include "items/ItemsFixture.h"
#include "substances/Recipes.h"

namespace {

// Exercises crafting end to end: items are spawned into the hands, into containers or onto the
// ground, a recipe picked by table position is matched or made, and the carried items, conditions,
// liquids and recorded sounds are then compared. The helpers lean on shared engine state: the
// sound record accumulates until it is cleared, and a used-up item stays readable while its
// destruction is pending. Freshly spawned loose items need a frame before the global item list
// shows them, so tests that read that list step first.
class CraftingTest : public itemstest::ItemsTest {
 protected:
  // The sound record is cleared last, so that clips played while the fixture was set up are not
  // counted by Played.
  void SetUp() override {
    ItemsTest::SetUp();
    body->skills.INT = 12;
    eng::AudioSystem::current().ClearRecord();
  }
  // Returns a reference into the shared table, so writing to INT or hasMadeBefore changes the
  // recipe that TryMake then uses. A position outside the table throws.
  Recipe& R(int pos) { return Recipes::recipes.at(static_cast<size_t>(pos)); }
  Item* Hold(const std::string& id) {
    Item* it = Spawn(id, {1, 0});
    body->AutoPickUpItem(it);
    return it;
  }
  // Counts over everything recorded since the last ClearRecord, and accepts a clip recorded with
  // or without its folder prefix.
  int Played(const std::string& clip) {
    int n = 0;
    for (const auto& p : eng::AudioSystem::current().played())
      if (p.clip == clip || p.clip == "Sounds/" + clip) ++n;
    return n;
  }
  // Items of an id the body holds, wears or carries in a container.
  std::vector<Item*> Carried(const std::string& id) {
    std::vector<Item*> out;
    // Used-up items can still be listed while they wait for destruction, so they are filtered out
    // here. Otherwise ingredients would count as still carried right after a craft.
    for (Item* it : body->GetAllItemsThorough())
      if (it->id == id && !it->gameObject()->pendingDestroy()) out.push_back(it);
    return out;
  }
  // Reads the item itself, so ask before a frame passes and the pending destruction is carried
  // out.
  static bool Gone(Item* it) { return it->gameObject()->pendingDestroy(); }
  // Removes every item, carried or loose (new ones are not listed until their first frame).
  void ClearItems() {
    for (Item* it : body->GetAllItemsThorough()) eng::Engine::DestroyImmediate(it->gameObject());
    // Walks a copy, so that destroying items cannot disturb the list being iterated.
    for (Item* it : std::vector<Item*>(Item::allItems)) eng::Engine::DestroyImmediate(it->gameObject());
  }
};

}  // namespace

TEST_F(CraftingTest, HandsContainerAndGroundInReach) {
  // "string": two ropes (one in the hand, one in a carried bag) and a knife on the ground.
  Item* rope1 = Hold("rope");
  Item* bag = Hold("foliagebag");
  Item* rope2 = Spawn("rope", {1, 0});
  bag->container()->LoadItem(rope2);
  ASSERT_EQ(rope2->ParentContainer(), bag->container());
  Item* knife = Spawn("flimsyknife", {4, 0});  // cutting 8
  // Taken before the craft, because the reward is checked as a difference from these values.
  const float happiness = body->happiness, exp = body->skills.expINT;

  // The two ropes and the knife: a tool is matched like an ingredient, though it is worn down and
  // not used up.
  ASSERT_EQ(R(2).GetItemsForRecipe().size(), 3u);
  R(2).TryMake();
  EXPECT_TRUE(Gone(rope1));
  EXPECT_TRUE(Gone(rope2));
  EXPECT_FALSE(Gone(knife));
  EXPECT_FLOAT_EQ(knife->condition, 1 - 1.0f / 8);  // asked 1 of its 8
  const auto strings = Carried("string");
  ASSERT_EQ(strings.size(), 3u);
  for (Item* s : strings) EXPECT_FLOAT_EQ(s->condition, 1);
  EXPECT_TRUE(R(2).hasMadeBefore);
  EXPECT_FLOAT_EQ(body->happiness, happiness + 1);
  EXPECT_GT(body->skills.expINT, exp);
  EXPECT_EQ(Played("combine"), 1);
  EXPECT_EQ(Played("click"), 1);

  // The second craft gives no reward again.
  const float exp2 = body->skills.expINT;
  Hold("rope");
  Hold("rope");
  R(2).TryMake();
  // Three strings from each craft. The knife left on the ground, at 0.875 after the first one,
  // serves again.
  EXPECT_EQ(Carried("string").size(), 6u);
  EXPECT_FLOAT_EQ(body->skills.expINT, exp2);
  // Still compared with the value from before the first craft, so exactly one reward was given
  // over both.
  EXPECT_FLOAT_EQ(body->happiness, happiness + 1);
}

TEST_F(CraftingTest, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    std::function<void()> setup;
  } cases[] = {
      {"one rope only", [this] { Hold("rope"); Spawn("flimsyknife", {2, 0}); }},
      {"no cutting tool", [this] { Hold("rope"); Hold("rope"); }},
      {"knife too far", [this] { Hold("rope"); Hold("rope"); Spawn("flimsyknife", {12, 0}); }},
      {"knife behind a wall",
       [this] {
         Hold("rope");
         Hold("rope");
         // The knife lies at x 5 and the wall at x 3, so the wall stands between it and the hands.
         Spawn("flimsyknife", {5, 0});
         Wall({3, 0}, {0.5f, 6});
       }},
      {"the only rope is a favourite",
       [this] {
         Hold("rope");
         // Two ropes are held but just this one is a favourite. Leaving it out makes the recipe
         // one rope short, as in the first case.
         Hold("rope")->favourited = true;
         Spawn("flimsyknife", {2, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearItems();
    eng::AudioSystem::current().ClearRecord();
    c.setup();
    // Lets the spawned items enter Item::allItems; without this frame the snapshot below would
    // miss them.
    step(1);
    std::vector<std::pair<Item*, float>> before;
    for (Item* it : Item::allItems) before.emplace_back(it, it->condition);
    R(2).TryMake();
    EXPECT_EQ(Played("deny"), 1);
    EXPECT_EQ(Played("combine"), 0);
    EXPECT_FALSE(R(2).hasMadeBefore);
    // Together with the loop below this shows that a refusal neither adds, removes nor wears an
    // item.
    EXPECT_EQ(Item::allItems.size(), before.size());
    for (auto [it, cond] : before) {
      EXPECT_FALSE(Gone(it));
      EXPECT_FLOAT_EQ(it->condition, cond);
    }
  }
}

TEST_F(CraftingTest, MatchingRules) {
  // A full bag is not an ingredient; an empty one is ("canvas" takes anything rippable for the bandage).
  Item* bag = Hold("foliagebag");
  Item* stone = Spawn("stick", {1, 0});
  bag->container()->LoadItem(stone);
  ASSERT_EQ(stone->ParentContainer(), bag->container());
  Item* canteen = Hold("canteen");
  canteen->GetComponent<WaterContainerItem>()->AddLiquid("biochem", 20);
  // The thorough variant keeps one slot per ingredient and leaves null where nothing fits, whereas
  // GetItemsForRecipe returns an empty list unless the whole recipe is met.
  EXPECT_EQ(R(66).GetItemsForRecipeThorough()[0], nullptr);
  bag->container()->UnloadItem(stone);
  EXPECT_EQ(R(66).GetItemsForRecipeThorough()[0], bag);

  // The result's own id never matches, even with the quality: charcoal is flammable.
  Item* fire = Spawn("campfire", {2, 0});
  Hold("charcoal");
  Hold("charcoal");
  EXPECT_TRUE(R(116).GetItemsForRecipe().empty());
  Hold("woodscraps");
  Hold("woodcube");
  const auto m = R(116).GetItemsForRecipe();
  ASSERT_EQ(m.size(), 3u);
  // Matches keep the order of the ingredients: the two wooden items fill the first slots and the
  // campfire on the ground the third.
  EXPECT_EQ(m[2], fire);

  // A repair takes its own id, only below 0.991.
  Item* torch = Hold("torch");
  // A new torch is at full condition, above the limit, so it is not offered for repair; at 0.5 it
  // is.
  EXPECT_EQ(R(121).GetItemsForRecipeThorough()[0], nullptr);
  torch->condition = 0.5f;
  EXPECT_EQ(R(121).GetItemsForRecipeThorough()[0], torch);
  EXPECT_EQ(R(121).GetItemsForRecipeThorough()[1], fire);
}

TEST_F(CraftingTest, LiquidsByQualityAndSpecificAmounts) {
  // "opium": two mushpears, 10 mL biochem, water of quality 50 (clean water gives 1 per mL).
  Hold("mushpear");
  Hold("mushpear");
  Item* jug = Hold("canteen");
  auto* w = jug->GetComponent<WaterContainerItem>();
  // Starts from a known content, because the amounts below are checked to a hundredth.
  w->stack.clear();
  w->AddLiquid("water", 30);
  w->AddLiquid("biochem", 15);
  // The 15 mL of biochem would do, but 30 mL of water gives quality 30 of the 50 asked.
  EXPECT_TRUE(R(9).GetItemsForRecipe().empty());
  w->AddLiquid("water", 50);
  // Two mushpears and the canteen twice, once for the biochem and once for the water.
  ASSERT_EQ(R(9).GetItemsForRecipe().size(), 4u);
  body->skills.INT = 12;
  R(9).TryMake();
  // 30 + 50 - 50 = 30 mL of water is left, and 15 - 10 = 5 mL of biochem.
  EXPECT_NEAR(w->AmountOf("water"), 30, 0.01f);
  EXPECT_NEAR(w->AmountOf("biochem"), 5, 0.01f);
  // No held container holds only opium, so it comes in a crafting bottle.
  const auto bottles = Carried("craftingbottle");
  ASSERT_EQ(bottles.size(), 1u);
  EXPECT_NEAR(bottles[0]->GetComponent<WaterContainerItem>()->AmountOf("opium"), 50, 0.01f);

  // A held container of that one liquid with room takes the next batch; no new bottle.
  Hold("mushpear");
  Hold("mushpear");
  // Tops the canteen up to 90 mL of water and 15 mL of biochem, enough for a second batch.
  w->AddLiquid("water", 60);
  w->AddLiquid("biochem", 10);
  R(9).TryMake();
  EXPECT_EQ(Carried("craftingbottle").size(), 1u);
  EXPECT_NEAR(bottles[0]->GetComponent<WaterContainerItem>()->AmountOf("opium"), 100, 0.01f);
}

TEST_F(CraftingTest, ResultsOfContainersAndBatteryDevices) {
  // The argument is the intelligence asked for. With 0 against the body's 12 there is no deficit,
  // so the roll cannot spoil these results.
  R(82).result.SpawnResult(0);  // bowl of cereal keeps its contents
  for (Item* bowl : Carried("bowlofcereal")) EXPECT_GT(bowl->GetComponent<WaterContainerItem>()->CurrentTotal(), 0);
  // Also guards the loop above, which would pass without checking anything if no bowl had been
  // made.
  EXPECT_EQ(Carried("bowlofcereal").size(), 3u);
  R(14).result.SpawnResult(0);  // a canteen comes empty
  ASSERT_EQ(Carried("canteen").size(), 1u);
  EXPECT_TRUE(Carried("canteen")[0]->GetComponent<WaterContainerItem>()->stack.empty());
  EXPECT_FLOAT_EQ(Carried("canteen")[0]->condition, 0);
  R(53).result.SpawnResult(0);  // a flashlight comes without its battery
  ASSERT_EQ(Carried("flashlight").size(), 1u);
  Item* light = Carried("flashlight")[0];
  ASSERT_NE(light->battery, nullptr);
  EXPECT_FALSE(light->battery->hasBattery());
  // The condition of a battery device follows its charge here, so without a battery it reads 0,
  // like the empty canteen above.
  EXPECT_FLOAT_EQ(light->condition, 0);
  EXPECT_TRUE(Carried("smallbattery").empty());
}

TEST_F(CraftingTest, IntelligenceDeficitDecidesTheOutcome) {
  body->skills.INT = 5;
  struct Case {
    int deficit;
  } cases[] = {{0}, {-1}, {-2}, {-3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deficit);
    int made = 0, reduced = 0, hurt = 0;
    const int tries = 60;
    for (int i = 0; i < tries; ++i) {
      // Leaves at most this try's canvas to be found, so made counts tries and not leftovers.
      ClearItems();
      Limb* hand = body->limb(5);
      hand->pain = 0;
      const float skin = hand->skinHealth = 100;
      // Asking for INT minus the deficit gives the wanted gap: for -3 it asks 5 + 3 = 8 of a body
      // with 5.
      R(3).result.SpawnResult(body->skills.INT - c.deficit);  // canvas
      const auto made1 = Carried("canvas");
      if (!made1.empty()) {
        ++made;
        const float cond = made1[0]->condition;
        if (cond < 1) {
          ++reduced;
          EXPECT_GE(cond, 0.2f);
          EXPECT_LE(cond, 0.9f);
        }
      }
      if (hand->pain > 0) {
        ++hurt;
        EXPECT_FLOAT_EQ(hand->pain, 40);
        EXPECT_FLOAT_EQ(hand->skinHealth, skin - 15);
        EXPECT_FLOAT_EQ(body->limb(8)->pain, 40);
        EXPECT_TRUE(made1.empty());
        // The other hand is reset at the top of each try; this limb has to be reset here, or its
        // pain would carry over into the next injury.
        body->limb(8)->pain = 0;
      }
    }
    if (c.deficit == 0) {
      EXPECT_EQ(made, tries);
      EXPECT_EQ(reduced, 0);
    } else if (c.deficit == -1) {
      EXPECT_EQ(made, tries);
      // The outcome is random, so the bounds are wide: of 60 tries, more than 12 and fewer than 48
      // must come out reduced.
      EXPECT_GT(reduced, tries / 5);
      EXPECT_LT(reduced, tries * 4 / 5);
    } else {
      // From -2 down a try either fails or gives a canvas in full condition; the reduced results
      // belong to -1 alone.
      EXPECT_GT(made, tries / 5);
      EXPECT_LT(made, tries * 4 / 5);
      for (const auto& [kind, count] : {std::pair{"reduced", reduced}}) EXPECT_EQ(count, 0) << kind;
    }
    EXPECT_EQ(hurt > 0, c.deficit == -3);
    if (c.deficit == -3) {
      // At -3 each failure also injures the hands, while at -2 a failure costs no health.
      EXPECT_EQ(hurt, tries - made);
    }
  }
}

TEST_F(CraftingTest, FailedRollStillCountsTheRecipeAsMade) {
  body->skills.INT = 0;
  Recipe& rope = R(0);
  rope.INT = 3;  // deficit -3
  int attempts = 0;
  // Repeats until a try leaves no rope. The attempts test forces the first pass, when nothing is
  // carried yet.
  while (!Carried("rope").empty() || attempts == 0) {
    if (attempts > 50) break;
    ClearItems();
    // Makes the first-craft reward due again, so each attempt can be checked for it, failed or
    // not.
    rope.hasMadeBefore = false;
    Hold("dryfoliage");
    Hold("dryfoliage");
    const float happiness = body->happiness;
    rope.TryMake();
    ++attempts;
    EXPECT_TRUE(rope.hasMadeBefore);
    EXPECT_FLOAT_EQ(body->happiness, happiness + 1);
    EXPECT_TRUE(Carried("dryfoliage").empty());
    // The record is not cleared inside the loop, so the count grows by one with each attempt.
    EXPECT_EQ(Played("combine"), attempts);
  }
  // Fails if the loop ended at its cap without ever seeing a failed roll.
  EXPECT_TRUE(Carried("rope").empty()) << "no failed roll in " << attempts << " tries";
}

TEST_F(CraftingTest, BasicCourseMakesRopeCanvasAndBagFromDryFoliage) {
  body->skills.INT = 7;
  auto rope = [&] {
    Hold("dryfoliage");
    Hold("dryfoliage");
    R(0).TryMake();
  };
  rope();
  rope();
  ASSERT_EQ(Carried("rope").size(), 2u);
  R(3).TryMake();
  ASSERT_EQ(Carried("canvas").size(), 1u);
  rope();
  // The canvas and the bag between them use up all three ropes made.
  R(15).TryMake();
  EXPECT_EQ(Carried("foliagebag").size(), 1u);
  EXPECT_TRUE(Carried("rope").empty());
  EXPECT_TRUE(Carried("canvas").empty());
  EXPECT_EQ(Played("deny"), 0);
}

// The crafting course's lessons made from what their layouts hand out (blocks
// by the items they drop), in the order a player would craft.
TEST_F(CraftingTest, CraftingCourseLessonsCanBeMadeFromTheirLayouts) {
  struct Lesson {
    const char* name;
    std::vector<std::pair<const char*, float>> items;  // id, liquid mL for a canteen ("" none)
    // Table positions in crafting order, where a later craft may need an earlier result: in the
    // bandage lesson, two ropes (0, 0) go into the canvas (3).
    std::vector<int> crafts;
    const char* awaited;
  };
  const std::vector<Lesson> lessons = {
      {"bandage", {{"dryfoliage", 0}, {"dryfoliage", 0}, {"dryfoliage", 0}, {"dryfoliage", 0}, {"glowplantfruit", 0}},
       {0, 0, 3, 7, 66}, "bandage"},
      {"flimsy knife", {{"scrapmetal", 0}, {"woodscraps", 0}}, {23, 18, 24}, "flimsyknife"},
      {"machete",
       {{"flimsyknife", 0}, {"makeshiftwrench", 0}, {"canteen:biochem", 300}, {"scrapmetal", 0}, {"woodscraps", 0},
        {"woodscraps", 0}, {"woodscraps", 0}},
       {18, 21, 37}, "machete"},
      {"water",
       {{"stick", 0}, {"stick", 0}, {"dryfoliage", 0}, {"woodscraps", 0}, {"woodscraps", 0}, {"woodscraps", 0},
        {"canteen:groundwater", 300}},
       {113, 114, 115}, "craftingbottle"},
      {"pemmican",
       {{"charcoal", 0}, {"charcoal", 0}, {"charcoal", 0}, {"lighter", 0}, {"animalflesh", 0}, {"experimentflesh", 0},
        {"sickle", 0}},
       {114, 83, 123}, "pemmican"},
      {"mini laser drill",
       {{"ilmenitechunk", 0}, {"rawcopper", 0}, {"rawcopper", 0}, {"waterbottle", 0}, {"titaniummultitool", 0},
        {"canteen:biochem", 300}, {"plasticchunk", 0}, {"plasticchunk", 0}},
       {27, 25, 25, 26, 56, 65}, "minilaserdrill"},
  };
  for (const Lesson& l : lessons) {
    SCOPED_TRACE(l.name);
    ClearItems();
    body->skills.INT = 15;
    float x = 1;
    for (auto [id, ml] : l.items) {
      std::string s = id;
      const size_t colon = s.find(':');
      // Without a colon the position is npos and substr returns the whole id; "canteen:biochem"
      // spawns a canteen, filled below.
      Item* it = Spawn(s.substr(0, colon), {x, 0});
      // Keeps the row short: the eighth item of the longest lesson lies at 1 + 7 * 0.3 = 3.1,
      // nearer than the knife used from x 4 above.
      x += 0.3f;
      ASSERT_NE(it, nullptr) << s;
      if (colon != std::string::npos) it->GetComponent<WaterContainerItem>()->AddLiquid(s.substr(colon + 1), ml);
    }
    step(1);
    for (int pos : l.crafts) {
      // Cleared for each craft, so that a denial is reported against the recipe that caused it.
      eng::AudioSystem::current().ClearRecord();
      R(pos).TryMake();
      EXPECT_EQ(Played("deny"), 0) << "recipe " << pos;
    }
    bool found = false;
    for (Item* it : std::vector<Item*>(Item::allItems)) found |= it->id == l.awaited && !Gone(it);
    // A result just put in the hands may not be in Item::allItems yet, so the carried items are
    // searched as well.
    for (Item* it : body->GetAllItemsThorough()) found |= it->id == l.awaited && !Gone(it);
    EXPECT_TRUE(found) << l.awaited;
  }
}
