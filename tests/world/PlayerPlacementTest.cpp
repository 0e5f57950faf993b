/*
 * Runs the world's player placement on a flat slab of rock and checks where the body lands and
 * what is built or given around it. SetUp lays the ground and turns starting supplies off. Place
 * then sets the layer and scene, starts the placement routine and steps three frames, after which
 * the tests read cells, fluids, inventory slots and named objects. The fixed date and the run
 * settings have to be in force before Place is called. Objects from one Place call can still be
 * there at the next, so a test that repeats it has to allow for them.
 */
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "items/ItemsFixture.h"
#include "run/SeasonalManager.h"
#include "world/BlockInfo.h"
#include "world/BuildingEntity.h"
#include "world/StructureTemplate.h"
#include "world/WorldObjectTemplates.h"

using eng::Vector2Int;

namespace {

constexpr uint16_t kRock = 1, kSteel = 6, kGlass = 7;

// mktime reads the fields as local time, with years counted from 1900 and months from 0: 1 June
// 2026 is tm_year 126, tm_mon 5. A tm_isdst of -1 leaves daylight saving to the library, and noon
// keeps the date well away from midnight.
std::chrono::system_clock::time_point LocalNoon(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

class PlayerPlacementTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    WorldObjectTemplates::RegisterAll();
    WorldGeneration::runSettings["startingsupplies"] = 0;
    // Air above row 60 of the 128-row layer, rock below, drawn for the spawn scan.
    Fill(0, 0, static_cast<int>(world->width) - 1, 60, kRock);
    world->UpdateWorld();
    step();
  }
  void TearDown() override {
    // The fixed clock is global, so leaving it set would carry this test's date into later ones.
    eng::Clock::ClearFixed();
    WorldObjectTemplates::UnregisterAll();
    ItemsTest::TearDown();
  }
  // Depth and override are written first because the routine depends on them once it runs. The
  // terrain is not rebuilt between calls.
  void Place(int depth, WorldGeneration::OverrideSceneType o = WorldGeneration::OverrideSceneType::None) {
    world->biomeDepth = depth;
    world->biomeOverride = o;
    world->StartRoutine(world->WorldPlacePlayer());
    step(3);
  }
  int Named(const char* name) { return static_cast<int>(eng::GameObject::FindAll(name).size()); }
  int ItemsWithId(const std::string& id) {
    int n = 0;
    for (Item* it : eng::Engine::FindObjectsOfType<Item>()) n += it->id == id;
    return n;
  }
};

TEST_F(PlayerPlacementTest, FirstLayerBuildsTheCrashSiteWithThePodFourAboveTheBody) {
  eng::Clock::SetFixed(LocalNoon(2026, 6, 1));
  Place(0);
  eng::Vector2 bp = body->transform().position();
  EXPECT_NEAR(bp.x, 0, 1e-3);
  // The body landed on the floor of the first open space below the top: the rock's top row is 60.
  Vector2Int bc = world->WorldToBlockPos(bp);
  EXPECT_GE(bc.y, 60);
  EXPECT_LE(bc.y, 63);
  // Template cells are offsets from this point: with the body in row 61 the pod's origin is row
  // 65, and a cell at y = -4 lies in the body's row.
  Vector2Int c{bc.x, bc.y + 4};
  const StructureTemplate* pod = StructureTemplates::Get("LifepodStart");
  ASSERT_TRUE(pod);
  int steel = 0, solid = 0, kept = 0, cleared = 0, room = 0;
  for (const auto& cell : pod->cells) {
    uint16_t id = world->Cell(c.x + cell.x, c.y + cell.y);
    if (cell.tile.empty()) {
      ++room;
      cleared += id == 0;
    } else if (cell.tile == "steeltile") {
      ++solid;
      kept += id == kSteel;
      ++steel;
    }
  }
  // Keep chance 0.97 through the ordinary block writes.
  EXPECT_GT(kept, steel * 85 / 100);
  // Both limits sit below the expected 97 percent so that random drops do not fail the test. The
  // integer division rounds down: 50 cells give a limit of 42, so at least 43 must match.
  EXPECT_GT(cleared, room * 85 / 100);
  EXPECT_GT(solid, 0);
  // The floor is steel but for a hatch two cells wide that a bare hand breaks
  // (glass, or air where the keep chance dropped it), with the room above it:
  // without it a body without tools could not leave the pod.
  std::vector<int> hatch;
  for (const auto& cell : pod->cells) {
    const StructureTemplate::Cell* above = pod->CellAt(cell.x, cell.y + 1);
    // Only glass with an empty template cell directly above counts as hatch; other glass, or glass
    // at the template's upper edge where CellAt gives null, is skipped.
    if (cell.tile != "glass" || !above || !above->tile.empty()) continue;
    hatch.push_back(cell.x);
    uint16_t id = world->Cell(c.x + cell.x, c.y + cell.y);
    EXPECT_TRUE(id == kGlass || id == 0) << id;
  }
  ASSERT_EQ(hatch.size(), 2u);
  EXPECT_EQ(std::abs(hatch[0] - hatch[1]), 1);
  EXPECT_LT(BlockInfo::Health(kGlass) * 100, BlockInfo::Health(kSteel));
  // The pod's objects and the inner object are there.
  EXPECT_EQ(Named("Special/lifepodinterior"), 1);
  EXPECT_EQ(Named("Special/lifepodlamp"), 1);
  // Outside the seasons no gift.
  EXPECT_EQ(ItemsWithId("present") + ItemsWithId("candybar") + Named("Special/holidaytree"), 0);
}

TEST_F(PlayerPlacementTest, DeeperLayersAndTheTutorialGetNoCrashSiteButAClearedFluidSquare) {
  struct Case { int depth; WorldGeneration::OverrideSceneType o; };
  const Case cases[] = {{1, WorldGeneration::OverrideSceneType::None},
                        {0, WorldGeneration::OverrideSceneType::Debug}};
  for (const Case& k : cases) {
    // Every column is flooded from the first air row up to 99, again for each case, since the
    // previous placement has cleared part of it.
    for (int x = 0; x < static_cast<int>(world->width); ++x)
      for (int y = 61; y < 100; ++y) fluids->SetLiquid(x, y, 1);
    Place(k.depth, k.o);
    Vector2Int bc = world->WorldToBlockPos(eng::Vector2(body->transform().position()));
    EXPECT_EQ(Named("Special/lifepodinterior"), 0) << k.depth;
    // The cleared square reaches 16 cells each way from the body. Its lower side is cut at row 61
    // because the rock below was never flooded.
    for (int x = bc.x - 16; x <= bc.x + 16; ++x)
      for (int y = std::max(bc.y - 16, 61); y <= bc.y + 16; ++y) ASSERT_EQ(fluids->GetLiquid(x, y), 0) << x << "," << y;
    // One cell further out the fluid must remain, which pins the reach at exactly 16 to the right
    // and upwards.
    EXPECT_EQ(fluids->GetLiquid(bc.x + 17, bc.y), 1);
    EXPECT_EQ(fluids->GetLiquid(bc.x, bc.y + 17), 1);
  }
}

TEST_F(PlayerPlacementTest, StartingSuppliesBySetting) {
  eng::Clock::SetFixed(LocalNoon(2026, 6, 1));
  // Replaces the 0 from SetUp, and must come before Place, which hands out the supplies.
  WorldGeneration::runSettings["startingsupplies"] = 2;
  Place(0);
  // An empty slot gives an empty string, so a missing item fails the comparison instead of
  // dereferencing null.
  auto idIn = [&](int slot) {
    Item* it = body->GetItem(slot);
    return it ? it->id : std::string();
  };
  EXPECT_EQ(idIn(3), "lantern");
  EXPECT_EQ(idIn(4), "dogfood");
  EXPECT_EQ(idIn(5), "waterbottle");
  EXPECT_EQ(idIn(1), "trashbag");
}

// The dates test both sides of the seasons' limits: 1 November still gives candy and a lantern
// while 2 November gives nothing, and 14 December is still too early for the present and tree of
// 20 December.
TEST_F(PlayerPlacementTest, SeasonalGiftsByDate) {
  struct Case { int month, day; int presents, trees, candy, lanterns; };
  const Case cases[] = {{12, 20, 1, 1, 0, 0}, {10, 31, 0, 0, 2, 1}, {11, 1, 0, 0, 2, 1}, {11, 2, 0, 0, 0, 0},
                        {12, 14, 0, 0, 0, 0}};
  for (const Case& k : cases) {
    eng::Clock::SetFixed(LocalNoon(2026, k.month, k.day));
    ASSERT_EQ(SeasonalManager::GetSeasonalEvent() != SeasonalManager::None, k.presents + k.candy > 0);
    // Counts are taken before placing and subtracted afterwards, because gifts from earlier rows
    // may still be in the world. The two candy ids are summed, so the expected 2 holds for any mix
    // of them.
    int p0 = ItemsWithId("present"), c0 = ItemsWithId("candybar") + ItemsWithId("hardcandy");
    int t0 = Named("Special/holidaytree"), l0 = Named("Special/jackolantern");
    Place(0);
    EXPECT_EQ(ItemsWithId("present") - p0, k.presents) << k.month << "/" << k.day;
    EXPECT_EQ(Named("Special/holidaytree") - t0, k.trees) << k.month << "/" << k.day;
    EXPECT_EQ(ItemsWithId("candybar") + ItemsWithId("hardcandy") - c0, k.candy) << k.month << "/" << k.day;
    EXPECT_EQ(Named("Special/jackolantern") - l0, k.lanterns) << k.month << "/" << k.day;
    if (k.lanterns) {
      // The second lantern row can find the first row's lantern too, so the last one in the list
      // is compared with the body.
      eng::GameObject* lantern = eng::GameObject::FindAll("Special/jackolantern").back();
      // The body, placed overlapping the first ground row, has since been pushed out onto it.
      EXPECT_NEAR(lantern->transform().position().y, body->transform().position().y - 1.5f, 1.0f);
    }
  }
}

}  // namespace
