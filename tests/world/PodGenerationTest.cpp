/*
 * Checks the generators for craters, life pods and drop capsules on a world of 16 chunks, by
 * scanning the cells they changed and counting the objects they left. Densities are per chunk, so
 * the expected number is the density times 16. Generators called twice in one test add to the same
 * world, and later counts include what the earlier call placed.
 */
#include <cmath>
#include <cstdlib>
#include <vector>

#include "creatures/TraderScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "run/RunSettings.h"
#include "world/WorldFixture.h"
#include "world/WorldObjectTemplates.h"

using eng::Vector2Int;

namespace {

// Lies outside the rubble ids 0 to 4, so a changed cell can be told from an untouched one.
constexpr uint16_t kMarble = 18;

class PodGenerationTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
    // Has to follow the assignment above, which replaces the whole lookup.
    WorldGeneration::runSettings["baselootdensity"] = 1.0f;
    WorldObjectTemplates::RegisterAll();
    MakeWorld(4, 4);  // 16 chunks
  }
  void TearDown() override {
    WorldObjectTemplates::UnregisterAll();
    WorldTest::TearDown();
  }

  int Named(const char* name) { return static_cast<int>(eng::GameObject::FindAll(name).size()); }
};

TEST_F(PodGenerationTest, CraterTurnsOnlySolidCellsAroundTwoRowsAboveThePod) {
  // Stripes of marble and air: air must stay air, marble may become rubble 0..4.
  const int W = static_cast<int>(world->width), H = static_cast<int>(world->height);
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y) world->Cell(x, y) = (x % 2 == 0) ? kMarble : 0;
  const Vector2Int c{128, 100};
  world->RubbleCrater(c);
  int changed = 0;
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y) {
      uint16_t id = world->Cell(x, y);
      if (x % 2 != 0) {
        ASSERT_EQ(id, 0) << x << "," << y;
        continue;
      }
      if (id == kMarble) continue;
      ++changed;
      ASSERT_LE(id, 4);
      // Distance is measured from two rows above the pod, here (128, 102): a changed cell at (128,
      // 127) is 25 away and passes, one at (128, 128) is 26 away and fails.
      float d = std::hypot(static_cast<float>(x - c.x), static_cast<float>(y - (c.y + 2)));
      ASSERT_LT(d, 26.0f) << x << "," << y;
    }
  EXPECT_GT(changed, 200);
  // Near the corner the crater piles onto the edge cells instead of leaving the grid.
  Fill(0, 0, W - 1, H - 1, kMarble);
  world->RubbleCrater({1, 1});
  int edge = 0;
  // The crater is centred on (1, 3) here, so a reach below 26 ends at row 28 in column 0 and 30
  // rows cover it.
  for (int y = 0; y < 30; ++y) edge += world->Cell(0, y) != kMarble;
  EXPECT_GT(edge, 0);
}

TEST_F(PodGenerationTest, TraderChanceChoosesChestOrTrader) {
  // 0.375 a chunk x 16 chunks: six life pods.
  WorldGeneration::runSettings["traderchance"] = 0.0f;
  world->GenerateLifePods(0.375f);
  EXPECT_EQ(world->structurePlacements["Lifepod"], 6);
  EXPECT_EQ(Named("lifepodchest"), 6);
  EXPECT_TRUE(eng::Engine::FindObjectsOfType<TraderScript>().empty());

  WorldGeneration::runSettings["traderchance"] = 100.0f;
  world->GenerateLifePods(2.0f);  // 32 pods
  auto traders = eng::Engine::FindObjectsOfType<TraderScript>();
  ASSERT_EQ(traders.size(), 32u);
  // Still the six chests of the first call: at chance 100 none of the 32 new pods added one.
  EXPECT_EQ(Named("lifepodchest"), 6);
  bool sawNear = false, sawFar = false;
  for (TraderScript* t : traders) {
    // The range is the centres of the cells 5 left and right of the pod cell.
    EXPECT_NEAR(t->MoveRange.y - t->MoveRange.x, 10.0f, 1e-3);
    // The range starts at the centre of the cell 5 to the left, which is corner + 0.5 - 5, so
    // adding 4.5 gives the corner back.
    float podCorner = t->MoveRange.x + 4.5f;  // lower-left corner x of the pod cell
    int B = static_cast<int>(std::lround(t->transform().position().x - podCorner));
    ASSERT_GE(B, -4);
    ASSERT_LE(B, 3);
    // B is the trader's whole-cell offset from that corner. Offsets -1, 0 and 1 are too near to
    // move; -4 to -2 and 2 to 3 are far enough.
    EXPECT_EQ(t->farEnoughToMove, std::abs(B) >= 2) << B;
    (std::abs(B) >= 2 ? sawFar : sawNear) = true;
  }
  // Both outcomes must occur among the 32 traders, or the check above would have tested only one
  // side.
  EXPECT_TRUE(sawNear && sawFar);
}

TEST_F(PodGenerationTest, DropCapsulesCarveTheirCentreAndVaryTheirPitch) {
  // With solid marble everywhere, an empty cell at a capsule can only come from the generator's
  // carving.
  Fill(0, 0, static_cast<int>(world->width) - 1, static_cast<int>(world->height) - 1, kMarble);
  world->GenerateDropCapsules(0.25f);  // four capsules
  auto capsules = eng::GameObject::FindAll("dropcapsule");
  ASSERT_EQ(capsules.size(), 4u);
  for (auto* cap : capsules) {
    auto* src = cap->GetComponent<eng::AudioSource>();
    ASSERT_TRUE(src);
    EXPECT_GE(src->pitch, 0.9f);
    EXPECT_LE(src->pitch, 1.1f);
    EXPECT_EQ(world->GetBlock(eng::Vector2(cap->transform().position())), 0);
  }
  // Nothing is placed when the loot scale is 0.
  world->lootRarityMultiplier = 0;
  world->GenerateDropCapsules(0.25f);
  world->GenerateCollapsedPods(0.25f);
  // The four earlier capsules are still there, so an unchanged count means none was added.
  EXPECT_EQ(eng::GameObject::FindAll("dropcapsule").size(), 4u);
  EXPECT_EQ(world->structurePlacements["LifepodCollapsed"], 0);
}

}  // namespace
