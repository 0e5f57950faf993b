#include "player/EndPictures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace end_pictures {
namespace {

constexpr int kW = 96, kH = 54;
constexpr int kFloor = 40;  // first row of the cave floor

eng::Color Mix(eng::Color a, eng::Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The lying body, head at the left: rows of '#' (skin) and '+' (shade).
const char* const kBody[] = {
    "..##........................",
    ".####.......................",
    ".####++++++++++++++.........",
    "..##################+++++...",
    "....########################",
    "....+++++++++++++++#########",
    "...............++++..++++++.",
};

eng::TexturePtr Make(int picture) {
  auto tex = eng::Texture::Create(kW, kH);
  tex->filterMode = eng::FilterMode::Point;
  eng::RandomGenerator rng(9127u + uint32_t(picture));  // the same picture every time
  const eng::Color wall{0.16f, 0.03f, 0.05f, 1}, wallDark{0.05f, 0.01f, 0.02f, 1};
  const eng::Color rock{0.22f, 0.12f, 0.12f, 1}, rockDark{0.12f, 0.06f, 0.07f, 1};
  // Cave wall, darker toward the edges and the top.
  for (int y = 0; y < kFloor; ++y)
    for (int x = 0; x < kW; ++x) {
      const float dx = std::fabs(float(x) - kW / 2.0f) / (kW / 2.0f);
      const float v = 0.55f * dx + 0.45f * (1 - float(y) / kFloor) + rng.Range(-0.06f, 0.06f);
      tex->SetPixel(x, y, Mix(wall, wallDark, v));
    }
  // Floor of blocks, four pixels a side, each a shade of its own.
  for (int by = kFloor; by < kH; by += 4)
    for (int bx = 0; bx < kW; bx += 4) {
      const eng::Color c = Mix(rock, rockDark, rng.Range(0.0f, 1.0f));
      for (int y = by; y < std::min(kH, by + 4); ++y)
        for (int x = bx; x < std::min(kW, bx + 4); ++x)
          tex->SetPixel(x, y, (x == bx || y == by) ? Mix(c, rockDark, 0.6f) : c);
    }
  const int bodyW = 28, bodyH = 7, bx0 = (kW - bodyW) / 2;
  int by0 = kFloor - bodyH;
  if (picture == 2) by0 = kFloor + 4;  // sunk to the bottom of the water
  if (picture == 1) {
    // The pool spreads along the floor under and around the body.
    for (int x = bx0 - 14; x < bx0 + bodyW + 14; ++x) {
      const int d = std::abs(x - (bx0 + bodyW / 2));
      const int depth = d < 18 ? 3 : (d < 24 ? 2 : 1);
      for (int y = kFloor; y < kFloor + depth; ++y)
        tex->SetPixel(x, y, Mix(eng::Color{0.55f, 0.02f, 0.03f, 1}, eng::Color{0.3f, 0, 0.02f, 1}, float(y - kFloor) / 3));
    }
  }
  for (int r = 0; r < bodyH; ++r)
    for (int c = 0; c < bodyW; ++c) {
      const char k = kBody[r][c];
      if (k == '.') continue;
      eng::Color skin = k == '#' ? eng::Color{0.78f, 0.76f, 0.72f, 1} : eng::Color{0.52f, 0.5f, 0.48f, 1};
      if (picture == 1) skin = Mix(skin, eng::Color{0.6f, 0.55f, 0.55f, 1}, 0.35f);  // pale from the loss
      tex->SetPixel(bx0 + c, by0 + r, skin);
    }
  if (picture == 2) {
    // Water over everything below its surface, with a lighter surface line and bubbles.
    const int surface = 14;
    for (int y = surface; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const eng::Color under = tex->GetPixel(x, y);
        const eng::Color water{0.05f, 0.2f, 0.42f, 1};
        tex->SetPixel(x, y, y == surface ? eng::Color{0.35f, 0.6f, 0.8f, 1} : Mix(under, water, 0.62f + 0.2f * float(y - surface) / kH));
      }
    for (int i = 0; i < 7; ++i) {
      const int x = bx0 + 2 + int(rng.Range(0.0f, 6.0f)), y = by0 - 4 - i * 4;
      if (y > surface) tex->SetPixel(x + (i % 2), y, eng::Color{0.55f, 0.75f, 0.9f, 1});
    }
  }
  tex->name = picture == 1 ? "end bled out" : picture == 2 ? "end in water" : "end ordinary";
  return tex;
}

}  // namespace

eng::TexturePtr Death(int picture) { return Make(std::clamp(picture, 0, 2)); }

}  // namespace end_pictures
