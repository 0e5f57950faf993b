// The layer's fog as drawn: even at full strength it is a soft veil the world
// shows through, thicker in patches, not a flat sheet.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/RenderDraw.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderTexture.h"
#include "world/LayerOverlay.h"

namespace {

class LayerOverlayTest : public test::RenderFixture {};

TEST_F(LayerOverlayTest, AFullFogLeavesTheWorldVisibleInSoftPatches) {
  constexpr int W = 160, H = 90, kStripe = 8;
  auto rt = eng::RenderTexture::Create(W, H);
  for (float t : {0.0f, 37.5f}) {
    SCOPED_TRACE(t);
    eng::Draw::SetTarget(rt.get());
    // Black and white stripes stand in for the world.
    for (int x = 0; x < W; x += kStripe)
      eng::Draw::FillRect({float(x), 0, float(kStripe), float(H)},
                          (x / kStripe) % 2 ? eng::Color::white() : eng::Color::black());
    LayerOverlay::DrawFog({float(W), float(H)}, eng::Color{0.8f, 0.8f, 0.8f, 1}, t);
    eng::Draw::SetTarget(nullptr);
    auto img = rt->ReadBack();
    ASSERT_TRUE(img);
    int darkMin = 255, darkMax = 0, contrastMin = 255;
    for (int y = 0; y < H; y += 3)
      for (int x = kStripe / 2; x + kStripe < W; x += 2 * kStripe) {
        const int dark = static_cast<int>(img->PixelRGBA(x, y) >> 24);
        const int light = static_cast<int>(img->PixelRGBA(x + kStripe, y) >> 24);
        darkMin = std::min(darkMin, dark);
        darkMax = std::max(darkMax, dark);
        contrastMin = std::min(contrastMin, light - dark);
      }
    EXPECT_GT(darkMin, 25);                 // the fog is there everywhere
    EXPECT_GT(darkMax - darkMin, 15);       // in thicker and thinner patches
    EXPECT_GT(contrastMin, 255 * 3 / 10);   // and the world shows through it
  }
}

}  // namespace
