/*
 * Paints an animated sky into a texture of the hole's own size and draws it as a quad over the
 * hole's sprite. Install ties the renderer to the hole; after that each Draw reads the tuning from
 * the hole's material, stops if nothing would show, and otherwise repaints the texture on the CPU
 * before drawing it. The noise comes from hashes of position and a salt, so no state is kept
 * between frames except the texture, and time alone moves the picture.
 */
#include "world/WallHoleSky.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDraw.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Gives the same value in 0 to 1 for the same cell and salt, without a table. The unsigned
// arithmetic wraps by definition, so negative cells are fine too.
float Hash01(int x, int y, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ salt * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Smooth value noise at (x, y) in lattice cells.
float Noise(float x, float y, uint32_t salt) {
  const float fx0 = std::floor(x), fy0 = std::floor(y);
  const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
  const float fx = x - fx0, fy = y - fy0;
  // Smoothstep weights have zero slope at the cell borders, which hides the lattice: fx = 0.25
  // gives about 0.156, and 0.5 stays 0.5.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Hash01(x0, y0, salt), b = Hash01(x0 + 1, y0, salt);
  const float c = Hash01(x0, y0 + 1, salt), d = Hash01(x0 + 1, y0 + 1, salt);
  const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
  return top + (bottom - top) * sy;
}

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

WallHoleSky::WallHoleSky() { lit = false; }  // the sky shines by its self-lit share, over the light layer

WallHoleSky* WallHoleSky::Install(eng::GameObject* hole) {
  auto* sr = hole ? hole->GetComponent<eng::SpriteRenderer>() : nullptr;
  // Without a sprite and its texture there is no shape to fill, and the hole is left as it was.
  if (!sr || !sr->sprite || !sr->sprite->texture) return nullptr;
  // On the hole itself, drawn over its picture: no object of its own, so the layer's objects stay as they were.
  auto* s = hole->AddComponent<WallHoleSky>();
  s->hole = sr;
  s->sortingLayerID = sr->sortingLayerID;
  s->sortingOrder = sr->sortingOrder + 1;
  const eng::Rect r = sr->sprite->rect;
  // The size is kept at 1 or more, since a sprite rect narrower than a pixel would truncate to 0.
  s->tex = eng::Texture::Create(std::max(1, static_cast<int>(r.width)), std::max(1, static_cast<int>(r.height)));
  s->tex->filterMode = eng::FilterMode::Point;
  s->tex->name = "wall hole sky";
  s->sky = eng::Sprite::Create(s->tex, {0, 0, r.width, r.height}, sr->sprite->pivot, sr->sprite->pixelsPerUnit);
  return s;
}

WallHoleSky::Tuning WallHoleSky::Current() const {
  Tuning t;
  if (!hole) return t;
  const eng::MaterialPtr m = hole->sharedMaterial();
  // The defaults returned here have selfLit 0, so Active is false and Draw leaves the plain hole
  // alone.
  if (!m->shader() || m->shader()->name() != kNewShader) return t;
  // Finite runs before the clamp because std::clamp would let a NaN through, and one NaN would
  // spread over every pixel it touches.
  auto f = [&](const char* n, float lo, float hi) { return std::clamp(Finite(m->GetFloat(n)), lo, hi); };
  t.cloudCoverage = f("_CloudCoverage", 0, 1);
  t.cloudOpacity = f("_CloudOpacity", 0, 1);
  t.cloudScale = f("_CloudScale", 0, 10);
  t.cloudSoftness = f("_CloudSoftness", 0, 1);
  t.cloudSpeed = f("_CloudSpeed", 0, 10);
  t.rainScale = f("_RainScale", 0, 1);
  t.rainSpeed = f("_RainSpeed", 0, 20);
  t.rainStrength = f("_RainStrength", 0, 1);
  t.selfLit = f("_SelfLit", 0, 1);
  const eng::Color g = m->GetColor("_GroundColor");
  t.ground = {std::clamp(g.r, 0.0f, 1.0f), std::clamp(g.g, 0.0f, 1.0f), std::clamp(g.b, 0.0f, 1.0f), 1};
  return t;
}

eng::Rect WallHoleSky::worldBounds() const { return hole ? hole->worldBounds() : eng::Rect{}; }

void WallHoleSky::Paint(const Tuning& t, float time) {
  const eng::Texture& shape = *hole->sprite->texture;
  const eng::Rect r = hole->sprite->rect;
  const int w = tex->width(), h = tex->height();
  const eng::Vector3 at = hole->transform().position();
  const float ppu = std::max(1.0f, hole->sprite->pixelsPerUnit);
  // Clouds: noise in world units (cells of 1 / scale), drifting with time; coverage sets how much
  // of the sky is cloud, softness how soft their edges.
  const float cell = t.cloudScale > 0 ? 1.0f / t.cloudScale : 20.0f;
  // Noise below lo is clear sky and above hi full cloud. Coverage 0.6 with softness 0.2 gives lo
  // 0.3 and hi 0.5, so noise 0.4 is half cloud.
  const float lo = 1 - t.cloudCoverage - t.cloudSoftness * 0.5f, hi = 1 - t.cloudCoverage + t.cloudSoftness * 0.5f;
  const eng::Color cloud{0.75f, 0.78f, 0.85f, 1}, drop{0.8f, 0.85f, 0.95f, 1};
  // Rain: a share of the columns (by its scale) carries a streak falling at its speed.
  const float share = std::clamp(t.rainScale * 4, 0.0f, 1.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The sprite may be one part of a larger texture, so the shape is read from the rect's
      // offset while the sky is written from 0.
      const int sx = static_cast<int>(r.x) + x, sy = static_cast<int>(r.y) + y;
      if (shape.GetPixel(sx, sy).a < 0.5f) {
        tex->SetPixel(x, y, eng::Color::clear());
        continue;
      }
      const float wx = at.x + static_cast<float>(x) / ppu, wy = at.y - static_cast<float>(y) / ppu;
      eng::Color c = t.ground;
      if (t.cloudOpacity > 0) {
        // The weights add up to 1, keeping n within 0 to 1. The finer layer drifts faster than the
        // coarse one, so the clouds change shape instead of sliding as one piece.
        const float n = 0.65f * Noise((wx + time * t.cloudSpeed * 20) / cell, wy / cell, 7) +
                        0.35f * Noise((wx + time * t.cloudSpeed * 35) / (cell * 0.5f), wy / (cell * 0.5f), 11);
        // With softness 0 the two limits meet; the second branch then gives a hard edge and avoids
        // a division by zero.
        float k = hi > lo ? std::clamp((n - lo) / (hi - lo), 0.0f, 1.0f) : (n >= lo ? 1.0f : 0.0f);
        k *= t.cloudOpacity;
        c = {c.r + (cloud.r - c.r) * k, c.g + (cloud.g - c.g) * k, c.b + (cloud.b - c.b) * k, 1};
      }
      // The hash depends on the column alone, so the same columns carry rain in each frame. A rain
      // scale of 0.1 picks about 40 percent of them, and 0.25 or more picks practically all.
      if (t.rainStrength > 0 && Hash01(x, 0, 29) < share) {
        // The phase repeats over the hole's height, and a second hash shifts each column so that
        // the streaks do not line up.
        const float fall = std::fmod(static_cast<float>(y) / static_cast<float>(h) + time * t.rainSpeed + Hash01(x, 1, 31), 1.0f);
        if (fall < 0.35f) {
          // The streak is strongest at phase 0 and has faded out at 0.35, the limit tested above.
          const float k = t.rainStrength * (1 - fall / 0.35f);
          c = {c.r + (drop.r - c.r) * k, c.g + (drop.g - c.g) * k, c.b + (drop.b - c.b) * k, 1};
        }
      }
      // The self-lit share becomes the alpha, which sets how far the sky covers the hole's
      // picture.
      c.a = t.selfLit;
      tex->SetPixel(x, y, c);
    }
}

void WallHoleSky::Draw(const eng::RenderView& view) {
  if (!hole || !hole->sprite || !tex) return;
  const Tuning t = Current();
  if (!t.Active()) return;
  Paint(t, eng::Time::time());  // the sky stands still while the game does
  // The sky over the hole, where the hole is drawn (its flips and draw size).
  const eng::Rect lb = hole->localBounds();
  const eng::Affine2D m = view.worldToPixels * hole->transform().localToWorld();
  eng::Vector2 corners[4];
  auto P = [&](float x, float y) {
    const eng::Vector3 p = m.Apply(eng::Vector3{x, y, 0});
    return eng::Vector2{p.x, p.y};
  };
  // A flip swaps the corner positions while the uvs stay fixed, which mirrors the sky together
  // with the hole.
  const float x0 = hole->flipX ? lb.xMax() : lb.x, x1 = hole->flipX ? lb.x : lb.xMax();
  const float y0 = hole->flipY ? lb.y : lb.yMax(), y1 = hole->flipY ? lb.yMax() : lb.y;
  corners[0] = P(x0, y0);
  corners[1] = P(x1, y0);
  corners[2] = P(x1, y1);
  corners[3] = P(x0, y1);
  const eng::Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The corners are already in pixels, so the identity matrix keeps them from being transformed a
  // second time.
  eng::Draw::SetMatrix(eng::Affine2D{});
  eng::Draw::Quad(corners, uvs, tex.get(), hole->color);
}
