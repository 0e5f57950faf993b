// Trees of layer 4 and big mushrooms of layer 6, grown into the grid during generation.
#include <cmath>

#include "engine/core/Random.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace {
constexpr uint16_t kLog = 24, kLeaves = 25, kMushroomBody = 32, kMushroomCap = 33;
constexpr uint8_t kSap = 4;
// Both ends are included, because the integer Range stops short of its upper bound: I(1, 8) asks
// for Range(1, 9) and gives 1 to 8.
int I(int lo, int hiInclusive) { return eng::Random::Range(lo, hiInclusive + 1); }
float U(float lo, float hi) { return eng::Random::Range(lo, hi); }
eng::Vector2 NormalisedOrZero(eng::Vector2 v) {
  float m = v.magnitude();
  return m > 1e-5f ? v / m : eng::Vector2{};
}
}  // namespace

void WorldGeneration::GenerateTreeRow(int x, int y, int w) {
  const int W = static_cast<int>(width), H = static_cast<int>(height);
  for (int k = 0; k < w; ++k) {
    int cx = x + k;
    // Cells past the grid, in the last column or in the top row are skipped one by one. A negative
    // column is not checked here: the caller must keep x at 0 or more.
    if (cx >= W - 1 || y >= H - 1 || y < 0) continue;
    // The middle of the trunk carries sap: width 3 gives k = 1, width 4 gives only k = 2, width 5
    // gives 2 and 3. Thinner trunks are solid wood.
    bool sap = (w >= 3 && k == w / 2) || (w >= 4 && k == (w + 1) / 2);
    if (sap) {
      Cell(cx, y) = 0;
      if (FluidManager::main) FluidManager::main->SetLiquid(cx, y, kSap);
    } else {
      Cell(cx, y) = kLog;
    }
  }
}

void WorldGeneration::GenerateTree(eng::Vector2Int pos) {
  int rows = I(12, 59);
  int w = I(1, 8);
  int x = pos.x, y = pos.y;
  for (int r = 0; r < rows; ++r) {
    if (U(0, 1) < 0.17f) w += U(0, 1) < 0.5f ? -1 : 1;
    if (U(0, 1) < 0.5f) x += U(0, 1) < 0.5f ? -1 : 1;
    w = std::max(w, 1);
    if (w >= 12) w = 9;
    x = std::max(x, 0);
    GenerateTreeRow(x, y, w);
    // In about one pass of twenty the height stays, and the next row is laid over this one with
    // its own shift and width.
    if (U(0, 1) < 0.95f) ++y;
  }
  int discs = 0;
  // The limit is drawn anew on each pass, which gives 10 to 19 discs with the high counts rare.
  while (discs < I(10, 19)) {
    int size = I(4, 7);
    eng::Vector2 centre = BlockToWorldPos({x, y}) + eng::Vector2{0, static_cast<float>(size)} +
                          eng::Vector2{U(-10, 10), U(-10, 10)};
    GenerateBlockCircle(centre, size, kLeaves, 0.9f, 0.5f, false, true, false);
    ++discs;
  }
}

void WorldGeneration::GenerateBigMushroom(eng::Vector2Int pos) {
  int t = I(2, 4);
  int n = I(15, 84);
  eng::Vector2 dir = NormalisedOrZero(eng::Random::insideUnitCircle());
  eng::Vector2 p{static_cast<float>(pos.x), static_cast<float>(pos.y)};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < t; ++j)
      for (int k = 0; k < t; ++k)
        SetBlockNoUpdate({static_cast<int>(p.x + static_cast<float>(j)), static_cast<int>(p.y + static_cast<float>(k))},
                         kMushroomBody);
    // The step is taken with the old direction; the turn made below counts from the next pass on.
    eng::Vector2 step = dir;
    if (i % 2 == 0) dir = NormalisedOrZero(dir + eng::Random::insideUnitCircle() * 0.3f);
    p += step;
  }
  int discs = 0;
  while (discs < I(10, 19)) {
    int size = I(4, 7);
    // The cap gathers around the cell where the body starts, not where its walk ended.
    eng::Vector2 centre = BlockToWorldPos(pos) + eng::Vector2{0, static_cast<float>(size)} +
                          eng::Vector2{U(-6, 6), U(-6, 6)};
    GenerateBlockCircle(centre, size, kMushroomCap, 1.0f, 1.0f, false, true, false);
    ++discs;
  }
}
