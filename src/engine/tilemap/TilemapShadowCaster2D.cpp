/*
 * Turns a tilemap's solid, shadow-casting tiles into occupied cells of a light grid. The bounds
 * come from whole storage chunks and are kept in mutable fields, so repeated queries stay cheap;
 * Rasterize uses them to limit which grid cells it samples.
 */
#include "engine/tilemap/TilemapShadowCaster2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tilemap/Tilemap.h"

namespace eng {

Tilemap* TilemapShadowCaster2D::map() const { return GetComponent<Tilemap>(); }

Rect TilemapShadowCaster2D::shadowBounds() const {
  Tilemap* m = map();
  if (!m || m->tileCount() == 0) return {};
  const Vector3 at = transform().position();
  if (boundsRevision_ == m->revision() && boundsAt_ == at) return bounds_;
  // Storage chunks bound the cells without visiting them.
  bool any = false;
  // Cell corners with hi exclusive: chunks of 64 at (-64, 0) and (0, 0) give lo (-64, 0) and hi
  // (64, 64).
  Vector2Int lo{}, hi{};
  for (uint64_t key : m->chunkKeys()) {
    Vector2Int o = m->ChunkOrigin(key);
    if (!any) {
      lo = o;
      hi = {o.x + Tilemap::kChunkSize, o.y + Tilemap::kChunkSize};
      any = true;
    } else {
      lo = {std::min(lo.x, o.x), std::min(lo.y, o.y)};
      hi = {std::max(hi.x, o.x + Tilemap::kChunkSize), std::max(hi.y, o.y + Tilemap::kChunkSize)};
    }
  }
  Rect r{};
  if (any) {
    // All four corners are needed, as a turned map can have its extremes at any of them.
    const Vector2 c[4] = {m->CellToWorld(lo), m->CellToWorld({hi.x, lo.y}), m->CellToWorld(hi),
                          m->CellToWorld({lo.x, hi.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    r = {x0, y0, x1 - x0, y1 - y0};
  }
  boundsRevision_ = m->revision();
  boundsAt_ = at;
  bounds_ = r;
  return r;
}

float TilemapShadowCaster2D::shadowCellSize() const {
  Tilemap* m = map();
  if (!m) return 1;
  const Vector3 s = transform().lossyScale();
  // The smaller side sets the cell size; abs handles mirrored maps. Unit cells scaled by (2, -0.5)
  // give 0.5.
  return std::max(0.01f, std::min(std::abs(m->cellSize().x * s.x), std::abs(m->cellSize().y * s.y)));
}

bool TilemapShadowCaster2D::shadowRevision(uint64_t* revision) const {
  // The cells and settings; a move, turn or scale of the map moves its bounds or its cell size.
  Tilemap* m = map();
  *revision = m ? m->revision() : 0;
  return true;
}

void TilemapShadowCaster2D::Rasterize(OccupancyGrid& g) const {
  Tilemap* m = map();
  if (!m) return;
  const Rect b = shadowBounds();
  if (b.width <= 0) return;
  // Floor and ceil keep partly covered cells, clamped to the grid: offsets 2.5 to 5.2 with cell 1
  // visit 2 to 5.
  const int i0 = std::max(0, int(std::floor((b.x - g.origin.x) / g.cell)));
  const int j0 = std::max(0, int(std::floor((b.y - g.origin.y) / g.cell)));
  const int i1 = std::min(g.size, int(std::ceil((b.xMax() - g.origin.x) / g.cell)));
  const int j1 = std::min(g.size, int(std::ceil((b.yMax() - g.origin.y) / g.cell)));
  for (int j = j0; j < j1; ++j)
    for (int i = i0; i < i1; ++i) {
      uint8_t& s = g.solid[size_t(j * g.size + i)];
      // Cells already marked stay solid and skip the tile lookup.
      if (s) continue;
      const Tile* t = m->GetTile(m->WorldToCell(g.CellCentre(i, j)));
      if (t && t->colliderType != TileColliderType::None && t->castsShadows) s = 1;
    }
}

}  // namespace eng
