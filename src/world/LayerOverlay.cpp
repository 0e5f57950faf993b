#include "world/LayerOverlay.h"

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
}  // namespace

void LayerOverlay::Draw(const eng::RenderView&) {
  const WorldGeneration* w = WorldGeneration::world;
  if (!w) return;
  const eng::Vector2Int size = eng::Draw::TargetSize();
  const float sw = static_cast<float>(size.x), sh = static_cast<float>(size.y);
  eng::Draw::SetMatrix(eng::Affine2D{});
  if (w->fogTint.a > 0.002f) eng::Draw::FillRect({0, 0, sw, sh}, w->fogTint);
  const float t = eng::Time::time();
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
