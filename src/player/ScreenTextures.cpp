#include "player/ScreenTextures.h"

#include <algorithm>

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
