// Drawing primitives on the block grid used by generation, explosions and
// world events.
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "world/TerrainIds.h"
#include "world/WorldGeneration.h"

// The centre is a world position, shifted by half the grid to reach cell coordinates. The chance
// of a write slides from chance at the centre to chanceEnd at the rim: with size 4, chance 1 and
// chanceEnd 0, a cell at distance 2 gets f = 0.5 and is written half the time.
void WorldGeneration::GenerateBlockCircle(eng::Vector2 pos, int size, uint16_t block, float chance, float chanceEnd,
                                          bool autoUpdateChunk, bool force, bool ignoreInfinirock) {
  if (size * 2 < 1 || width == 0 || height == 0 || worldBlocks.empty()) return;
  const int cx = static_cast<int>(pos.x + static_cast<float>(halfWidth()));
  const int cy = static_cast<int>(pos.y + static_cast<float>(halfHeight()));
  const int maxX = static_cast<int>(width) - 1, maxY = static_cast<int>(height) - 1;
  for (int i = 0; i < 2 * size; ++i) {
    for (int j = 0; j < 2 * size; ++j) {
      float ox = static_cast<float>(i - size), oy = static_cast<float>(j - size);
      float dist = std::sqrt(ox * ox + oy * oy);
      // The strict test leaves out cells exactly at distance size, so size 1 covers just the
      // centre cell.
      if (!(dist < static_cast<float>(size))) continue;
      float r = eng::Random::Range(0.0f, 1.0f);
      float f = std::clamp(dist / static_cast<float>(size), 0.0f, 1.0f);
      if (!(r < chance + (chanceEnd - chance) * f)) continue;
      // Cells beyond the grid are pulled onto its border instead of dropped, so one border cell
      // can be drawn for several times.
      int x = std::clamp(cx + i - size, 0, maxX);
      int y = std::clamp(cy + j - size, 0, maxY);
      uint16_t o = Cell(x, y);
      // Without force, air stays air, so the circle replaces existing blocks but fills no gaps.
      bool write = force || (o != block::kAir && !(ignoreInfinirock && (o == block::kInfinirock || IsWorldFloor({x, y}))));
      if (!write) continue;
      if (autoUpdateChunk) SetBlock(eng::Vector2Int{x, y}, block);
      else Cell(x, y) = block;
    }
  }
}

void WorldGeneration::SimpleBlockCircle(eng::Vector2Int pos, int size, uint16_t block) {
  if (size < 1 || width == 0 || height == 0 || worldBlocks.empty()) return;
  const int maxX = static_cast<int>(width) - 1, maxY = static_cast<int>(height) - 1;
  for (int i = -size; i < size; ++i)
    for (int j = -size; j < size; ++j) {
      float d = std::sqrt(static_cast<float>(i * i + j * j));
      if (!(d < static_cast<float>(size))) continue;
      Cell(std::clamp(pos.x + i, 0, maxX), std::clamp(pos.y + j, 0, maxY)) = block;
    }
}

// Bresenham walk that paints both end cells. The brush spans thickness / 2 cells to either side,
// so thickness 2 and 3 both paint three cells, and a negative thickness paints nothing.
void WorldGeneration::DrawLine(eng::Vector2Int a, eng::Vector2Int b, int thickness, uint16_t block) {
  if (worldBlocks.empty()) return;
  const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  const int h = thickness / 2;
  const int w = static_cast<int>(width), hh = static_cast<int>(height);
  int err = dx - dy;
  int x = a.x, y = a.y;
  auto paint = [&](int px, int py) {
    if (px >= 0 && px < w && py >= 0 && py < hh) Cell(px, py) = block;
  };
  for (;;) {
    if (thickness >= 0) {
      if (dx < dy) {
        for (int k = x - h; k <= x + h; ++k) paint(k, y);
      } else {
        for (int k = y - h; k <= y + h; ++k) paint(x, k);
      }
    }
    if (x == b.x && y == b.y) break;
    // Both tests need the same e2, taken before err changes, so one pass can step diagonally:
    // (0,0) to (3,1) visits (1,0), (2,1), (3,1).
    int e2 = 2 * err;
    if (e2 > -dy) { err -= dy; x += sx; }
    if (e2 < dx) { err += dx; y += sy; }
  }
}

bool WorldGeneration::isSoil(eng::Vector2Int pos) const {
  switch (GetBlock(pos)) {
    case block::kGravel: case block::kClay: case block::kSoil: case block::kGrass:
    case block::kFungus: case block::kMushroomBody: case block::kMushroomCap:
      return true;
    default:
      return false;
  }
}
