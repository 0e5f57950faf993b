#include "engine/tilemap/TilemapRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/tilemap/Tilemap.h"

namespace eng {

namespace {
// A view coming to rest moves by less and less, with still frames between the
// moves: building a chunk's cache costs several direct draws, so a chunk is
// cached only once it is drawn the same way this many frames in a row.
constexpr int kSightingsBeforeCaching = 3;

Rect ChunkLocalRect(const Tilemap& m, Vector2Int origin) {
  Vector2 cs = m.cellSize();
  float n = float(Tilemap::kChunkSize);
  // A cell's sprite may overhang its cell; one cell of margin covers the usual case.
  return {(origin.x - 1) * cs.x, (origin.y - 1) * cs.y, (n + 2) * cs.x, (n + 2) * cs.y};
}

// As the device turns a colour into a byte.
bool OpaqueAlpha(float a) {
  a = a < 0 ? 0 : (a > 1 ? 1 : a);
  return static_cast<int>(a * 255.0f + 0.5f) >= 255;
}

bool TextureOpaque(const Texture& t) {
  const auto& px = t.pixels();
  for (size_t i = 3; i < px.size(); i += 4)
    if (px[i] != 255) return false;
  return !px.empty();
}
}  // namespace

struct TilemapRenderer::ChunkCache {
  ChunkKey key, lastSeen;
  int sightings = 0;  // frames in a row drawn with lastSeen
  bool valid = false;
  RenderTexturePtr rt;         // the opaque whole-pixel tiles, at screen scale
  DrawVertex copy[6];          // the render texture's quad on the target
  std::vector<Batch> direct;   // the other tiles, ready to draw
  int directUsed = 0;
  int tiles = 0;
  struct Opacity {
    uint64_t id, version;
    bool opaque;
  };
  std::vector<Opacity> opacity;  // per texture seen in this chunk
  bool Opaque(const Texture& t) {
    for (auto& o : opacity)
      if (o.id == t.id()) {
        if (o.version != t.version()) {
          o.version = t.version();
          o.opaque = TextureOpaque(t);
        }
        return o.opaque;
      }
    opacity.push_back({t.id(), t.version(), TextureOpaque(t)});
    return opacity.back().opaque;
  }
};

bool TilemapRenderer::ChunkKey::operator==(const ChunkKey& o) const {
  if (origin != o.origin || version != o.version || revision != o.revision || !(tint == o.tint)) return false;
  for (int i = 0; i < 6; ++i)
    if (m[i] != o.m[i]) return false;
  for (int i = 0; i < 4; ++i)
    if (clip[i] != o.clip[i]) return false;
  return true;
}

TilemapRenderer::TilemapRenderer() = default;
TilemapRenderer::~TilemapRenderer() = default;

void TilemapRenderer::OnDisable() {
  // Off-screen chunks give their render textures back.
  caches_.clear();
}

Tilemap* TilemapRenderer::map() const { return gameObject() ? gameObject()->GetComponent<Tilemap>() : nullptr; }

Rect TilemapRenderer::worldBounds() const {
  Tilemap* m = map();
  Vector3 p = transform().position();
  if (!m) return {p.x, p.y, 0, 0};
  m->chunks(chunkViews_);
  if (chunkViews_.empty()) return {p.x, p.y, 0, 0};
  Affine2D w = transform().localToWorld();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& c : chunkViews_) {
    Rect r = TransformRect(w, ChunkLocalRect(*m, c.origin));
    x0 = std::min(x0, r.x);
    y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.xMax());
    y1 = std::max(y1, r.yMax());
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TilemapRenderer::ChunkCache& TilemapRenderer::CacheFor(Vector2Int origin) {
  for (auto& c : caches_)
    if (c->lastSeen.origin == origin) return *c;
  caches_.push_back(std::make_unique<ChunkCache>());
  caches_.back()->lastSeen.origin = origin;
  return *caches_.back();
}

void TilemapRenderer::CollectTiles(const Tilemap& m, Vector2Int origin, const Affine2D& toPx, const Rect& localView,
                                   Color tint, std::vector<Batch>& out, int& used) {
  Vector2 cs = m.cellSize();
  const Texture* lastTex = nullptr;
  Batch* last = nullptr;
  m.ForEachCellInChunk(origin, [&](Vector2Int cell, const Tile& tile, Color cellColor, TileOrientation o) {
    const Sprite* s = tile.sprite.get();
    if (!s || !s->texture) return;
    Vector2 centre = m.GetCellCenterLocal(cell);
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
    const Texture* tex = s->texture.get();
    if (tex != lastTex) {
      last = nullptr;
      for (int i = 0; i < used; ++i)
        if (out[size_t(i)].texture == tex) last = &out[size_t(i)];
      if (!last) {
        if (used == int(out.size())) out.emplace_back();
        last = &out[size_t(used++)];
        last->texture = tex;
        last->verts.clear();
      }
      lastTex = tex;
    }
    auto& v = last->verts;
    v.push_back({tl, c, {u0, vt}});
    v.push_back({tr, c, {u1, vt}});
    v.push_back({br, c, {u1, vb}});
    v.push_back({tl, c, {u0, vt}});
    v.push_back({br, c, {u1, vb}});
    v.push_back({bl, c, {u0, vb}});
    ++tilesDrawn_;
  });
}

void TilemapRenderer::DrawBatches(const std::vector<Batch>& batches, int used) {
  RenderSystem* rs = RenderSystem::current();
  if (!rs) return;
  for (int i = 0; i < used; ++i) {
    const Batch& b = batches[size_t(i)];
    if (b.verts.size() >= 3) rs->device().Geometry(b.verts.data(), int(b.verts.size()), b.texture);
  }
}

// Splits the chunk's tiles into those the device blits whole and opaque,
// drawn once into a render texture at their target pixels, and the rest.
bool TilemapRenderer::BuildCache(ChunkCache& c, const std::vector<Batch>& batches, int used) {
  RenderSystem* rs = RenderSystem::current();
  if (!rs) return false;
  RenderDevice& dev = rs->device();
  for (auto& b : c.direct) b.verts.clear();
  c.directUsed = 0;
  struct Placed {
    const Texture* tex;
    const DrawVertex* v;
    RenderDevice::BlitPlacement at;
    bool blit;
  };
  std::vector<Placed> placed;
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
  for (int i = 0; i < used; ++i) {
    const Batch& b = batches[size_t(i)];
    bool opaque = c.Opaque(*b.texture);
    Batch* direct = nullptr;
    for (size_t q = 0; q + 6 <= b.verts.size(); q += 6) {
      const DrawVertex* v = &b.verts[q];
      RenderDevice::BlitPlacement at;
      auto path = opaque && OpaqueAlpha(v[0].color.a) ? dev.PlaceQuad(v, *b.texture, &at)
                                                      : RenderDevice::QuadPath::Clipped;
      if (path == RenderDevice::QuadPath::Blit && at.w > 0 && at.h > 0) {
        placed.push_back({b.texture, v, at, true});
        x0 = std::min(x0, at.x);
        y0 = std::min(y0, at.y);
        x1 = std::max(x1, at.x + at.w);
        y1 = std::max(y1, at.y + at.h);
        continue;
      }
      if (path == RenderDevice::QuadPath::Triangles) {
        // Inside the clip: the rasteriser gives the same pixels moved by whole pixels.
        placed.push_back({b.texture, v, at, false});
        for (int k = 0; k < 6; ++k) {
          x0 = std::min(x0, int(std::floor(v[k].position.x)));
          y0 = std::min(y0, int(std::floor(v[k].position.y)));
          x1 = std::max(x1, int(std::ceil(v[k].position.x)));
          y1 = std::max(y1, int(std::ceil(v[k].position.y)));
        }
        continue;
      }
      if (!direct) {
        if (c.directUsed == int(c.direct.size())) c.direct.emplace_back();
        direct = &c.direct[size_t(c.directUsed++)];
        direct->texture = b.texture;
        direct->verts.clear();
      }
      direct->verts.insert(direct->verts.end(), v, v + 6);
    }
  }
  if (placed.empty()) {
    c.rt.reset();
    return true;
  }
  int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
  if (!c.rt) c.rt = RenderTexture::Create(w, h);
  else if (c.rt->width() != w || c.rt->height() != h) c.rt->SetSize(w, h);
  // Whole-pixel corners, so the copy lands exactly where the blit would have.
  std::vector<DrawVertex> quads;
  quads.reserve(placed.size() * 6);
  auto draw = [&] {
    size_t start = 0;
    for (size_t i = 0; i <= placed.size(); ++i) {
      if (i == placed.size() || (i > start && placed[i].tex != placed[start].tex)) {
        dev.Geometry(quads.data(), int(quads.size()), placed[start].tex);
        quads.clear();
        start = i;
        if (i == placed.size()) break;
      }
      const Placed& p = placed[i];
      float minX = std::min(p.v[0].position.x, p.v[1].position.x);
      float minY = std::min(p.v[0].position.y, p.v[5].position.y);
      for (int k = 0; k < 6; ++k) {
        DrawVertex d = p.v[k];
        if (p.blit) {
          d.position.x = float((d.position.x == minX ? p.at.x : p.at.x + p.at.w) - x0);
          d.position.y = float((d.position.y == minY ? p.at.y : p.at.y + p.at.h) - y0);
        } else {
          d.position.x -= float(x0);
          d.position.y -= float(y0);
        }
        quads.push_back(d);
      }
    }
  };
  // Drawn on the CPU where the device can (the same pixels, without a render target's round trip).
  bool onCpu = dev.BeginKept(*c.rt);
  if (onCpu) {
    dev.Clear(Color(0, 0, 0, 0));
    draw();
    onCpu = dev.EndKept();
  }
  if (!onCpu) {
    quads.clear();
    RenderTexture* prev = dev.target();
    dev.SetTarget(c.rt.get());
    if (dev.target() != c.rt.get()) {
      dev.SetTarget(prev);
      rs->ApplyClip();
      c.rt.reset();
      return false;
    }
    dev.Clear(Color(0, 0, 0, 0));
    draw();
    dev.SetTarget(prev);
    dev.KeepPixels(*c.rt);
  }
  rs->ApplyClip();
  float fx0 = float(x0), fy0 = float(y0), fx1 = float(x1), fy1 = float(y1);
  Color white = Color::white();
  c.copy[0] = {{fx0, fy0}, white, {0, 0}};
  c.copy[1] = {{fx1, fy0}, white, {1, 0}};
  c.copy[2] = {{fx1, fy1}, white, {1, 1}};
  c.copy[3] = c.copy[0];
  c.copy[4] = c.copy[2];
  c.copy[5] = {{fx0, fy1}, white, {0, 1}};
  return true;
}

void TilemapRenderer::Draw(const RenderView& view) {
  tilesDrawn_ = 0;
  chunksFromCache_ = 0;
  Tilemap* m = map();
  RenderSystem* rs = RenderSystem::current();
  if (!m || !rs) return;
  Affine2D local = transform().localToWorld();
  Affine2D toPx = view.worldToPixels * local;
  Color tint = color * m->color() * sharedMaterial()->color();
  // The view in the map's local space, grown by a cell so overhanging sprites still draw.
  Rect localView = TransformRect(local.Inverse(), view.worldRect);
  Vector2 cs = m->cellSize();
  float mx = std::fabs(cs.x) * 1.5f, my = std::fabs(cs.y) * 1.5f;
  localView = {localView.x - mx, localView.y - my, localView.width + 2 * mx, localView.height + 2 * my};
  // Cached chunks need tiles that stay inside their cells (so no two overlap)
  // and a placement without rotation.
  // A frame that draws nothing must not fill the chunk caches with blank pixels.
  bool cacheable = toPx.b == 0 && toPx.c == 0 && !rs->clipStack.empty() && !rs->device().discardDraws();
  int clip[4] = {};
  if (cacheable) {
    const Rect& r = rs->clipStack.back();
    clip[0] = int(std::floor(r.x));
    clip[1] = int(std::floor(r.y));
    clip[2] = int(std::ceil(r.width));
    clip[3] = int(std::ceil(r.height));
  }
  scratchUsed_ = 0;
  for (auto& b : scratch_) b.verts.clear();
  m->chunks(chunkViews_);
  for (const auto& ch : chunkViews_) {
    if (!view.worldRect.Overlaps(TransformRect(local, ChunkLocalRect(*m, ch.origin)))) continue;
    if (!cacheable) {
      CollectTiles(*m, ch.origin, toPx, localView, tint, scratch_, scratchUsed_);
      continue;
    }
    ChunkKey key;
    key.origin = ch.origin;
    key.version = ch.version;
    key.revision = m->revision();
    key.m[0] = toPx.a;
    key.m[1] = toPx.b;
    key.m[2] = toPx.c;
    key.m[3] = toPx.d;
    key.m[4] = toPx.tx;
    key.m[5] = toPx.ty;
    key.tint = tint;
    std::copy(clip, clip + 4, key.clip);
    ChunkCache& c = CacheFor(ch.origin);
    if (!(c.valid && c.key == key)) {
      c.sightings = c.lastSeen == key ? c.sightings + 1 : 1;
      c.lastSeen = key;
      c.valid = false;
      if (c.sightings < kSightingsBeforeCaching) {
        // Not yet seen this way long enough (the view moves, or is coming to rest): draw directly.
        CollectTiles(*m, ch.origin, toPx, localView, tint, scratch_, scratchUsed_);
        continue;
      }
      int before = tilesDrawn_;
      int used = 0;
      CollectTiles(*m, ch.origin, toPx, localView, tint, building_, used);
      c.tiles = tilesDrawn_ - before;
      tilesDrawn_ = before;
      bool built = BuildCache(c, building_, used);
      for (int i = 0; i < used; ++i) building_[size_t(i)].verts.clear();
      if (!built) {
        CollectTiles(*m, ch.origin, toPx, localView, tint, scratch_, scratchUsed_);
        continue;
      }
      c.key = key;
      c.valid = true;
    }
    if (c.rt) rs->device().Geometry(c.copy, 6, c.rt.get());
    DrawBatches(c.direct, c.directUsed);
    tilesDrawn_ += c.tiles;
    ++chunksFromCache_;
  }
  DrawBatches(scratch_, scratchUsed_);
}

}  // namespace eng
