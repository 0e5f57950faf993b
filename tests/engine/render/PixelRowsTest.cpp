#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/PixelRows.h"

using namespace eng;

namespace {
// A grid whose red value is 32 * i + 64 * j and whose other values are fixed.
std::vector<uint16_t> Grid(int gw, int gh) {
  std::vector<uint16_t> g(size_t(gw) * gh * 4);
  for (int j = 0; j < gh; ++j)
    for (int i = 0; i < gw; ++i) {
      uint16_t* t = &g[(size_t(j) * gw + i) * 4];
      t[0] = uint16_t(32 * i + 64 * j);
      t[1] = 200;
      t[2] = 0;
      t[3] = 256;
    }
  return g;
}
}  // namespace

TEST(PixelRowsTest, CoarseRowsAreBilinearBetweenTexelCentresAndHeldBeyondThem) {
  // Scale 4: texel i sits on pixel 4i + 1.5, so pixel 4i + 1 and 4i + 2 are an eighth of a step either side.
  for (int width : {13, 14}) {  // odd and even widths
    SCOPED_TRACE(width);
    const std::vector<uint16_t> g = Grid(4, 3);
    CoarseRows rows;
    rows.Begin(g.data(), 4, 3, 4, width);
    const uint16_t* r = rows.Row(2);  // an eighth below texel row 0
    EXPECT_EQ(r[0 * 4], 0 + 8);          // pixel 0: held at texel 0 horizontally
    EXPECT_EQ(r[1 * 4], 0 + 8);
    EXPECT_EQ(r[2 * 4], 4 + 8);          // an eighth of the way to texel 1
    EXPECT_EQ(r[5 * 4], 28 + 8);         // seven eighths
    EXPECT_EQ(r[6 * 4], 36 + 8);         // past texel 1 by an eighth
    EXPECT_EQ(r[size_t(width - 1) * 4], (width == 13 ? 84 : 92) + 8);  // toward the last texel, at 13.5
    for (int x = 0; x < width; ++x) {
      EXPECT_EQ(r[x * 4 + 1], 200);
      EXPECT_EQ(r[x * 4 + 3], 256);
    }
    EXPECT_EQ(rows.Row(11)[6 * 4], 36 + 128);  // beyond the last row's centre: held
  }
  // A grid moved by half a cell puts texel 0 half a pixel before the first pixel.
  const std::vector<uint16_t> g = Grid(5, 5);
  CoarseRows moved;
  moved.Begin(g.data(), 5, 5, 8, 32, 4);
  EXPECT_EQ(moved.Row(0)[0], 2 + 4);    // a sixteenth of a step along each axis
  EXPECT_EQ(moved.Row(8)[8 * 4], 32 + 64 + 2 + 4);
}

TEST(PixelRowsTest, MultiplyAndMixKeepTheirRangeAndTheAlpha) {
  std::vector<uint8_t> px = {255, 128, 10, 200, 255, 255, 0, 77};
  const std::vector<uint16_t> mul = {256, 128, 0, 256, 256, 200, 256, 256};
  const std::vector<uint16_t> add = {0, 10, 5, 0, 40, 100, 0, 0};
  MultiplyRow(px.data(), mul.data(), add.data(), 8);
  EXPECT_EQ(px, (std::vector<uint8_t>{255, 74, 5, 200, 255, 255, 0, 77}));
  const std::vector<uint16_t> other = {0, 255, 5, 0, 0, 0, 0, 0};
  const std::vector<uint16_t> share = {256, 128, 0, 0, 64, 0, 0, 0};
  MixRow(px.data(), other.data(), share.data(), 8);
  EXPECT_EQ(px, (std::vector<uint8_t>{0, 165, 5, 200, 191, 255, 0, 77}));
}

TEST(PixelRowsTest, MultiplyingFromTheTwoSpreadRowsMatchesSpreadingFirst) {
  // A light grid (values up to 256, some rows dark) and a glow grid, over every pixel row of a frame
  // with an odd width: the fused multiply gives the same bytes as Row then MultiplyRow (and the fused
  // mix as Row then MixRow).
  const int gw = 9, gh = 7, scale = 4, w = 31, h = 26;
  std::vector<uint16_t> light(size_t(gw) * gh * 4), glow(light.size());
  uint32_t s = 7;
  for (size_t i = 0; i < light.size(); ++i) {
    s = s * 1664525u + 1013904223u;
    const bool dark = (i / (size_t(gw) * 4)) == 2;  // a texel row without light or glow
    light[i] = (i & 3) == 3 ? 256 : dark ? 0 : uint16_t((s >> 8) % 257);
    glow[i] = (i & 3) == 3 || dark ? 0 : uint16_t((s >> 20) % 256);
  }
  std::vector<uint8_t> frame(size_t(w) * h * 4);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(i * 37 + 11);
  for (bool withGlow : {false, true}) {
    SCOPED_TRACE(withGlow);
    std::vector<uint8_t> a = frame, b = frame;
    CoarseRows l1, g1, l2, g2;
    l1.Begin(light.data(), gw, gh, scale, w);
    g1.Begin(glow.data(), gw, gh, scale, w);
    l2.Begin(light.data(), gw, gh, scale, w);
    g2.Begin(glow.data(), gw, gh, scale, w);
    for (int y = 0; y < h; ++y) {
      bool noGlow = false;
      const uint16_t* lr = l1.Row(y);
      const uint16_t* gr = g1.Row(y, &noGlow);
      MultiplyRow(&a[size_t(y) * w * 4], lr, withGlow && !noGlow ? gr : nullptr, w * 4);
      const uint16_t *la, *lb, *ga, *gb;
      const int lt = l2.Pair(y, &la, &lb);
      const int gt = g2.Pair(y, &ga, &gb, &noGlow);
      MultiplyRows(&b[size_t(y) * w * 4], la, lb, lt, withGlow && !noGlow ? ga : nullptr, gb, gt, w * 4);
    }
    EXPECT_EQ(a, b);
    EXPECT_NE(a, frame);
  }
  // The fused mix (the blur's) the same way: Row then MixRow against MixRows, a share per value.
  std::vector<uint16_t> share(size_t(w) * 4);
  for (size_t i = 0; i < share.size(); ++i) share[i] = (i & 3) == 3 ? 0 : uint16_t((i * 53) % 257);
  std::vector<uint8_t> a = frame, b = frame;
  CoarseRows r1, r2;
  r1.Begin(glow.data(), gw, gh, scale, w);
  r2.Begin(glow.data(), gw, gh, scale, w);
  for (int y = 0; y < h; ++y) {
    MixRow(&a[size_t(y) * w * 4], r1.Row(y), share.data(), w * 4);
    const uint16_t *ga, *gb;
    const int gt = r2.Pair(y, &ga, &gb);
    MixRows(&b[size_t(y) * w * 4], ga, gb, gt, share.data(), w * 4);
  }
  EXPECT_EQ(a, b);
  EXPECT_NE(a, frame);
}

TEST(PixelRowsTest, SpreadRowsMatchTheirTexelsAtEveryScaleOffsetAndWidth) {
  // Each pixel: between the texels either side of it, by its distance from their centres in 1/64 (held
  // beyond the first and last centres), whatever the runs of columns and the widths they leave over.
  struct Case {
    int gw, scale, offset, width;
  };
  for (const Case& c : {Case{9, 4, 0, 31}, Case{9, 4, 0, 36}, Case{6, 8, 4, 40}, Case{7, 8, 0, 53}, Case{5, 1, 0, 5},
                        Case{1, 4, 0, 7}, Case{3, 2, 1, 9}}) {
    SCOPED_TRACE(testing::Message() << c.gw << " " << c.scale << " " << c.offset << " " << c.width);
    const int gh = 1;  // one texel row: every pixel row is that row spread
    std::vector<uint16_t> g(size_t(c.gw) * gh * 4);
    uint32_t s = 11;
    for (auto& v : g) {
      s = s * 1664525u + 1013904223u;
      v = uint16_t((s >> 8) % 257);
    }
    CoarseRows rows;
    rows.Begin(g.data(), c.gw, gh, c.scale, c.width, c.offset);
    rows.Begin(g.data(), c.gw, gh, c.scale, c.width, c.offset);  // the same layout again: kept
    const uint16_t* r = rows.Row(5);
    for (int x = 0; x < c.width; ++x) {
      const float f = std::clamp((float(x + c.offset) + 0.5f) / float(c.scale) - 0.5f, 0.0f, float(c.gw - 1));
      const int i0 = std::min(int(f), std::max(0, c.gw - 2)), i1 = std::min(i0 + 1, c.gw - 1);
      const int share = i0 + 1 >= c.gw ? 0 : int(std::lround((f - float(i0)) * 64));
      for (int k = 0; k < 4; ++k) {
        const int lo = g[size_t(i0) * 4 + k], hi = g[size_t(i1) * 4 + k];
        ASSERT_EQ(r[x * 4 + k], lo + (((hi - lo) * share) >> 6)) << "pixel " << x << " value " << k;
      }
    }
  }
}
