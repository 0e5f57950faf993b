// The grid line cast of line of sight (a cell walk in the manner of Amanatides and Woo).
#include <cmath>
#include <limits>

#include "world/WorldGeneration.h"

namespace {
constexpr uint16_t kAir = 0;
constexpr uint16_t kGlass = 7;
// Sight passes through air and glass; other blocks are solid to it.
bool SeeThrough(uint16_t b) { return b == kAir || b == kGlass; }
}  // namespace

// Walks the cells from `start` to `end` in world coordinates and reports a hit only at a solid
// cell with no see-through neighbour. Walls with an open side are passed, so their surface itself
// still counts as visible.
bool WorldGeneration::Linecast(eng::Vector2 start, eng::Vector2 end, eng::Vector2* hitEntryPosition,
                               float* distance) const {
  if (hitEntryPosition) *hitEntryPosition = {};
  if (distance) *distance = 0;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  if (w <= 0 || h <= 0 || worldBlocks.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return false;
  eng::Vector2 delta = end - start;
  const float L = delta.magnitude();
  // For a line of almost no length the direction is zero: only the starting cell is tested, then t
  // jumps past L and the walk ends.
  eng::Vector2 d = L < 0.00001f ? eng::Vector2{} : delta / L;
  eng::Vector2 p{start.x + std::floor(w / 2.0f), start.y + std::floor(h / 2.0f)};
  int cx = static_cast<int>(std::floor(p.x)), cy = static_cast<int>(std::floor(p.y));
  const int sx = d.x > 0 ? 1 : -1, sy = d.y > 0 ? 1 : -1;
  constexpr float kBig = std::numeric_limits<float>::max();
  // Distance along the line between two cell borders on each axis; an axis without movement gets a
  // huge value and is never stepped.
  const float dX = d.x == 0 ? kBig : std::fabs(1 / d.x), dY = d.y == 0 ? kBig : std::fabs(1 / d.y);
  // Distance to the first border: from x = 2.3 with d.x = 0.5 it is 0.7 x 2 = 1.4.
  float tMaxX = d.x > 0 ? (std::floor(p.x + 1) - p.x) * dX : (p.x - std::floor(p.x)) * dX;
  float tMaxY = d.y > 0 ? (std::floor(p.y + 1) - p.y) * dY : (p.y - std::floor(p.y)) * dY;
  if (d.x == 0) tMaxX = kBig;
  if (d.y == 0) tMaxY = kBig;
  float t = 0;
  // Blocks are stored column by column, so x is multiplied by the height.
  auto at = [&](int x, int y) { return worldBlocks[static_cast<size_t>(x) * height + static_cast<size_t>(y)]; };
  while (cx >= 0 && cy >= 0 && cx < w && cy < h) {
    if (!SeeThrough(at(cx, cy))) {
      bool exposed = false;
      for (const auto& n : LinecastNeighbours) {
        int nx = cx + n[0], ny = cy + n[1];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        if (SeeThrough(at(nx, ny))) {
          exposed = true;
          break;
        }
      }
      if (!exposed) {
        // t is the distance at which the line entered this cell, or 0 in the starting cell.
        eng::Vector2 hit = start + d * t;
        if (hitEntryPosition) *hitEntryPosition = hit;
        if (distance) *distance = (hit - start).magnitude();
        return true;
      }
    }
    // Steps over whichever border comes first; a tie steps in y.
    if (tMaxX < tMaxY) {
      t = tMaxX;
      tMaxX += dX;
      cx += sx;
    } else {
      t = tMaxY;
      tMaxY += dY;
      cy += sy;
    }
    if (t > L) return false;
  }
  return false;
}
