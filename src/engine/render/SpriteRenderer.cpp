#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderLook.h"

namespace eng {

Rect SpriteRenderer::localBounds() const {
  if (!sprite) return {};
  if (drawMode == SpriteDrawMode::Simple) return sprite->localBounds();
  return {-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y};
}

Rect SpriteRenderer::worldBounds() const {
  if (!sprite || !sprite->texture) return {transform().position().x, transform().position().y, 0, 0};
  return TransformRect(transform().localToWorld(), localBounds());
}

namespace {

// The corners (target pixels) and uvs of one local rectangle (y up) of a
// sprite sub-rectangle (texture pixels, y down).
void PieceCorners(const Affine2D& m, const Texture& tex, Rect local, Rect src, bool fx, bool fy, Vector2 (&corners)[4],
                  Vector2 (&uvs)[4]) {
  float tw = float(tex.width()), th = float(tex.height());
  float u0 = src.x / tw, u1 = src.xMax() / tw, vTop = src.y / th, vBot = src.yMax() / th;
  if (fx) std::swap(u0, u1);
  if (fy) std::swap(vTop, vBot);
  auto P = [&](float x, float y) {
    Vector3 p = m.Apply(Vector3{x, y, 0});
    return Vector2{p.x, p.y};
  };
  corners[0] = P(local.x, local.yMax());
  corners[1] = P(local.xMax(), local.yMax());
  corners[2] = P(local.xMax(), local.y);
  corners[3] = P(local.x, local.y);
  uvs[0] = {u0, vTop};
  uvs[1] = {u1, vTop};
  uvs[2] = {u1, vBot};
  uvs[3] = {u0, vBot};
}

void Piece(const Affine2D& m, const Texture& tex, Rect local, Rect src, bool fx, bool fy, Color c) {
  Vector2 corners[4], uvs[4];
  PieceCorners(m, tex, local, src, fx, fy, corners, uvs);
  Draw::Quad(corners, uvs, &tex, c);
}

// The six vertices Draw::Quad sends the device for the same piece.
void AppendPiece(std::vector<DrawVertex>& out, const Affine2D& m, const Texture& tex, Rect local, Rect src, bool fx,
                 bool fy, Color c) {
  Vector2 corners[4], uvs[4];
  PieceCorners(m, tex, local, src, fx, fy, corners, uvs);
  const Affine2D& dm = eng::Draw::matrix();
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (int i : idx) {
    Vector3 q = dm.Apply(Vector3{corners[i].x, corners[i].y, 0});
    out.push_back({{q.x, q.y}, c, uvs[i]});
  }
}

// Below this many tiles a tiled sprite draws its pieces one by one.
constexpr int kCachedTiles = 16;

}  // namespace

void SpriteRenderer::Draw(const RenderView& view) {
  if (!sprite || !sprite->texture) return;
  MaterialPtr mat = sharedMaterial();
  Color tint = color * mat->color();
  if (tint.a <= 0) return;
  // The shader's own look: its colour, pulse and glow.
  const ShaderLook* look = ShaderLook::Of(mat->shader().get());
  const float lookTime = look ? Time::unscaledTime() : 0;
  const float phase = look ? ShaderLook::Phase(transform().position()) : 0;
  if (look) tint = MultiplyClamped(tint, look->MultiplyAt(lookTime, phase));
  TexturePtr texPtr = mat->mainTexture() ? mat->mainTexture() : sprite->texture;
  const Texture& tex = *texPtr;
  Affine2D m = view.worldToPixels * transform().localToWorld();
  eng::Draw::SetMatrix(Affine2D{});
  Rect src = sprite->rect;
  float ppu = sprite->pixelsPerUnit;
  Rect lb = localBounds();
  // Flipping mirrors about the pivot.
  auto flip = [&](Rect r) {
    if (flipX) r.x = -r.xMax();
    if (flipY) r.y = -r.yMax();
    return r;
  };
  if (drawMode == SpriteDrawMode::Simple || (drawMode == SpriteDrawMode::Sliced && !sprite->border.any())) {
    Piece(m, tex, flip(lb), src, flipX, flipY, tint);
    if (look && look->glow.a > 0) {
      // The glow in the sprite's shape, added over it.
      std::vector<DrawVertex> v;
      AppendPiece(v, m, tex, flip(lb), src, flipX, flipY,
                  MultiplyClamped(look->GlowAt(lookTime, phase), {tint.a, tint.a, tint.a, 1}));
      Draw::TrianglesAdditive(v, &tex);
    }
    return;
  }
  if (drawMode == SpriteDrawMode::Sliced) {
    const SpriteBorder& b = sprite->border;
    float l = b.left / ppu, r = b.right / ppu, bo = b.bottom / ppu, t = b.top / ppu;
    float sx = (l + r) > lb.width && (l + r) > 0 ? lb.width / (l + r) : 1.0f;
    float sy = (t + bo) > lb.height && (t + bo) > 0 ? lb.height / (t + bo) : 1.0f;
    float xs[4] = {lb.x, lb.x + l * sx, lb.xMax() - r * sx, lb.xMax()};
    float ys[4] = {lb.y, lb.y + bo * sy, lb.yMax() - t * sy, lb.yMax()};
    // Source columns left to right, rows bottom to top (texture y is down).
    float us[4] = {src.x, src.x + b.left, src.xMax() - b.right, src.xMax()};
    float vs[4] = {src.yMax(), src.yMax() - b.bottom, src.y + b.top, src.y};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
        Rect local{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        Rect s{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
        Piece(m, tex, flip(local), s, flipX, flipY, tint);
      }
    return;
  }
  // Tiled: whole tiles from the bottom-left, the last row and column cut.
  Vector2 tile = sprite->size();
  if (tile.x <= 0 || tile.y <= 0) return;
  int nx = int(std::ceil(lb.width / tile.x - 1e-4f)), ny = int(std::ceil(lb.height / tile.y - 1e-4f));
  if (int64_t(nx) * ny > 4096) {  // a runaway size draws stretched rather than hanging the frame
    Piece(m, tex, flip(lb), src, flipX, flipY, tint);
    return;
  }
  // Only the tiles in view: a chunk-sized backdrop has thousands.
  int i0 = 0, i1 = nx - 1, j0 = 0, j1 = ny - 1;
  Affine2D toLocal = transform().localToWorld().Inverse();
  Rect v = TransformRect(toLocal, view.worldRect);
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.width) && std::isfinite(v.height)) {
    // The view in unflipped tile space, a tile of margin on every side.
    float vx0 = flipX ? -v.xMax() : v.x, vx1 = flipX ? -v.x : v.xMax();
    float vy0 = flipY ? -v.yMax() : v.y, vy1 = flipY ? -v.y : v.yMax();
    float limit = float(std::max(nx, ny)) + 2;
    auto first = [limit](float a, float origin, float step) {
      return int(std::clamp(std::floor((a - origin) / step), -limit, limit)) - 1;
    };
    i0 = std::max(i0, first(vx0, lb.x, tile.x));
    i1 = std::min(i1, first(vx1, lb.x, tile.x) + 2);
    j0 = std::max(j0, first(vy0, lb.y, tile.y));
    j1 = std::min(j1, first(vy1, lb.y, tile.y) + 2);
  }
  RenderSystem* rs = RenderSystem::current();
  bool batch = rs && int64_t(i1 - i0 + 1) * (j1 - j0 + 1) >= kCachedTiles;
  tileQuads_.clear();
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      float x0 = lb.x + i * tile.x, y0 = lb.y + j * tile.y;
      float w = std::min(tile.x, lb.xMax() - x0), h = std::min(tile.y, lb.yMax() - y0);
      Rect s{src.x, src.yMax() - h / tile.y * src.height, w / tile.x * src.width, h / tile.y * src.height};
      if (batch) AppendPiece(tileQuads_, m, tex, flip({x0, y0, w, h}), s, flipX, flipY, tint);
      else Piece(m, tex, flip({x0, y0, w, h}), s, flipX, flipY, tint);
    }
  if (batch) tileCache_.Draw(*rs, tileQuads_, tex);
}

}  // namespace eng
