#include "engine/tilemap/TilemapRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDraw.h"
#include "engine/tilemap/Tilemap.h"

namespace eng {

Tilemap* TilemapRenderer::map() const { return gameObject() ? gameObject()->GetComponent<Tilemap>() : nullptr; }

namespace {
Rect ChunkLocalRect(const Tilemap& m, Vector2Int origin) {
  Vector2 cs = m.cellSize();
  float n = float(Tilemap::kChunkSize);
  // A cell's sprite may overhang its cell; one cell of margin covers the usual case.
  return {(origin.x - 1) * cs.x, (origin.y - 1) * cs.y, (n + 2) * cs.x, (n + 2) * cs.y};
}
}  // namespace

Rect TilemapRenderer::worldBounds() const {
  Tilemap* m = map();
  Vector3 p = transform().position();
  if (!m) return {p.x, p.y, 0, 0};
  auto chunks = m->chunks();
  if (chunks.empty()) return {p.x, p.y, 0, 0};
  Affine2D w = transform().localToWorld();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& c : chunks) {
    Rect r = TransformRect(w, ChunkLocalRect(*m, c.origin));
    x0 = std::min(x0, r.x);
    y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.xMax());
    y1 = std::max(y1, r.yMax());
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void TilemapRenderer::Draw(const RenderView& view) {
  tilesDrawn_ = 0;
  Tilemap* m = map();
  if (!m) return;
  Affine2D local = transform().localToWorld();
  Affine2D toPx = view.worldToPixels * local;
  Color tint = color * m->color() * sharedMaterial()->color();
  std::unordered_map<const Texture*, std::vector<DrawVertex>> batches;
  std::vector<const Texture*> order;
  // The view in the map's local space, grown by a cell so overhanging sprites still draw.
  Rect localView = TransformRect(local.Inverse(), view.worldRect);
  Vector2 cs = m->cellSize();
  float mx = std::fabs(cs.x) * 1.5f, my = std::fabs(cs.y) * 1.5f;
  localView = {localView.x - mx, localView.y - my, localView.width + 2 * mx, localView.height + 2 * my};
  for (auto& ch : m->chunks()) {
    if (!view.worldRect.Overlaps(TransformRect(local, ChunkLocalRect(*m, ch.origin)))) continue;
    m->ForEachCellInChunk(ch.origin, [&](Vector2Int cell, const Tile& tile, Color cellColor, TileOrientation o) {
      const Sprite* s = tile.sprite.get();
      if (!s || !s->texture) return;
      Vector2 centre = m->GetCellCenterLocal(cell);
      if (!localView.Contains(centre)) {
        // Only a sprite larger than its cell can reach into the view from outside it.
        Vector2 sz = s->size();
        if (sz.x <= std::fabs(cs.x) * 2 && sz.y <= std::fabs(cs.y) * 2) return;
        if (!localView.Overlaps({centre.x - sz.x, centre.y - sz.y, 2 * sz.x, 2 * sz.y})) return;
      }
      Color c = tint * tile.color * cellColor;
      if (c.a <= 0) return;
      Rect lb = s->localBounds();
      float tw = float(s->texture->width()), th = float(s->texture->height());
      float u0 = s->rect.x / tw, u1 = s->rect.xMax() / tw, vt = s->rect.y / th, vb = s->rect.yMax() / th;
      if (o.flipX) std::swap(u0, u1);
      if (o.flipY) std::swap(vt, vb);
      float ang = o.degrees() * kDeg2Rad, cs = std::cos(ang), sn = std::sin(ang);
      auto P = [&](float x, float y) {
        Vector3 q = toPx.Apply(Vector3{centre.x + x * cs - y * sn, centre.y + x * sn + y * cs, 0});
        return Vector2{q.x, q.y};
      };
      Vector2 tl = P(lb.x, lb.yMax()), tr = P(lb.xMax(), lb.yMax()), br = P(lb.xMax(), lb.y), bl = P(lb.x, lb.y);
      auto& v = batches[s->texture.get()];
      if (v.empty()) order.push_back(s->texture.get());
      v.push_back({tl, c, {u0, vt}});
      v.push_back({tr, c, {u1, vt}});
      v.push_back({br, c, {u1, vb}});
      v.push_back({tl, c, {u0, vt}});
      v.push_back({br, c, {u1, vb}});
      v.push_back({bl, c, {u0, vb}});
      ++tilesDrawn_;
    });
  }
  eng::Draw::SetMatrix(Affine2D{});
  for (const Texture* t : order) eng::Draw::Triangles(batches[t], t);
}

}  // namespace eng
