/*
 * Runs ScreenPass::Apply on small RGBA buffers in memory and checks the bytes it leaves. A test
 * fills a picture, sets a few fields of a fresh ScreenPassParams and applies the pass in place, so
 * a test that needs the earlier pixels copies them first. One group checks effects by their look
 * at the centre and the top-left corner, another compares colour fringes with a formula. The last
 * two tests hold the quick drawing of edges against the full per-pixel path, which they force with
 * a change too small to see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "player/ScreenPass.h"

namespace {

constexpr int kW = 64, kH = 36;

// A kW by kH picture of one opaque colour, four bytes a pixel in the order R, G, B, A, with no
// padding between rows.
struct Picture {
  std::vector<uint8_t> px = std::vector<uint8_t>(size_t(kW) * kH * 4, 0);
  Picture(uint8_t r, uint8_t g, uint8_t b) {
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = r;
      px[i + 1] = g;
      px[i + 2] = b;
      px[i + 3] = 255;
    }
  }
  // Gives the first of the pixel's four bytes, so pixel (1, 1) starts at (64 + 1) * 4 = 260.
  // Nothing checks the range: x must stay within 0..63 and y within 0..35.
  uint8_t* at(int x, int y) { return px.data() + (size_t(y) * kW + size_t(x)) * 4; }
  int R(int x, int y) { return at(x, y)[0]; }
  int G(int x, int y) { return at(x, y)[1]; }
  int B(int x, int y) { return at(x, y)[2]; }
};

// One row of the effect table: set fills the parameters, check reads the finished picture. The
// start colour comes last with a mid-grey default, so a row names it just when grey would hide the
// effect.
struct Case {
  std::string name;
  std::function<void(ScreenPassParams&)> set;
  std::function<void(Picture&)> check;
  uint8_t r = 128, g = 128, b = 128;
};

}  // namespace

TEST(ScreenPassTest, EachEffectChangesTheFrameWhereItShould) {
  const int cx = kW / 2, cy = kH / 2;
  // The checks hold cx and cy by reference, so this table must not outlive the function.
  const std::vector<Case> cases = {
      {"pain reddens the edges, not the centre", [](ScreenPassParams& p) { p.pain = 1; },
       [&](Picture& img) {
         // The picture starts grey with R equal to G, so the whole gap in the corner comes from
         // the effect.
         EXPECT_GT(img.R(0, 0) - img.G(0, 0), 60);
         EXPECT_NEAR(img.R(cx, cy), 128, 6);
         EXPECT_NEAR(img.G(cx, cy), 128, 6);
       }},
      {"cold turns the view blue and frosts the edges", [](ScreenPassParams& p) { p.frost = 1; },
       [&](Picture& img) {
         EXPECT_GT(img.B(cx, cy), img.R(cx, cy) + 15);
         EXPECT_GT(img.B(0, 0), 170);
       }},
      {"heat warms the view", [](ScreenPassParams& p) { p.heat = 1; },
       [&](Picture& img) { EXPECT_GT(img.R(cx, cy), img.B(cx, cy) + 25); }},
      {"blood loss drains the colour and closes the edges", [](ScreenPassParams& p) {
         p.desaturate = 0.85f;
         p.tunnel = 0.8f;
       },
       [&](Picture& img) {
         EXPECT_LT(img.R(cx, cy) - img.G(cx, cy), 40);  // was 140 apart
         EXPECT_LT(img.R(0, 0), 30);
       },
       200, 60, 60},
      {"low oxygen darkens toward its colour, most at the edges", [](ScreenPassParams& p) {
         p.tunnel = 0.5f;
         p.darknessColor = {0, 0, 0.4f, 1};
       },
       [&](Picture& img) {
         EXPECT_LT(img.R(0, 0), 20);
         // The darkness colour's blue of 0.4 is 102 as a byte. The corner has to come near that
         // while its red falls toward 0.
         EXPECT_GT(img.B(0, 0), 80);
         EXPECT_GT(img.R(cx, cy), 70);
       }},
      {"fainting blurs a fine pattern to grey", [](ScreenPassParams& p) { p.blur = 1; },
       [&](Picture& img) {
         // Before the pass the centre (32, 18) has an even sum and red 0, while its right
         // neighbour has red 255. Both must end near their mean of 127.5, so a pass that left the
         // pattern sharp fails on either one.
         EXPECT_NEAR(img.R(cx, cy), 128, 20);
         EXPECT_NEAR(img.R(cx + 1, cy), 128, 20);
       },
       0, 0, 0},
      {"the arrival fade-in and the brightness setting", [](ScreenPassParams& p) {
         p.bright = 0.5f;
         p.lift = 0.1f;
       },
       [&](Picture& img) { EXPECT_NEAR(img.R(cx, cy), 64 + 26, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture img(c.r, c.g, c.b);
    // The checkerboard is chosen by the start of the case's name. Renaming that case would leave
    // its picture black, and its check for grey would fail.
    if (c.name.rfind("fainting", 0) == 0)
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) img.at(x, y)[0] = ((x + y) % 2) ? 255 : 0;
    ScreenPassParams p;
    c.set(p);
    // A row whose settings do not count as active stops the test here, before its pixels are
    // judged.
    ASSERT_TRUE(p.Active());
    ScreenPass::Apply(img.px.data(), kW, kH, kW * 4, p);
    c.check(img);
  }
}

// Uses both geometric effects at once. The band fills the full height, so the flip cannot change
// what row 5 shows, and the single green dot tells where the rows went, since green takes no
// fringe shift.
TEST(ScreenPassTest, BrainDamageSplitsColoursAndReversedControlsFlipTheView) {
  Picture img(0, 0, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 55; x <= 57; ++x) img.at(x, y)[0] = img.at(x, y)[2] = 255;  // a magenta band near the right edge
  img.at(0, 0)[1] = 200;                                                  // a green dot in the top-left corner
  ScreenPassParams p;
  p.chromaPixels = 8;
  p.flip = true;
  ScreenPass::Apply(img.px.data(), kW, kH, kW * 4, p);
  EXPECT_EQ(img.G(0, kH - 1), 200);  // the top row is now the bottom one
  EXPECT_EQ(img.G(0, 0), 0);
  // Red moves outward and blue inward: the band splits into two.
  int red = -1, blue = -1;
  // Keeps the last column of each colour. With a shift of int(8 * (x - 32) / 32), column 63 moves
  // by 7 and takes its red from 56, inside the band. Column 52 moves by 5 and takes its blue from
  // 57, so blue ends at 52, left of where the band began.
  for (int x = 0; x < kW; ++x) {
    if (img.R(x, 5) == 255) red = x;
    if (img.B(x, 5) == 255) blue = x;
  }
  EXPECT_GT(red, 57);
  EXPECT_GE(blue, 0);
  EXPECT_LT(blue, 55);
}

TEST(ScreenPassTest, FringesMoveEachPixelsRedAndBlueFromWhereTheirShiftSays) {
  // Noise over an odd width, so that the wide steps, the changes of shift and the held edges all occur:
  // each pixel's red comes from x - k and its blue from x + k (held at the edges), k growing from the middle.
  const int w = 203, h = 5;
  for (float pixels : {5.0f, 23.5f}) {
    SCOPED_TRACE(pixels);
    std::vector<uint8_t> img(size_t(w) * h * 4);
    uint32_t s = 9;
    for (auto& v : img) {
      // The unsigned arithmetic wraps by definition and the seed is fixed, so the noise is the
      // same on each run. The top byte is used because the low bits of such a generator repeat
      // quickly.
      s = s * 1664525u + 1013904223u;
      v = uint8_t(s >> 24);
    }
    // The pass writes in place, so the expected values have to come from a copy of the untouched
    // pixels.
    const std::vector<uint8_t> before = img;
    ScreenPassParams p;
    p.chromaPixels = pixels;
    ScreenPass::Apply(img.data(), w, h, w * 4, p);
    const float half = float(w) * 0.5f;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The cast cuts toward zero, which leaves a still strip in the middle: at 5 pixels,
        // columns 82 to 121 have k = 0. Column 0 has k = -5, so its red comes from column 5 and
        // its blue is held at column 0.
        const int k = int(pixels * (float(x) - half) / half);
        const uint8_t* src = &before[size_t(y) * w * 4];
        const uint8_t* got = &img[(size_t(y) * w + x) * 4];
        ASSERT_EQ(got[0], src[std::clamp(x - k, 0, w - 1) * 4]) << x << "," << y;
        ASSERT_EQ(got[1], src[x * 4 + 1]);
        ASSERT_EQ(got[2], src[std::clamp(x + k, 0, w - 1) * 4 + 2]) << x << "," << y;
        ASSERT_EQ(got[3], src[x * 4 + 3]);
      }
  }
}

// Default parameters mean no effect: Active() is false, and Apply must still leave the bytes
// exactly as they were when it is called anyway.
TEST(ScreenPassTest, ACalmViewIsLeftAlone) {
  ScreenPassParams p;
  EXPECT_FALSE(p.Active());
  Picture img(10, 120, 240);
  const std::vector<uint8_t> before = img.px;
  ScreenPass::Apply(img.px.data(), kW, kH, kW * 4, p);
  EXPECT_EQ(img.px, before);
}

TEST(ScreenPassTest, EdgesWithoutCastsMatchTheFullPerPixelPass) {
  // Without colour casts or frost the edges are drawn from a coarse grid of their weights; a barely
  // visible loss of colour forces the full per-pixel path, which must give the same picture.
  constexpr int w = 640, h = 360;
  std::vector<uint8_t> base(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* q = &base[(size_t(y) * w + size_t(x)) * 4];
      // Red ramps across, green ramps down and blue wraps every 256 steps, so the comparison
      // covers both smooth areas and sharp jumps.
      q[0] = uint8_t(x * 255 / w);
      q[1] = uint8_t(y * 255 / h);
      q[2] = uint8_t((x * 7 + y * 13) & 255);
      q[3] = 255;
    }
  const std::vector<std::pair<std::string, std::function<void(ScreenPassParams&)>>> cases = {
      {"vignette", [](ScreenPassParams& p) { p.vignette = 0.2f; }},
      {"pain", [](ScreenPassParams& p) { p.pain = 1; p.painPower = 4; }},
      {"tunnel toward a colour", [](ScreenPassParams& p) { p.tunnel = 0.6f; p.darknessColor = {0, 0, 0.4f, 1}; }},
      {"dirt, veil and brightness", [](ScreenPassParams& p) { p.dirt = 0.7f; p.veil = 0.3f; p.bright = 0.6f; p.lift = 0.1f; }},
      {"all of them", [](ScreenPassParams& p) {
         p.vignette = 0.2f; p.pain = 0.8f; p.tunnel = 0.4f; p.dirt = 0.3f; p.dim = 0.2f;
       }},
  };
  for (const auto& [name, set] : cases) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> fast = base, full = base;
    ScreenPassParams p;
    set(p);
    ScreenPass::Apply(fast.data(), w, h, w * 4, p);
    // Added to the same parameters, so the two passes differ in nothing else. 0.0015 of the full
    // range is about 0.4 of a level.
    p.desaturate = 0.0015f;
    ScreenPass::Apply(full.data(), w, h, w * 4, p);
    int worst = 0;
    double sum = 0;
    for (size_t k = 0; k < fast.size(); ++k) {
      const int d = std::abs(int(fast[k]) - int(full[k]));
      worst = std::max(worst, d);
      sum += d;
    }
    // The two limits work together: a single byte may be off by up to 4 levels, but the average
    // must stay under half a level, so a slight shift over the whole picture fails too.
    EXPECT_LE(worst, 4);
    EXPECT_LT(sum / double(fast.size()), 0.5);
    EXPECT_NE(fast, base) << "the pass changed the picture";
    EXPECT_EQ(fast[3], 255) << "the alpha stays";
  }
}

TEST(ScreenPassTest, TheVignetteAloneMatchesTheFullPass) {
  Picture fast(200, 150, 90), full(200, 150, 90);
  ScreenPassParams p;
  p.vignette = 0.2f;
  ScreenPass::Apply(fast.px.data(), kW, kH, kW * 4, p);
  // At 200 these two settings take away about 0.1 each, well inside the tolerance of 1 used below.
  p.bright = 0.9995f;  // still no visible change, but the full per-pixel path
  p.dim = 0.0006f;
  ScreenPass::Apply(full.px.data(), kW, kH, kW * 4, p);
  EXPECT_LT(fast.R(0, 0), 200) << "the corners darken";
  EXPECT_EQ(fast.R(kW / 2, kH / 2), 200) << "the centre stays";
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      EXPECT_NEAR(fast.R(x, y), full.R(x, y), 1) << x << "," << y;
      EXPECT_NEAR(fast.B(x, y), full.B(x, y), 1) << x << "," << y;
    }
}
