// The crafting course in the real tutorial scene: its layouts, the claw's build
// with the reset button, the erase of the course area, and the builder's care
// for jump pads and filled containers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "items/Item.h"
#include "items/ItemDrop.h"
#include "world/BuildingEntity.h"
#include "substances/Recipes.h"
#include "substances/WaterContainerItem.h"
#include "tutorial/CraftingCourse.h"
#include "world/JumpPadScript.h"
#include "world/FluidManager.h"
#include "TutorialFixture.h"

namespace tuttest {
namespace {

using Kind = CraftingCourse::Kind;

TEST(CraftingCourseLayouts, EachLayoutHoldsItsEntriesInBuildOrder) {
  struct Row {
    int layout;
    size_t total, objects, liquids;
  };
  for (const Row& r : {Row{1, 40, 8, 0}, Row{2, 89, 8, 0}, Row{3, 8, 8, 0}, Row{4, 91, 3, 0}, Row{5, 143, 7, 30},
                       Row{6, 11, 11, 0}, Row{7, 120, 16, 0}}) {
    const auto entries = CraftingCourse::Layout(r.layout);
    EXPECT_EQ(entries.size(), r.total) << "layout " << r.layout;
    size_t objects = 0, liquids = 0;
    for (const auto& e : entries) {
      objects += CraftingCourse::KindOf(e) == Kind::Object;
      liquids += CraftingCourse::KindOf(e) == Kind::Liquid;
      // Every block sits at a cell centre.
      if (CraftingCourse::KindOf(e) == Kind::Block) {
        EXPECT_FLOAT_EQ(e.pos.x - std::floor(e.pos.x), 0.5f) << "layout " << r.layout;
        EXPECT_FLOAT_EQ(e.pos.y - std::floor(e.pos.y), 0.5f) << "layout " << r.layout;
      }
    }
    EXPECT_EQ(objects, r.objects) << "layout " << r.layout;
    EXPECT_EQ(liquids, r.liquids) << "layout " << r.layout;
  }
  // Layout 2 is layout 1 with the wood columns and the scrap block behind it.
  const auto one = CraftingCourse::Layout(1), two = CraftingCourse::Layout(2);
  for (size_t i = 0; i < one.size(); ++i) EXPECT_EQ(two[i].id, one[i].id);
  // The kinds follow the flags in order: object, then liquid, then block.
  EXPECT_EQ(CraftingCourse::KindOf(CraftingCourse::SceneEntity("canteen", {0, 0}, "soap")), Kind::Object);
  EXPECT_EQ(CraftingCourse::KindOf(CraftingCourse::SceneEntity(int8_t{1}, {0, 0})), Kind::Liquid);
  EXPECT_EQ(CraftingCourse::KindOf(CraftingCourse::SceneEntity(false, "16", {0.5f, 0.5f})), Kind::Block);
}

class CraftingCourseTest : public TutorialTest {
 protected:
  CraftingCourse& course() { return *static_cast<CraftingCourse*>(tut().activeCourse); }
  // Runs a scene routine of the course on its own object to its end.
  bool RunScene(eng::Routine r, int frames) {
    course().StartRoutine(std::move(r));
    step();
    return StepUntil([&] { return !course().sceneBeingBuilt; }, frames);
  }
  eng::GameObject* Button() {
    for (auto* b : eng::Engine::FindObjectsOfType<TutorialCraftButtonBehaviour>()) return b->gameObject();
    return nullptr;
  }
};

TEST_F(CraftingCourseTest, TheFirstLayoutStandsAndTheResetButtonRebuildsIt) {
  ZQPrefs::SetInt("deepestlayer", 2);
  Boot(CraftingCourse::kCourseIndex);
  ASSERT_NE(tut().activeCourse, nullptr);
  ASSERT_EQ(tut().activeCourse->LocaleName(), "craftingcourse");
  // Chapter 1 ends with the button set up and layout 1 built by the claw.
  ASSERT_TRUE(StepUntil([&] { return course().scene.size() == 40 && !course().sceneBeingBuilt && Button(); }, 9000));
  const bool built = StepUntil([&] { return course().currentlySpawned.size() == 8 && !course().sceneBeingBuilt; }, 9000);
  ASSERT_TRUE(built);
  // The plants surely give the foliage of a foliage bag: canvas (two ropes) and a
  // rope, two foliage to each rope. The reset takes what the player gathered, so
  // a lesson cannot be won by luck over several rebuilds.
  int sureFoliage = 0;
  for (auto& h : course().currentlySpawned)
    if (auto* be = h ? h->GetComponent<BuildingEntity>() : nullptr)
      for (const ItemDrop& d : be->itemsDropOnDestroy) sureFoliage += d.id == "foliage" && d.chance >= 1;
  EXPECT_GE(sureFoliage, 6);
  WorldGeneration& w = *WorldGeneration::world;
  EXPECT_EQ(w.GetBlock(eng::Vector2{-19.5f, -1.5f}), 16);
  EXPECT_EQ(w.GetBlock(eng::Vector2{15.5f, -1.5f}), 16);
  EXPECT_EQ(Button()->GetComponent<Item>(), nullptr);
  EXPECT_FLOAT_EQ(tut().armSpeedMultiplier, 1);

  // A dropped item in the area, a spent body: the button erases and rebuilds.
  eng::GameObject* litter = eng::Templates::Instantiate("bandage", {5, 2, 0});
  ASSERT_NE(litter, nullptr);
  eng::Handle<eng::GameObject> litterRef(litter);
  body().thirst = 20;
  Button()->SendMessage("OnUse");
  step();
  ASSERT_TRUE(course().sceneBeingBuilt);
  // A second press while it runs changes nothing.
  Button()->SendMessage("OnUse");
  // The erase takes the litter and the plants; then the claw builds the layout again.
  ASSERT_TRUE(StepUntil([&] { return !litterRef && course().currentlySpawned.empty(); }, 3000));
  ASSERT_TRUE(StepUntil([&] { return course().currentlySpawned.size() == 8 && !course().sceneBeingBuilt; }, 9000));
  EXPECT_EQ(w.GetBlock(eng::Vector2{-19.5f, -1.5f}), 16);
  EXPECT_GT(body().thirst, 90);  // refilled by the build
  EXPECT_TRUE(Button());

  // The builder disables jump pads and fills containers to their own capacity.
  course().scene = {CraftingCourse::SceneEntity("jumppad", {7, 0.5f}),
                    CraftingCourse::SceneEntity("canteen", {-2, 1}, "biochem")};
  ASSERT_TRUE(RunScene(course().EraseScene(), 3000));
  ASSERT_TRUE(RunScene(course().BuildScene(), 6000));
  ASSERT_EQ(course().currentlySpawned.size(), 2u);
  auto* pad = course().currentlySpawned[0]->GetComponent<JumpPadScript>();
  ASSERT_NE(pad, nullptr);
  EXPECT_TRUE(pad->disabled);
  auto* canteen = course().currentlySpawned[1]->GetComponent<WaterContainerItem>();
  ASSERT_NE(canteen, nullptr);
  EXPECT_NEAR(canteen->AmountOf("biochem"), canteen->Capacity(), 0.01f);
}


// Chapter 4 waits for a sterilized bandage made from what layout 3 offers: one of its
// containers must hold enough disinfecting liquid for the recipe on its own.
TEST_F(CraftingCourseTest, LayoutThreeOffersEnoughDisinfectantForTheSterilizedBandage) {
  ZQPrefs::SetInt("deepestlayer", 2);
  Boot(CraftingCourse::kCourseIndex);
  ASSERT_NE(tut().activeCourse, nullptr);
  ASSERT_TRUE(StepUntil([&] { return Button() && !course().sceneBeingBuilt; }, 9000));
  course().scene = CraftingCourse::Layout(3);
  ASSERT_TRUE(RunScene(course().EraseScene(), 3000));
  ASSERT_TRUE(RunScene(course().BuildScene(), 9000));
  std::vector<Item*> offered;
  for (auto& h : course().currentlySpawned)
    if (Item* it = h ? h->GetComponent<Item>() : nullptr) offered.push_back(it);
  ASSERT_EQ(offered.size(), 8u);
  const Recipe* bandage = nullptr;
  for (const Recipe& r : Recipes::recipes)
    if (r.result.id == "sterilizedbandage") bandage = &r;
  ASSERT_NE(bandage, nullptr);
  bool checked = false;
  for (const RecipeItem& ing : bandage->items)
    if (ing.isLiquid) {
      EXPECT_NE(ing.GetMatchingItem(offered, {}), nullptr) << "no container offers " << ing.quality.amount;
      checked = true;
    }
  EXPECT_TRUE(checked);
}

// The water lesson: the pool between the alloy wall and its far side is poured full to the
// wall's top and the rest spills over into the pit the player can stand in. Its layout comes
// after an erase that took everything the player held, so it must bring a container that
// takes up the water by itself.
TEST_F(CraftingCourseTest, LayoutFiveFillsThePoolAndSpillsIntoThePitWithAContainerAtHand) {
  ZQPrefs::SetInt("deepestlayer", 2);
  Boot(CraftingCourse::kCourseIndex);
  ASSERT_NE(tut().activeCourse, nullptr);
  // Chapter 1's own build of layout 1 has ended (the course waits at step 8).
  ASSERT_TRUE(StepUntil([&] { return course().currentlySpawned.size() == 8 && !course().sceneBeingBuilt; }, 9000));
  course().scene = CraftingCourse::Layout(5);
  ASSERT_TRUE(RunScene(course().EraseScene(), 3000));
  ASSERT_TRUE(RunScene(course().BuildScene(), 20000));
  step(300);  // the spill settles
  const FluidManager& fm = *FluidManager::main;
  WorldGeneration& w = *WorldGeneration::world;
  int pool = 0, pit = 0, all = 0;
  for (int x = -21; x < 23; ++x)
    for (int y = -3; y < 8; ++y) {
      const eng::Vector2 p{x + 0.5f, y + 0.5f};
      const bool wet = fm.GetLiquid(p) == liquid::kWater;
      all += wet;
      pool += wet && x >= 15 && x <= 19 && y <= 2;
      pit += wet && x >= 10 && x <= 13;
    }
  EXPECT_EQ(all, 30) << "every poured cell stays";
  EXPECT_EQ(pool, 25) << "the pool stands full to the alloy wall's top";
  EXPECT_EQ(pit, 5) << "the rest spills over into the pit";
  EXPECT_EQ(w.GetBlock(eng::Vector2{14.5f, 2.5f}), 10);
  bool fills = false;
  for (auto& h : course().currentlySpawned)
    if (auto* c = h ? h->GetComponent<WaterContainerItem>() : nullptr; c && c->AutoFill() && c->SpaceLeft() > 0)
      fills = true;
  EXPECT_TRUE(fills);
}

}  // namespace
}  // namespace tuttest
