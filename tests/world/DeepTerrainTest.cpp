// Terrain of layers 4 to 11, generated straight through on small layers.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "support/EngineFixture.h"
#include "world/IceMap.h"
#include "world/LayerTerrain.h"
#include "world/TerrainCrystalMine.h"
#include "world/TerrainDeepLayers.h"
#include "world/TerrainIds.h"
#include "world/TerrainMiddleLayers.h"
#include "world/WorldGeneration.h"

namespace {

class DeepTerrainTest : public test::EngineTest {
 protected:
  WorldGeneration& MakeWorld(int depth, uint32_t cw = 8, uint32_t ch = 4) {
    auto* w = eng::GameObject::Create("World")->AddComponent<WorldGeneration>();
    w->SetEnabled(false);
    w->chunkWidth = cw;
    w->chunkHeight = ch;
    w->biomeDepth = depth;
    return *w;
  }
  static std::map<uint16_t, int> Histogram(const WorldGeneration& w) {
    std::map<uint16_t, int> h;
    for (uint16_t b : w.worldBlocks) ++h[b];
    return h;
  }
};

TEST_F(DeepTerrainTest, EachLayerHasItsOwnBlocksAndSameSeedSameGrid) {
  struct Expect {
    int depth;
    std::vector<uint16_t> present;
    std::vector<uint16_t> absent;
  };
  const Expect table[] = {
      {4, {block::kGrass, block::kSoil, block::kClay, block::kLimestone, block::kSnow, block::kIlmenite},
       {block::kLightRock, block::kIce, block::kHeavyRock}},
      {5, {block::kIce, block::kSnow, block::kThinIce, block::kInfinirock, block::kWood, block::kScrapPile},
       {block::kGrass, block::kHeavyRock}},
      {6, {block::kHeavyRock, block::kFungus, block::kIce, block::kClay, block::kWood, block::kTrashPile},
       {block::kSnow, block::kGrass}},
      {7, {block::kHeavyRock, block::kLimestone, block::kMarble, block::kGranite, block::kHeatResistantAlloy, block::kWood},
       {block::kSnow, block::kGrass}},
      {8, {block::kHeavyRock, block::kHeatedRock, block::kObsidian, block::kScaffolding}, {block::kSnow, block::kMantle}},
      {9, {block::kGabbro, block::kObsidian, block::kMantle, block::kConcreteTile}, {block::kGrass, block::kHeatedRock}},
      {10, {block::kLightRock, block::kCrimsonGrass, block::kMush}, {block::kGrass, block::kMantle}},
  };
  for (const auto& e : table) {
    SCOPED_TRACE(e.depth);
    WorldGeneration& w = MakeWorld(e.depth, 16, 8);
    eng::Random::InitState(5150 + e.depth);
    ASSERT_TRUE(GenerateTerrainNow(w));
    const uint64_t first = w.GridHash();
    auto hist = Histogram(w);
    const double air = hist[block::kAir] / static_cast<double>(w.worldBlocks.size());
    EXPECT_GT(air, 0.02);
    EXPECT_LT(air, 0.9);
    for (uint16_t b : e.present) EXPECT_GT(hist[b], 0) << "block " << b;
    for (uint16_t b : e.absent) EXPECT_EQ(hist[b], 0) << "block " << b;
    eng::Random::InitState(5150 + e.depth);
    GenerateTerrainNow(w);
    EXPECT_EQ(w.GridHash(), first);
  }
}

TEST_F(DeepTerrainTest, SoilLayerSnowOnlyInTheBottomBand) {
  WorldGeneration& w = MakeWorld(4, 8, 8);
  eng::Random::InitState(44);
  GenerateTerrainNow(w);
  const int h = static_cast<int>(w.height);
  int bottomSnow = 0;
  for (int x = 8; x < static_cast<int>(w.width) - 8; ++x)
    for (int y = 0; y < h; ++y) {
      const float rel = static_cast<float>(y) / static_cast<float>(h);
      if (w.Cell(x, y) != block::kSnow) continue;
      ASSERT_LT(rel, 0.15f);
      bottomSnow += rel < 1.0f / 12;
    }
  EXPECT_GT(bottomSnow, 0);
  // In the lowest twelfth the grass range is all snow.
  for (int x = 8; x < static_cast<int>(w.width) - 8; ++x)
    for (int y = 0; y < h / 12; ++y) ASSERT_NE(w.Cell(x, y), block::kGrass);
}

TEST_F(DeepTerrainTest, IceMapWallsWoodAndTheTopRows) {
  // Left half red (walls), right half pure green (wood); the curves would give ice everywhere.
  IceMap map;
  std::string err;
  ASSERT_TRUE(IceMap::Parse(R"({"legend": {"R": [1, 0, 0], "W": [0, 1, 0, 1], "b": [0.9, 0.2, 0.9]},
      "rows": ["RRbbWW", "RRbbWW"],
      "iceGenCurve": {"keys": [{"time": 0, "value": 0.05}]},
      "iceMinGenCurve": {"keys": [{"time": 0, "value": -2}]}})",
                            &map, &err))
      << err;
  WorldGeneration& w = MakeWorld(5, 6, 2);
  w.AllocateGrid();
  eng::Random::InitState(3);
  TerrainMiddleLayers t(w, 5, &map);
  const int wd = static_cast<int>(w.width), h = static_cast<int>(w.height);
  for (int x = 0; x < wd; ++x) t.Column(x);
  // Texel columns are 64 cells wide; the walls and the wood hold inside their texels.
  for (int y = 0; y < h; ++y) {
    ASSERT_EQ(w.Cell(10, y), block::kInfinirock) << y;
    ASSERT_EQ(w.Cell(wd - 10, y), block::kWood) << y;
  }
  // No scrap or trash piles from the cell rule in the top 64 rows.
  for (int x = 0; x < wd; ++x)
    for (int y = h - 64; y < h; ++y) {
      const uint16_t b = w.Cell(x, y);
      ASSERT_TRUE(b != block::kScrapPile && b != block::kTrashPile) << x << "," << y;
    }
  // Blue over green lowers the threshold: the middle texels are mostly ice or snow.
  int solid = 0, cells = 0;
  for (int x = 2 * wd / 6 + 40; x < 4 * wd / 6 - 40; ++x)
    for (int y = 0; y < h - 64; ++y, ++cells) solid += w.Cell(x, y) != block::kAir;
  EXPECT_GT(solid, cells / 2);

  EXPECT_FALSE(IceMap::Parse(R"({"legend": {"R": [1, 0, 0]}, "rows": ["RX"]})", &map, &err));
  EXPECT_NE(err.find("'X'"), std::string::npos);
  EXPECT_FALSE(IceMap::Parse(R"({"legend": {"R": [2, 0, 0]}, "rows": ["R"]})", &map, &err));
  // The shipped map has walls, wood and both curves.
  const IceMap& shipped = IceMap::Shipped();
  EXPECT_GT(shipped.width, 1);
  EXPECT_GT(shipped.iceGenCurve.length(), 0u);
}

TEST_F(DeepTerrainTest, CrystalMineTunnelsRunFromTheTopToTheBottom) {
  WorldGeneration& w = MakeWorld(7, 8, 8);
  w.AllocateGrid();
  eng::Random::InitState(77);
  TerrainCrystalMine mine(w);
  const int wd = static_cast<int>(w.width), h = static_cast<int>(w.height);
  for (int x = 0; x < wd; ++x) mine.Column(x);
  for (int x = 0; x < wd; ++x)
    for (int y = 0; y < h; ++y) ASSERT_NE(w.Cell(x, y), block::kAir);  // every cell written
  for (int i = 0; i < TerrainCrystalMine::kTunnels; ++i) mine.DigTunnel();
  int topAir = 0, bottomAir = 0;
  for (int x = 0; x < wd; ++x) {
    topAir += w.Cell(x, h - 1) == block::kAir;
    bottomAir += w.Cell(x, 0) == block::kAir || w.Cell(x, 1) == block::kAir;
  }
  EXPECT_GT(topAir, 30);   // open from above
  EXPECT_GT(bottomAir, 0);  // a tunnel ends at the first segment end at or below 0
  // Crystal sites lie on the walls; the ids come from the weighted list.
  ASSERT_FALSE(mine.sites().empty());
  for (const auto& s : mine.sites()) {
    bool known = false;
    for (const char* id : TerrainCrystalMine::kPossibleCrystals) known |= std::string(id) == s.id;
    EXPECT_TRUE(known);
    EXPECT_GE(s.rotation, 0.0f);
    EXPECT_LE(s.rotation, 360.0f);
  }
}

TEST_F(DeepTerrainTest, HotLayerPolesAreClippedAtTheEdges) {
  WorldGeneration& w = MakeWorld(8, 2, 2);
  w.AllocateGrid();
  eng::Random::InitState(8);
  TerrainDeepLayers t(w, 8);  // the poles go up as the fields are made
  const int wd = static_cast<int>(w.width), h = static_cast<int>(w.height);
  int poles = 0;
  for (int x = 0; x < wd; ++x)
    for (int y = 0; y < h; ++y) {
      const uint16_t b = w.Cell(x, y);
      ASSERT_TRUE(b == block::kAir || b == block::kScaffolding);
      poles += b == block::kScaffolding;
    }
  EXPECT_GT(poles, 8);
  // The central seven columns never get heated rock.
  for (int x = 0; x < wd; ++x) t.Column(x);
  for (int x = static_cast<int>(w.halfWidth()) - 3; x <= static_cast<int>(w.halfWidth()) + 3; ++x)
    for (int y = 0; y < h; ++y) ASSERT_NE(w.Cell(x, y), block::kHeatedRock);
}

TEST_F(DeepTerrainTest, AscentFloorAndMantleBowl) {
  WorldGeneration& a = MakeWorld(10, 4, 4);
  eng::Random::InitState(10);
  GenerateTerrainNow(a);
  for (int x = 8; x < static_cast<int>(a.width) - 8; ++x)
    for (int y = 0; y < 3; ++y) {
      const uint16_t b = a.Cell(x, y);  // ores may stand in it
      ASSERT_TRUE(b == block::kCrimsonGrass || b == block::kCopper || b == block::kIlmenite) << x << "," << y;
    }

  WorldGeneration& m = MakeWorld(9, 8, 8);
  eng::Random::InitState(9);
  GenerateTerrainNow(m);
  // The bottom rows and the far sides are mantle, the centre above them is not.
  const int cx = static_cast<int>(m.halfWidth());
  int bottomMantle = 0;
  for (int x = 8; x < static_cast<int>(m.width) - 8; ++x) bottomMantle += m.Cell(x, 2) == block::kMantle;
  EXPECT_GT(bottomMantle, static_cast<int>(m.width) - 40);  // ores may stand in it
  EXPECT_EQ(m.Cell(20, static_cast<int>(m.height) / 2), block::kMantle);
  int centreMantle = 0;
  for (int y = static_cast<int>(m.height) / 2; y < static_cast<int>(m.height); ++y) centreMantle += m.Cell(cx, y) == block::kMantle;
  EXPECT_EQ(centreMantle, 0);
}

TEST_F(DeepTerrainTest, EndLabIsTheAuthoredHall) {
  WorldGeneration& w = MakeWorld(11, 16, 8);
  eng::Random::InitState(11);
  ASSERT_TRUE(GenerateTerrainNow(w));
  auto hist = Histogram(w);
  EXPECT_GT(hist[42], 100);  // the sealed shell
  EXPECT_GT(hist[block::kSteelTile], 100);
  EXPECT_GT(hist[block::kConcreteTile], 50);
  // The floor under the spawn point, air above it.
  const int cx = static_cast<int>(w.halfWidth()), cy = static_cast<int>(w.halfHeight());
  EXPECT_EQ(w.Cell(cx + 80, cy - 1), block::kConcreteTile);
  EXPECT_EQ(w.Cell(cx + 80, cy + 1), block::kAir);
  // No ores, nothing outside the hall but the borders.
  EXPECT_EQ(hist[block::kCopper], 0);
  EXPECT_EQ(w.Cell(cx, 20), block::kAir);
}

// The scientist's gallery is reached on foot: from the hall floor, walking left, each
// column is at most one block up (the body's step-up; the lab's forced walk cannot jump)
// or any way down, with the body's headroom, up to where he stands.
TEST_F(DeepTerrainTest, EndLabGalleryIsReachedByStepsFromTheHallFloor) {
  WorldGeneration& w = MakeWorld(11, 16, 8);
  eng::Random::InitState(11);
  ASSERT_TRUE(GenerateTerrainNow(w));
  const int cx = static_cast<int>(w.halfWidth()), cy = static_cast<int>(w.halfHeight());
  auto air = [&](int x, int y) { return w.Cell(cx + x, cy + y) == block::kAir; };
  int feet = 0;  // the walker's feet, in blocks above the hall floor
  for (int x = 40; x >= 20; --x) {
    if (!air(x, feet)) ++feet;
    ASSERT_TRUE(air(x, feet)) << "a wall of more than one block at x " << x;
    while (feet > 0 && air(x, feet - 1)) --feet;
    for (int h = 1; h <= 2; ++h) ASSERT_TRUE(air(x, feet + h)) << "no headroom at x " << x;
  }
  EXPECT_EQ(feet, 6);  // on the gallery, where the scientist stands
}

}  // namespace
