/*
 * Runs the structure stage of world generation on small prepared layers and checks which kinds get
 * placed, how many, and where the stamped blocks end up. The fixture pins the run settings and
 * registers the object templates. Its stage runner then builds a half-rock world, seeds the
 * generator, starts the routine and returns the positive placement counts. Block checks read the
 * grid left by the latest run, so they must come before the next one.
 */
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "run/RunSettings.h"
#include "world/WorldFixture.h"
#include "world/WorldObjectTemplates.h"

namespace {

constexpr uint16_t kRock = 1, kConcrete = 5, kSteel = 6, kLog = 24;

class StructureGenerationTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
    // Set after the whole table is assigned, which would otherwise overwrite it; each test then
    // varies loot only through the multiplier.
    WorldGeneration::runSettings["baselootdensity"] = 1.0f;
    WorldObjectTemplates::RegisterAll();
  }
  void TearDown() override {
    WorldObjectTemplates::UnregisterAll();
    WorldTest::TearDown();
  }

  // Runs the structures stage on a fresh layer and returns its placements.
  std::map<std::string, int> RunStage(int depth, float loot = 1, uint32_t chunksX = 4, uint32_t chunksY = 4,
                                      uint32_t seed = 5,
                                      WorldGeneration::OverrideSceneType o = WorldGeneration::OverrideSceneType::None) {
    MakeWorld(chunksX, chunksY);
    // Rock in the lower half, drawn, so that downward rays and probes find ground.
    Fill(0, 0, static_cast<int>(world->width) - 1, static_cast<int>(world->height) / 2, kRock);
    world->UpdateWorld();
    step();
    world->biomeDepth = depth;
    world->biomeOverride = o;
    world->lootRarityMultiplier = loot;
    // Seeded right before the routine starts, so random draws made while the world was built
    // cannot shift the placements.
    eng::Random::InitState(seed);
    world->StartRoutine(world->WorldGenerateStructures());
    step(4);
    std::map<std::string, int> out;
    // Zero counts are dropped, so an empty result or a missing key means that nothing of that kind
    // was placed.
    for (auto& [k, v] : world->structurePlacements)
      if (v > 0) out[k] = v;
    return out;
  }
  // Covers blocks written straight into the grid, which need not have an entry in the placement
  // counts.
  int CountCells(uint16_t id) {
    int n = 0;
    for (uint16_t b : world->worldBlocks) n += b == id;
    return n;
  }
  static std::set<std::string> Keys(const std::map<std::string, int>& m) {
    std::set<std::string> s;
    for (auto& [k, v] : m) s.insert(k);
    return s;
  }
};

TEST(StructurePlacements, LoopRunsWhileTheIndexIsBelowTheAmount) {
  // An index from 0 runs while it is below the amount: 1.5 admits 0 and 1, so 2 placements, while
  // 2.0 also stops at 2. NaN compares false at once and gives 0.
  const std::pair<float, int> cases[] = {{0.3f, 1}, {1.0f, 1}, {1.5f, 2}, {2.0f, 2}, {0.0f, 0},
                                         {-1.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (auto [amount, n] : cases) EXPECT_EQ(WorldGeneration::PlacementsFor(amount), n) << amount;
}

TEST_F(StructureGenerationTest, KindsPerLayer) {
  const std::set<std::string> upper = {"dropcapsule", "LifepodCollapsed", "Structures/CratePod", "Structures/MiniPod",
                                       "Structures/SteelThing", "Structures/WoodCross", "Structures/WoodHorizontal",
                                       "Lifepod"};
  auto l0 = RunStage(0);
  EXPECT_EQ(Keys(l0), upper);
  EXPECT_EQ(l0["Structures/CratePod"], l0["Structures/MiniPod"]);  // one amount serves both
  std::set<std::string> withL1 = upper;
  withL1.insert({"BioContainer", "Structures/SteelBridge"});
  EXPECT_EQ(Keys(RunStage(1)), withL1);
  auto l2 = RunStage(2);
  EXPECT_EQ(Keys(l2), (std::set<std::string>{"dropcapsule", "LifepodCollapsed", "BioContainer",
                                             "Structures/MedicalBuilding", "Structures/SteelBridge",
                                             "Structures/MiniPod", "Structures/WoodCross",
                                             "Structures/WoodHorizontal", "Lifepod"}));
  EXPECT_EQ(l2["Structures/SteelBridge"], l2["Structures/MiniPod"]);
  // Layer 9: exactly one blue heart container; layers 10 and 11 and the tutorial get nothing.
  EXPECT_EQ(RunStage(9), (std::map<std::string, int>{{"Structures/BlueHeartCont", 1}}));
  EXPECT_TRUE(RunStage(10).empty());
  EXPECT_TRUE(RunStage(11).empty());
  // Depth 0 places eight kinds without the override, so the empty result here comes from the
  // tutorial scene alone.
  EXPECT_TRUE(RunStage(0, 1, 4, 4, 5, WorldGeneration::OverrideSceneType::Tutorial).empty());
}

TEST_F(StructureGenerationTest, CollapsedPodsOnLayerThreeAreTwoAndAHalfTimesLayerTwo) {
  // 16 chunks x L puts the layer-2 amount in (0.8, 0.97) and layer 3's in (2.06, 2.41).
  const float loot = 12.5f / 16;
  for (uint32_t seed : {1u, 2u, 3u}) {
    // An amount below 1 still admits index 0, hence one pod; an amount between 2 and 3 admits 0, 1
    // and 2, hence three. A missing key would read as 0 and fail.
    EXPECT_EQ(RunStage(2, loot, 4, 4, seed)["LifepodCollapsed"], 1);
    EXPECT_EQ(RunStage(3, loot, 4, 4, seed)["LifepodCollapsed"], 3);
  }
}

TEST_F(StructureGenerationTest, LootDensityZeroKeepsOnlyTheUnscaledKinds) {
  auto l4 = RunStage(4, 0);
  EXPECT_TRUE(l4.empty());
  // The prepared ground is only rock, so logs and concrete found here were written by the stage.
  // Both counts must precede the layer 8 run, which rebuilds the world.
  EXPECT_GT(CountCells(kLog), 0);       // trees
  EXPECT_GT(CountCells(kConcrete), 0);  // concrete dashes
  auto l8 = RunStage(8, 0);
  EXPECT_EQ(Keys(l8), (std::set<std::string>{"Structures/WoodCross", "Structures/WoodHorizontal",
                                             "Structures/LongCorridor", "Structures/RestSpot"}));
}

TEST_F(StructureGenerationTest, CrystalPlatformSitsTwentyNineRowsBelowTheTop) {
  auto l7 = RunStage(7, 0);
  EXPECT_EQ(l7["Structures/CrystalSpawnPlatform"], 1);
  // Four chunks of 64 cells make 256 rows, so cy is 226, 29 below the top row 255, and the deck
  // lies in row 225.
  const int cx = static_cast<int>(world->halfWidth()), cy = static_cast<int>(world->height) - 30;
  EXPECT_EQ(world->Cell(cx, cy - 1), kSteel);  // the deck under the origin cell
  EXPECT_EQ(world->Cell(cx, cy), 0);           // the dome above it is cleared
}

// Points are drawn from the half height, so a layer wider than it is tall
// keeps them inside the grid, 32 units from its edges.
TEST_F(StructureGenerationTest, RandomPointsLieInsideAWideGrid) {
  // 8 by 2 chunks give half sizes of 256 and 64, so free points must stay within 224 across and 32
  // up or down.
  MakeWorld(8, 2);
  const float hw = static_cast<float>(world->halfWidth()), hh = static_cast<float>(world->halfHeight());
  for (int i = 0; i < 2000; ++i) {
    eng::Vector2 p = world->FreePoint();
    ASSERT_LE(std::abs(p.x), hw - 32);
    ASSERT_LE(std::abs(p.y), hh - 32);
    eng::Vector2 q = world->PodPoint(true);
    ASSERT_LE(std::abs(q.y), hh);
  }
}

}  // namespace
