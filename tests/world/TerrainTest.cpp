#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "support/EngineFixture.h"
#include "world/FluidManager.h"
#include "world/TerrainIds.h"
#include "world/TerrainUpperLayers.h"
#include "world/WorldGeneration.h"

namespace {

class TerrainTest : public test::EngineTest {
 protected:
  // A layer object that does not start its own pipeline (no frame is stepped).
  WorldGeneration& MakeWorld(int depth, uint32_t cw = 8, uint32_t ch = 4) {
    auto* go = eng::GameObject::Create("World");
    auto* w = go->AddComponent<WorldGeneration>();
    w->chunkWidth = cw;
    w->chunkHeight = ch;
    w->biomeDepth = depth;
    return *w;
  }
  uint64_t Generate(WorldGeneration& w, uint32_t seed) {
    eng::Random::InitState(seed);
    GenerateTerrainNow(w);
    return w.GridHash();
  }
  static std::map<uint16_t, int> Histogram(const WorldGeneration& w) {
    std::map<uint16_t, int> h;
    for (uint16_t b : w.worldBlocks) ++h[b];
    return h;
  }
};

TEST_F(TerrainTest, SameSeedSameGridDifferentSeedDifferentGrid) {
  for (int depth = 0; depth <= 3; ++depth) {
    SCOPED_TRACE(depth);
    WorldGeneration& w = MakeWorld(depth);
    uint64_t a = Generate(w, 1234);
    std::vector<uint16_t> first = w.worldBlocks;
    uint64_t b = Generate(w, 1234);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, w.worldBlocks);
    EXPECT_NE(a, Generate(w, 1235));
  }
}

TEST_F(TerrainTest, BorderColumnsAreSolidAndThinOut) {
  WorldGeneration& w = MakeWorld(0, 8, 16);
  Generate(w, 77);
  const int h = static_cast<int>(w.height), wd = static_cast<int>(w.width);
  int edgeRock = 0, col7 = 0;
  for (int y = 0; y < h; ++y) {
    edgeRock += w.Cell(0, y) == block::kInfinirock;
    edgeRock += w.Cell(wd - 1, y) == block::kInfinirock;
    col7 += w.Cell(7, y) == block::kInfinirock;
    col7 += w.Cell(wd - 8, y) == block::kInfinirock;
  }
  EXPECT_GE(edgeRock, 2 * h - 1);  // solid in practice
  // One row in eight on average (2 x 1024 draws).
  EXPECT_NEAR(col7 / (2.0 * h), 0.125, 0.04);
  // No border rock in the interior.
  for (int x = 8; x < wd - 8; ++x)
    for (int y = 0; y < h; ++y) ASSERT_NE(w.Cell(x, y), block::kInfinirock);
}

TEST_F(TerrainTest, BordersLeaveNoLiquidInTheirCells) {
  // The liquids are poured before the borders are drawn over them.
  WorldGeneration& w = MakeWorld(0, 2, 2);
  w.AllocateGrid();
  auto* fluids = eng::GameObject::Create("Fluids")->AddComponent<FluidManager>();
  fluids->SetEnabled(false);
  fluids->ResetGrid();
  const int wd = static_cast<int>(w.width), h = static_cast<int>(w.height);
  for (int x = 0; x < wd; ++x)
    for (int y = 0; y < h; ++y) fluids->SetLiquid(x, y, liquid::kWater);
  eng::Random::InitState(3);
  w.GenerateBorderColumns();
  int borderCells = 0;
  for (int x = 0; x < wd; ++x)
    for (int y = 0; y < h; ++y)
      if (w.Cell(x, y) == block::kInfinirock) {
        ++borderCells;
        ASSERT_EQ(fluids->GetLiquid(x, y), 0) << x << "," << y;
      }
  EXPECT_GT(borderCells, 2 * h);
  EXPECT_EQ(fluids->GetLiquid(wd / 2, h / 2), liquid::kWater);  // the interior keeps its water
}

TEST_F(TerrainTest, UpperLayersHaveCavesRockAndTheirOwnBlocks) {
  struct Expect {
    int depth;
    std::vector<uint16_t> present;
    std::vector<uint16_t> absent;
  };
  const Expect table[] = {
      {0, {block::kLightRock, block::kGravel, block::kSoil, block::kWood, block::kCopper}, {block::kSand, block::kConcreteTile, block::kMarble}},
      {1, {block::kLightRock, block::kSand, block::kSandstone, block::kConcreteTile}, {block::kWood, block::kGrass}},
      {2, {block::kSandstone, block::kGranite, block::kWood, block::kMarble}, {block::kGrass, block::kToxirock, block::kBricks}},
      {3, {block::kGrass, block::kBricks, block::kSandstone}, {block::kMarble, block::kLimestone, block::kIlmenite}},
  };
  for (const auto& e : table) {
    SCOPED_TRACE(e.depth);
    WorldGeneration& w = MakeWorld(e.depth, 8, 8);
    Generate(w, 4242 + e.depth);
    auto hist = Histogram(w);
    double air = hist[block::kAir] / static_cast<double>(w.worldBlocks.size());
    // Open caves but mostly solid ground: the thresholds rely on the noise's normalisation.
    EXPECT_GT(air, 0.03);
    EXPECT_LT(air, 0.75);
    for (uint16_t b : e.present) EXPECT_GT(hist[b], 0) << "block " << b;
    for (uint16_t b : e.absent) EXPECT_EQ(hist[b], 0) << "block " << b;
  }
}

TEST_F(TerrainTest, MarbleBackdropsOnePerHundredAndOneMarbleCells) {
  WorldGeneration& w = MakeWorld(2, 8, 8);
  eng::Random::InitState(9);
  w.AllocateGrid();
  TerrainUpperLayers t(w, 2);
  for (int x = 0; x < static_cast<int>(w.width); ++x) t.Column(x);
  int marbleCells = 0;
  for (uint16_t b : w.worldBlocks) marbleCells += b == block::kMarble || b == block::kLimestone;
  EXPECT_GT(t.marbleBackgrounds(), 0);
  // Every marble-area cell counts, solid or not: at least 101 per backdrop.
  EXPECT_GE(t.marbleBackgrounds() * 101 + t.marbleCells(), marbleCells);

  WorldGeneration& w3 = MakeWorld(3, 8, 8);
  eng::Random::InitState(9);
  w3.AllocateGrid();
  TerrainUpperLayers t3(w3, 3);
  for (int x = 0; x < static_cast<int>(w3.width); ++x) t3.Column(x);
  EXPECT_EQ(t3.marbleBackgrounds(), 0);
}

TEST_F(TerrainTest, OtherLayersAndDebug) {
  WorldGeneration& w = MakeWorld(12, 2, 2);
  eng::Random::InitState(1);
  EXPECT_FALSE(GenerateTerrainNow(w));
  for (int x = 8; x < static_cast<int>(w.width) - 8; ++x)
    for (int y = 0; y < static_cast<int>(w.height); ++y) ASSERT_EQ(w.Cell(x, y), block::kAir);

  WorldGeneration& d = MakeWorld(0, 2, 2);
  d.biomeOverride = WorldGeneration::OverrideSceneType::Debug;
  EXPECT_TRUE(GenerateTerrainNow(d));
  EXPECT_EQ(d.Cell(20, 63), block::kLightRock);
  EXPECT_EQ(d.Cell(20, 64), block::kAir);
}

TEST_F(TerrainTest, BlockCircleChanceForceAndClamping) {
  WorldGeneration& w = MakeWorld(0, 1, 1);
  w.AllocateGrid();
  auto count = [&](uint16_t id) { return static_cast<int>(std::count(w.worldBlocks.begin(), w.worldBlocks.end(), id)); };
  // Size 0: nothing. Size 1: only the centre.
  w.GenerateBlockCircle({0, 0}, 0, 1, 1, 1, false, true, false);
  EXPECT_EQ(count(1), 0);
  w.GenerateBlockCircle({0.5f, 0.5f}, 1, 1, 1, 1, false, true, false);
  EXPECT_EQ(count(1), 1);
  EXPECT_EQ(w.Cell(32, 32), 1);
  // Without force a circle never fills air.
  w.GenerateBlockCircle({-10, -10}, 5, 2, 1, 1, false, false, false);
  EXPECT_EQ(count(2), 0);
  // A solid circle only replaces solid cells; border rock can be spared.
  w.Cell(32, 32) = block::kInfinirock;
  w.Cell(33, 32) = block::kLightRock;
  w.GenerateBlockCircle({0.5f, 0.5f}, 3, block::kAir, 1, 1, false, false, true);
  EXPECT_EQ(w.Cell(32, 32), block::kInfinirock);
  EXPECT_EQ(w.Cell(33, 32), block::kAir);
  // Near the edge, offsets outside the grid land on the border cells.
  w.GenerateBlockCircle({-32, -32}, 3, 5, 1, 1, false, true, false);
  EXPECT_EQ(w.Cell(0, 0), 5);
  EXPECT_EQ(w.Cell(3, 0), 0);
}

// The ascent layer has no exit below: a blast or a pick at its bottom must leave the
// bottom row, or the body falls out of the world. Other layers end at their bottom.
TEST_F(TerrainTest, AscentFloorSurvivesBlastsAndDigging) {
  for (int depth : {9, 10}) {
    SCOPED_TRACE(depth);
    WorldGeneration& w = MakeWorld(depth, 1, 1);
    w.AllocateGrid();
    std::fill(w.worldBlocks.begin(), w.worldBlocks.end(), block::kLightRock);
    // A blast centred below the grid: its cells clamp onto the bottom rows.
    w.GenerateBlockCircle({0.5f, -40.0f}, 6, block::kAir, 1, 1, false, false, true);
    EXPECT_EQ(w.Cell(32, 0) != block::kAir, depth == 10);
    EXPECT_EQ(w.Cell(32, 1), block::kLightRock);
    w.GenerateBlockCircle({0.5f, -30.0f}, 4, block::kAir, 1, 1, false, false, true);
    EXPECT_EQ(w.Cell(32, 1), block::kAir);
    EXPECT_EQ(w.Cell(32, 0) != block::kAir, depth == 10);
    w.DamageBlock(eng::Vector2Int{20, 0}, 1e9f, false, false, true);
    EXPECT_EQ(w.Cell(20, 0) != block::kAir, depth == 10);
    // Generation writes (forced circles) still reach the row.
    w.GenerateBlockCircle({0.5f, -32.0f}, 2, block::kAir, 1, 1, false, true, false);
    EXPECT_EQ(w.Cell(32, 0), block::kAir);
  }
}

TEST_F(TerrainTest, LinesCirclesAndBars) {
  WorldGeneration& w = MakeWorld(0, 1, 1);
  w.AllocateGrid();
  auto count = [&](uint16_t id) { return static_cast<int>(std::count(w.worldBlocks.begin(), w.worldBlocks.end(), id)); };
  w.DrawLine({10, 10}, {10, 10}, 3, 7);
  EXPECT_EQ(count(7), 3);  // one vertical run of 2h + 1
  w.DrawLine({0, 40}, {9, 40}, 2, 8);
  EXPECT_EQ(count(8), 30);  // thickness 2 paints runs of 3
  w.DrawLine({60, 0}, {70, 0}, 1, 9);  // cut at the edge, no clamping
  EXPECT_EQ(count(9), 4);
  w.DrawLine({1, 1}, {5, 5}, -1, 6);
  EXPECT_EQ(count(6), 0);
  w.DrawEmptyLine({0, 40}, {4, 40}, 0);
  EXPECT_EQ(count(8), 25);

  w.AllocateGrid();
  w.SimpleBlockCircle({0, 0}, 2, 3);  // clamped into the grid
  EXPECT_EQ(w.Cell(0, 0), 3);
  EXPECT_EQ(w.Cell(1, 1), 3);
  EXPECT_EQ(w.Cell(2, 0), 0);

  // Bars 63 cells long from anywhere in a 64-wide grid: a bar that starts
  // right of x = 1 is cut at the right edge and never continues elsewhere, so
  // each row's bars form one run ending at x = 62 or 63.
  w.AllocateGrid();
  eng::Random::InitState(5);
  ScatterBars(w, block::kWood, false, 1, 40.0f, 63, 64);
  int rows = 0, cut = 0;
  for (int y = 0; y < 64; ++y) {
    int first = -1, last = -1, cells = 0;
    for (int x = 0; x < 64; ++x)
      if (w.Cell(x, y) == block::kWood) {
        if (first < 0) first = x;
        last = x;
        ++cells;
      }
    if (cells == 0) continue;
    ++rows;
    EXPECT_EQ(cells, last - first + 1) << "row " << y << " is not one run";
    EXPECT_GE(last, 62) << "row " << y;
    cut += last == 63 && cells < 63;
  }
  EXPECT_GT(rows, 0);
  EXPECT_GT(cut, 0);
}

TEST_F(TerrainTest, OresStayInsideAndFollowTheAmount) {
  WorldGeneration& w = MakeWorld(0, 4, 4);
  w.AllocateGrid();
  std::fill(w.worldBlocks.begin(), w.worldBlocks.end(), block::kLightRock);
  eng::Random::InitState(3);
  w.GenerateOres(false);
  int copper = 0;
  for (int x = 0; x < static_cast<int>(w.width); ++x)
    for (int y = 0; y < static_cast<int>(w.height); ++y) {
      if (w.Cell(x, y) != block::kCopper) continue;
      ++copper;
      EXPECT_TRUE(x >= 1 && y >= 1 && x <= static_cast<int>(w.width) - 2 && y <= static_cast<int>(w.height) - 2);
    }
  EXPECT_GT(copper, 0);
  EXPECT_EQ(std::count(w.worldBlocks.begin(), w.worldBlocks.end(), block::kIlmenite), 0);

  // Deep layers get ilmenite, spaced by at least 1024 cells in scan order.
  w.biomeDepth = 5;
  w.GenerateOres(false);
  long long last = -100000, idx = 0;
  int ilmenite = 0;
  for (int x = 0; x < static_cast<int>(w.width); ++x)
    for (int y = 0; y < static_cast<int>(w.height); ++y, ++idx)
      if (w.Cell(x, y) == block::kIlmenite) {
        ++ilmenite;
        EXPECT_GT(idx - last, 1024);
        last = idx;
      }
  EXPECT_GT(ilmenite, 0);

  // Ore amount 0: no copper.
  WorldGeneration::runSettings["oreamount"] = 0.0f;
  w.biomeDepth = 0;
  std::fill(w.worldBlocks.begin(), w.worldBlocks.end(), block::kLightRock);
  w.GenerateOres(true);
  EXPECT_EQ(std::count(w.worldBlocks.begin(), w.worldBlocks.end(), block::kCopper), 0);
}

}  // namespace
