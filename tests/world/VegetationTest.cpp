/*
 * Calls the world generator's tree and mushroom methods on a bare 2 by 2 chunk layer and reads the
 * result back. A sap column shows in two grids at once: its block cell is 0 while the fluid grid
 * holds the liquid, so the width test compares both. The whole-plant test only counts ids over the
 * layer, with lower bounds rather than an exact shape.
 */
#include <set>
#include <vector>

#include "world/WorldFixture.h"

namespace {

constexpr uint16_t kLog = 24, kLeaves = 25, kMushroomBody = 32, kMushroomCap = 33;
constexpr uint8_t kSap = 4;

class VegetationTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld(2, 2);
  }
  int CountCells(uint16_t id) {
    int n = 0;
    for (uint16_t b : world->worldBlocks) n += b == id;
    return n;
  }
};

TEST_F(VegetationTest, SapColumnsByTrunkWidth) {
  struct Case { int w; std::set<int> sap; };
  // Sap offsets count from the trunk's left column. Width 5 at x 20 gives logs at 20, 21 and 24,
  // with sap at 22 and 23.
  const Case cases[] = {{1, {}}, {2, {}}, {3, {1}}, {4, {2}}, {5, {2, 3}}, {6, {3}}, {7, {3, 4}}, {9, {4, 5}}};
  int y = 10;
  for (const Case& c : cases) {
    world->GenerateTreeRow(20, y, c.w);
    for (int k = 0; k < c.w; ++k) {
      bool sap = c.sap.count(k) > 0;
      EXPECT_EQ(world->Cell(20 + k, y), sap ? 0 : kLog) << "width " << c.w << " k " << k;
      EXPECT_EQ(fluids->GetLiquid(20 + k, y), sap ? kSap : 0) << "width " << c.w << " k " << k;
    }
    EXPECT_EQ(world->Cell(20 + c.w, y), 0);
    y += 2;
  }
}

TEST_F(VegetationTest, TrunkRowsStopAtTheRightAndTopEdges) {
  const int W = static_cast<int>(world->width), H = static_cast<int>(world->height);
  world->GenerateTreeRow(W - 3, 5, 2);
  EXPECT_EQ(world->Cell(W - 3, 5), kLog);
  EXPECT_EQ(world->Cell(W - 2, 5), kLog);
  world->GenerateTreeRow(W - 2, 6, 3);
  EXPECT_EQ(world->Cell(W - 1, 6), 0);  // column width - 1 is never written
  world->GenerateTreeRow(10, H - 1, 2);
  EXPECT_EQ(world->Cell(10, H - 1), 0);  // nor row height - 1
  // Row height - 2 is the last one written, which pins the limit from both sides.
  world->GenerateTreeRow(10, H - 2, 2);
  EXPECT_EQ(world->Cell(10, H - 2), kLog);
}

TEST_F(VegetationTest, CrownAndCapFillAirAsWellAsRock) {
  // An empty layer: leaves and caps appear only because their discs are forced.
  world->GenerateTree({64, 20});
  EXPECT_GT(CountCells(kLog), 0);
  EXPECT_GT(CountCells(kLeaves), 20);
  world->GenerateBigMushroom({30, 30});
  EXPECT_GE(CountCells(kMushroomBody), 4);
  EXPECT_GT(CountCells(kMushroomCap), 20);
}

}  // namespace
