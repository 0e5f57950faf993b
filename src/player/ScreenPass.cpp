#include "player/ScreenPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Frost's crystals: a tile of sharp bright specks, repeated over the screen.
constexpr int kFrostTile = 64;
const std::vector<float>& FrostTile() {
  static const std::vector<float> tile = [] {
    std::vector<float> t(kFrostTile * kFrostTile);
    for (int y = 0; y < kFrostTile; ++y)
      for (int x = 0; x < kFrostTile; ++x) {
        uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        const float n = static_cast<float>(h & 0xFFFF) / 65535.0f;
        // Streaks along the diagonals, like frost on a pane.
        const float streak = 0.5f + 0.5f * std::sin(static_cast<float>(x + y) * 0.45f) * std::sin(static_cast<float>(x - y) * 0.3f);
        t[static_cast<size_t>(y * kFrostTile + x)] = Clamp01(0.35f + 0.45f * streak + 0.4f * (n - 0.5f));
      }
    return t;
  }();
  return tile;
}

}  // namespace

bool ScreenPassParams::Active() const {
  return flip || heat > 0.01f || chromaPixels >= 0.5f || blur > 0.01f || bright < 0.999f || lift > 0.002f ||
         pain > 0.002f || tunnel > 0.002f || dim > 0.002f || desaturate > 0.002f || frost > 0.002f || veil > 0.002f ||
         brain > 0.002f || dirt > 0.002f || vignette > 0.002f;
}

void ScreenPass::Apply(uint8_t* rgba, int w, int h, int pitch, const ScreenPassParams& p) {
  if (!rgba || w <= 0 || h <= 0) return;
  if (p.flip) Flip(rgba, w, h, pitch);
  if (p.heat > 0.01f) Shimmer(rgba, w, h, pitch, p);
  if (p.chromaPixels >= 0.5f) Fringes(rgba, w, h, pitch, p.chromaPixels);
  if (p.blur > 0.01f) Blur(rgba, w, h, pitch, Clamp01(p.blur));
  Colour(rgba, w, h, pitch, p);
}

void ScreenPass::Flip(uint8_t* rgba, int w, int h, int pitch) {
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    uint8_t* b = rgba + static_cast<std::ptrdiff_t>(h - 1 - y) * pitch;
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
}

void ScreenPass::Shimmer(uint8_t* rgba, int w, int h, int pitch, const ScreenPassParams& p) {
  // Rows sway sideways, a little more near the bottom, where the hot air rises from.
  const float amp = Clamp01(p.heat) * std::max(1.0f, static_cast<float>(w) / 480.0f);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  for (int y = 0; y < h; ++y) {
    const float fy = static_cast<float>(y) / static_cast<float>(h);
    const int shift = static_cast<int>(std::lround(amp * (0.6f + 0.8f * fy) *
                                                   std::sin(static_cast<float>(y) * 0.09f + p.time * 5.0f)));
    if (shift == 0) continue;
    uint8_t* r = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    std::memcpy(row.data(), r, row.size());
    for (int x = 0; x < w; ++x) {
      const int sx = std::clamp(x - shift, 0, w - 1);
      std::memcpy(r + x * 4, row.data() + sx * 4, 4);
    }
  }
}

void ScreenPass::Fringes(uint8_t* rgba, int w, int h, int pitch, float pixels) {
  // Red pulled outward and blue inward, more the farther from the centre.
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  const float half = static_cast<float>(w) * 0.5f;
  for (int y = 0; y < h; ++y) {
    uint8_t* r = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    std::memcpy(row.data(), r, row.size());
    for (int x = 0; x < w; ++x) {
      const float dx = (static_cast<float>(x) - half) / half;
      const int k = static_cast<int>(pixels * dx);
      r[x * 4] = row[static_cast<size_t>(std::clamp(x - k, 0, w - 1)) * 4];
      r[x * 4 + 2] = row[static_cast<size_t>(std::clamp(x + k, 0, w - 1)) * 4 + 2];
    }
  }
}

void ScreenPass::Blur(uint8_t* rgba, int w, int h, int pitch, float amount) {
  // Box averages of 8 x 8 pixels, spread back bilinearly and mixed in.
  constexpr int kCell = 8;
  const int sw = (w + kCell - 1) / kCell, sh = (h + kCell - 1) / kCell;
  std::vector<float> small(static_cast<size_t>(sw) * static_cast<size_t>(sh) * 3, 0.0f);
  std::vector<int> count(static_cast<size_t>(sw) * static_cast<size_t>(sh), 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* r = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    const int cy = y / kCell;
    for (int x = 0; x < w; ++x) {
      const size_t c = static_cast<size_t>(cy * sw + x / kCell);
      small[c * 3] += r[x * 4];
      small[c * 3 + 1] += r[x * 4 + 1];
      small[c * 3 + 2] += r[x * 4 + 2];
      ++count[c];
    }
  }
  for (size_t c = 0; c < count.size(); ++c)
    if (count[c] > 0)
      for (int k = 0; k < 3; ++k) small[c * 3 + static_cast<size_t>(k)] /= static_cast<float>(count[c]);
  const float keep = 1 - amount;
  for (int y = 0; y < h; ++y) {
    uint8_t* r = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    const float fy = std::clamp((static_cast<float>(y) + 0.5f) / kCell - 0.5f, 0.0f, static_cast<float>(sh - 1));
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, sh - 1);
    const float ty = fy - static_cast<float>(y0);
    for (int x = 0; x < w; ++x) {
      const float fx = std::clamp((static_cast<float>(x) + 0.5f) / kCell - 0.5f, 0.0f, static_cast<float>(sw - 1));
      const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, sw - 1);
      const float tx = fx - static_cast<float>(x0);
      for (int k = 0; k < 3; ++k) {
        auto at = [&](int cx, int cy) { return small[static_cast<size_t>(cy * sw + cx) * 3 + static_cast<size_t>(k)]; };
        const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
        const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
        const float b = top + (bottom - top) * ty;
        r[x * 4 + k] = Byte(static_cast<float>(r[x * 4 + k]) * keep + b * amount);
      }
    }
  }
}

void ScreenPass::Colour(uint8_t* rgba, int w, int h, int pitch, const ScreenPassParams& p) {
  const float painPulse = Clamp01(p.pain) * Clamp01(p.painOpacity) * (0.85f + 0.15f * std::sin(p.time * 7.0f));
  const float sat = 1 - Clamp01(p.desaturate);
  // The casts: cold blue, warm orange, brain damage violet.
  const float fr = Clamp01(p.frost), he = Clamp01(p.heat), br = Clamp01(p.brain);
  const float tr = (1 - 0.18f * fr) * (1 + 0.12f * he) * (1 - 0.1f * br);
  const float tg = (1 - 0.06f * fr) * (1 - 0.04f * he) * (1 - 0.22f * br);
  const float tb = (1 + 0.1f * fr) * (1 - 0.2f * he) * (1 + 0.05f * br);
  const float mult = Clamp01(p.bright) * (1 - Clamp01(p.dim));
  const float lift = Clamp01(p.lift) * 255.0f;
  const float tunnel = Clamp01(p.tunnel), veil = Clamp01(p.veil), dirt = Clamp01(p.dirt);
  const float vig = Clamp01(p.vignette);
  const bool edges = painPulse > 0.001f || tunnel > 0.001f || fr > 0.001f || dirt > 0.001f || vig > 0.001f;
  const bool casts = sat < 0.999f || fr > 0.001f || he > 0.001f || br > 0.001f;
  if (!edges && !casts && mult > 0.999f && lift < 0.5f && veil < 0.001f) return;
  const float dr = p.darknessColor.r * 255, dg = p.darknessColor.g * 255, db = p.darknessColor.b * 255;
  const float pr = p.painColor.r * 255, pg = p.painColor.g * 255, pb = p.painColor.b * 255;
  const float painPower = std::max(0.25f, p.painPower);
  // e^power for the edge weights, by e in 1/256 steps (pow per pixel is too slow).
  constexpr int kSteps = 256;
  float vigLut[kSteps + 1], painLut[kSteps + 1];
  for (int i = 0; i <= kSteps; ++i) {
    const float e = static_cast<float>(i) / kSteps;
    vigLut[i] = 1 - vig * std::pow(e, p.vignettePower);
    painLut[i] = Clamp01(painPulse * std::pow(e, painPower * 0.5f) * 1.6f);
  }
  const std::vector<float>& frostTile = FrostTile();
  // Distance from the centre, squared, 0 there and 1 in the corners: by column and by row.
  std::vector<float> ex(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) {
    const float d = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
    ex[static_cast<size_t>(x)] = d * d * 0.5f;
  }
  const bool vignetteOnly = !casts && painPulse <= 0.001f && tunnel <= 0.001f && fr <= 0.001f && dirt <= 0.001f &&
                            veil < 0.001f && mult > 0.999f && lift < 0.5f;
  if (vignetteOnly) {
    // The New look's constant vignette alone: one fixed-point multiply per channel.
    int32_t vigFixed[kSteps + 1];
    for (int i = 0; i <= kSteps; ++i) vigFixed[i] = static_cast<int32_t>(std::clamp(vigLut[i], 0.0f, 1.0f) * 256.0f + 0.5f);
    for (int y = 0; y < h; ++y) {
      uint8_t* px = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
      const float ey = dy * dy * 0.5f;
      for (int x = 0; x < w; ++x, px += 4) {
        const int step = std::min(kSteps, static_cast<int>((ex[static_cast<size_t>(x)] + ey) * kSteps + 0.5f));
        const int32_t k = vigFixed[step];
        if (k >= 256) continue;
        px[0] = static_cast<uint8_t>((px[0] * k + 128) >> 8);
        px[1] = static_cast<uint8_t>((px[1] * k + 128) >> 8);
        px[2] = static_cast<uint8_t>((px[2] * k + 128) >> 8);
      }
    }
    return;
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
    const float ey = dy * dy * 0.5f;
    const float* frostRow = frostTile.data() + static_cast<size_t>((y % kFrostTile) * kFrostTile);
    for (int x = 0; x < w; ++x) {
      uint8_t* px = row + x * 4;
      float r = px[0], g = px[1], b = px[2];
      if (casts) {
        const float lum = 0.299f * r + 0.587f * g + 0.114f * b;
        r = (lum + (r - lum) * sat) * tr;
        g = (lum + (g - lum) * sat) * tg;
        b = (lum + (b - lum) * sat) * tb;
      }
      r = r * mult + lift;
      g = g * mult + lift;
      b = b * mult + lift;
      if (veil > 0.001f) {
        r += (184 - r) * veil;
        g += (178 - g) * veil;
        b += (168 - b) * veil;
      }
      if (edges) {
        const float e = ex[static_cast<size_t>(x)] + ey;  // 0..1
        const int step = std::min(kSteps, static_cast<int>(e * kSteps + 0.5f));
        if (vig > 0.001f) {
          const float k = vigLut[step];
          r *= k;
          g *= k;
          b *= k;
        }
        if (dirt > 0.001f) {
          const float a = dirt * 0.6f * e;
          r += (112 - r) * a;
          g += (89 - g) * a;
          b += (64 - b) * a;
        }
        if (fr > 0.001f) {
          const float a = Clamp01(fr * (e * 1.6f - 0.25f) * frostRow[x % kFrostTile] * 1.4f);
          r += (215 - r) * a;
          g += (235 - g) * a;
          b += (250 - b) * a;
        }
        if (painPulse > 0.001f) {
          const float a = painLut[step];
          r += (pr - r) * a;
          g += (pg - g) * a;
          b += (pb - b) * a;
        }
        if (tunnel > 0.001f) {
          const float a = Clamp01(tunnel * (0.3f + 1.6f * e));
          r += (dr - r) * a;
          g += (dg - g) * a;
          b += (db - b) * a;
        }
      }
      px[0] = Byte(r);
      px[1] = Byte(g);
      px[2] = Byte(b);
    }
  }
}
