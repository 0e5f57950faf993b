#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/LightMap.h"
#include "engine/render/PixelRows.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class LightMapTest : public test::EngineTest {};

}  // namespace

TEST_F(LightMapTest, PixelsOutOfEveryLightsReachTurnBlackAndTheRestAreMultipliedByTheSpreadLight) {
  // Two lamps in the dark over an odd-sized view (ten pixels a unit): texel rows that no lamp reaches, rows
  // with lit and dark stretches, and a lamp bright enough to saturate its middle. Apply must give what the
  // light's texels spread and multiplied give, pixel for pixel, the alpha untouched. At the grid's scales
  // for a small view (4), an odd one (7) and 1280 x 720's (8); the larger views see the same world.
  struct Case {
    int w, h, scale;
  };
  for (const Case& cs : {Case{203, 117, 4}, Case{812, 638, 7}, Case{1283, 723, 8}}) {
    SCOPED_TRACE(cs.w);
    const int w = cs.w, h = cs.h;
    auto lamp = [](Vector3 at, float radius, float intensity) {
      auto* l = GameObject::Create("lamp")->AddComponent<Light2D>();
      l->transform().SetPosition(at);
      l->pointLightOuterRadius = radius;
      l->intensity = intensity;
      return l;
    };
    const Light2D* a = lamp({4, 3, 0}, 2.5f, 1);
    const Light2D* b = lamp({15, 8, 0}, 3, 3);
    Affine2D toView;
    toView.a = 10.0f * float(w) / 203;
    toView.d = toView.a;
    LightMap map;
    map.Begin(w, h, Color{0, 0, 0, 1});
    ASSERT_EQ(map.scale(), cs.scale);
    map.AddPoint(*a, toView, 1);
    map.AddPoint(*b, toView, 1);

    std::vector<uint8_t> frame(size_t(w) * h * 4);
    uint32_t s = 3;
    for (auto& v : frame) {
      s = s * 1664525u + 1013904223u;
      v = uint8_t(s >> 24);
    }
    // The reference: the texels in fixed point as the layer keeps them, spread a row at a time, multiplied.
    std::vector<uint16_t> fixed(size_t(map.width()) * map.height() * 4);
    int darkTexels = 0;
    for (int j = 0; j < map.height(); ++j)
      for (int i = 0; i < map.width(); ++i) {
        const Color c = map.LightAtTexel(i, j);
        uint16_t* t = &fixed[(size_t(j) * map.width() + i) * 4];
        const float rgb[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) t[k] = uint16_t(std::min(std::max(rgb[k], 0.0f), 1.0f) * 256 + 0.5f);
        t[3] = 256;
        darkTexels += (t[0] | t[1] | t[2]) == 0;
      }
    ASSERT_GT(darkTexels, map.width() * map.height() / 2);
    ASSERT_LT(darkTexels, map.width() * map.height());
    std::vector<uint8_t> want = frame;
    CoarseRows rows;
    rows.Begin(fixed.data(), map.width(), map.height(), map.scale(), w);
    for (int y = 0; y < h; ++y) MultiplyRow(&want[size_t(y) * w * 4], rows.Row(y), nullptr, w * 4);

    std::vector<uint8_t> got = frame;
    map.Apply(got.data(), w, h, w * 4);
    EXPECT_EQ(got, want);
    int black = 0, saturated = 0;
    for (size_t p = 0; p < got.size(); p += 4) {
      black += (got[p] | got[p + 1] | got[p + 2]) == 0;
      saturated += got[p] == frame[p] && got[p + 1] == frame[p + 1] && frame[p] > 200;
      ASSERT_EQ(got[p + 3], frame[p + 3]);
    }
    EXPECT_GT(black, w * h / 2);
    EXPECT_GT(saturated, 0);
  }
}
