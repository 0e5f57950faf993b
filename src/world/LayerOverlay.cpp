#include "world/LayerOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Time.h"
#include "engine/render/RenderDraw.h"
#include "world/WorldGeneration.h"

namespace {
// A stable pseudo-random value in 0..1 for (i, salt): the streaks and the
// grain move with time, not with the global generator.
float Hash01(uint32_t i, uint32_t salt) {
  uint32_t h = i * 0x9E3779B1u ^ salt * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Value noise on a lattice of `period` cells over the picture, wrapping at its
// edges so the tiles meet without a seam.
float PeriodicNoise(int x, int y, int period, uint32_t salt) {
  const int n = LayerOverlay::kFogPixels, cell = n / period;
  const int cx = x / cell, cy = y / cell;
  const float fx = static_cast<float>(x % cell) / static_cast<float>(cell);
  const float fy = static_cast<float>(y % cell) / static_cast<float>(cell);
  auto at = [&](int i, int j) {
    return Hash01(static_cast<uint32_t>((i % period) * 131 + (j % period)), salt);
  };
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * sx;
  const float bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * sx;
  return top + (bottom - top) * sy;
}

void FogLayer(eng::Vector2 size, float tile, float offsetX, float offsetY, eng::Color tint) {
  const eng::TexturePtr& tex = LayerOverlay::FogPicture();
  for (float y = -offsetY; y < size.y; y += tile)
    for (float x = -offsetX; x < size.x; x += tile) eng::Draw::TexturedQuad(*tex, {x, y, tile, tile}, {0, 0, 1, 1}, tint);
}
}  // namespace

const eng::TexturePtr& LayerOverlay::FogPicture() {
  static const eng::TexturePtr tex = [] {
    auto t = eng::Texture::Create(kFogPixels, kFogPixels);
    t->name = "fog";
    t->filterMode = eng::FilterMode::Bilinear;
    for (int y = 0; y < kFogPixels; ++y)
      for (int x = 0; x < kFogPixels; ++x) {
        const float n = 0.55f * PeriodicNoise(x, y, 4, 11) + 0.3f * PeriodicNoise(x, y, 8, 23) +
                        0.15f * PeriodicNoise(x, y, 16, 37);
        const float c = std::clamp((n - 0.25f) * 2, 0.0f, 1.0f);
        t->SetPixel(x, y, eng::Color{1, 1, 1, kFogThin + (kFogThick - kFogThin) * c * c * (3 - 2 * c)});
      }
    return t;
  }();
  return tex;
}

void LayerOverlay::DrawFog(eng::Vector2 size, eng::Color tint, float time) {
  // A near layer of banks drifting right and a wider, fainter one drifting left.
  const float tile = std::max(size.x, size.y) * 0.9f;
  FogLayer(size, tile, std::fmod(time * tile * 0.012f, tile), 0, tint);
  const float wide = tile * 1.7f;
  FogLayer(size, wide, wide - std::fmod(time * wide * 0.007f, wide), wide * 0.3f,
           eng::Color{tint.r, tint.g, tint.b, tint.a * 0.45f});
}

void LayerOverlay::Draw(const eng::RenderView&) {
  const WorldGeneration* w = WorldGeneration::world;
  if (!w) return;
  const eng::Vector2Int size = eng::Draw::TargetSize();
  const float sw = static_cast<float>(size.x), sh = static_cast<float>(size.y);
  eng::Draw::SetMatrix(eng::Affine2D{});
  const float t = eng::Time::time();
  if (w->fogTint.a > 0.002f) DrawFog({sw, sh}, w->fogTint, t);
  if (w->rainAlpha > 0.01f) {
    const eng::Color streak{1, 1, 1, 0.35f * w->rainAlpha};
    const float len = sh * 0.05f;
    for (uint32_t i = 0; i < kRainStreaks; ++i) {
      const float speed = 0.9f + Hash01(i, 3) * 0.6f;
      const float x = Hash01(i, 1) * sw;
      const float y = std::fmod(Hash01(i, 2) * sh + t * speed * sh, sh + len);
      eng::Draw::Line({x, sh - y}, {x - len * 0.15f, sh - y + len}, streak, 1.5f);
    }
  }
  if (w->postGrain > 0.001f) {
    const uint32_t frame = static_cast<uint32_t>(eng::Time::frameCount());
    const int dots = static_cast<int>(kGrainDots * std::min(w->postGrain, 1.0f));
    for (int i = 0; i < dots; ++i) {
      const auto k = static_cast<uint32_t>(i);
      const float v = Hash01(k, frame * 7 + 5);
      eng::Draw::FillRect({Hash01(k, frame * 7) * sw, Hash01(k, frame * 7 + 1) * sh, 2, 2},
                          eng::Color{v, v, v, 0.12f});
    }
  }
}
