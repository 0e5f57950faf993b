#include "player/ScreenTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

eng::TexturePtr ScreenTextures::PainEdges() {
  static const eng::TexturePtr tex = [] {
    constexpr int kW = 128, kH = 72;
    auto t = eng::Texture::Create(kW, kH);
    t->name = "Pain Edges";
    std::vector<uint8_t>& px = t->mutablePixels();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / kW * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kH * 2 - 1;
        // The distance measure of the pass (0 in the middle, 1 in the corners), squared once more so
        // the middle third stays clear.
        const float e = std::min(1.0f, dx * dx * 0.5f + dy * dy * 0.5f);
        const float a = std::clamp(e * e * 2.6f, 0.0f, 1.0f);
        uint8_t* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
      }
    return t;
  }();
  return tex;
}

namespace {

float Noise(int x, int y, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ salt;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Smooth value noise on a grid of `cell` pixels.
float Smooth(int x, int y, int cell, uint32_t salt) {
  const int gx = x / cell, gy = y / cell;
  const float fx = static_cast<float>(x % cell) / static_cast<float>(cell), fy = static_cast<float>(y % cell) / static_cast<float>(cell);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Noise(gx, gy, salt), b = Noise(gx + 1, gy, salt), c = Noise(gx, gy + 1, salt), d = Noise(gx + 1, gy + 1, salt);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// A white texture whose alpha is `alpha(x, y, edge)`, edge 0 in the middle and 1 in the corners.
eng::TexturePtr WhiteWithAlpha(const char* name, const std::function<float(int, int, float)>& alpha) {
  constexpr int kW = 128, kH = 72;
  auto t = eng::Texture::Create(kW, kH);
  t->name = name;
  std::vector<uint8_t>& px = t->mutablePixels();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kW * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kH * 2 - 1;
      const float e = std::min(1.0f, dx * dx * 0.5f + dy * dy * 0.5f);
      uint8_t* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::clamp(alpha(x, y, e), 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  return t;
}

}  // namespace

eng::TexturePtr ScreenTextures::FrostEdges() {
  static const eng::TexturePtr tex = WhiteWithAlpha("Frost Edges", [](int x, int y, float e) {
    // Crystals: fine specks over a frosted film, both growing from the edges.
    const float reach = std::clamp((e - 0.12f) * 2.2f, 0.0f, 1.0f);
    const float speck = Noise(x, y, 0x51u) > 0.55f ? 1.0f : 0.35f;
    return reach * (0.45f + 0.55f * Smooth(x, y, 6, 0x17u)) * speck;
  });
  return tex;
}

eng::TexturePtr ScreenTextures::DirtSpots() {
  static const eng::TexturePtr tex = WhiteWithAlpha("Dirt Spots", [](int x, int y, float e) {
    // Blotches where the smooth noise is high, more of them outward; the middle stays clear.
    const float blot = Smooth(x, y, 10, 0x3du) * 0.7f + Smooth(x, y, 4, 0x9fu) * 0.3f;
    const float cut = 0.62f - 0.3f * e;
    return std::clamp((blot - cut) * 5.0f, 0.0f, 1.0f) * std::clamp((e - 0.04f) * 4.0f, 0.0f, 1.0f);
  });
  return tex;
}
