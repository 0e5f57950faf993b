#include "multiplayer/online/ZQRoundedRect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/gui/Gui.h"
#include "engine/sprite/Texture.h"

namespace {

// The four quarter disks of one whole-pixel radius, with a one-pixel soft edge:
// top-left, top-right, bottom-left, bottom-right.
const std::array<eng::TexturePtr, 4>& Corners(int radius) {
  static std::map<int, std::array<eng::TexturePtr, 4>> cache;
  auto& set = cache[radius];
  if (set[0]) return set;
  for (int k = 0; k < 4; ++k) {
    auto t = eng::Texture::Create(radius, radius);
    t->name = "ZQ Rounded corner " + std::to_string(radius);
    const float cx = (k % 2 == 0) ? static_cast<float>(radius) : 0.0f;
    const float cy = (k < 2) ? static_cast<float>(radius) : 0.0f;
    for (int y = 0; y < radius; ++y)
      for (int x = 0; x < radius; ++x) {
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        const float a = std::clamp(radius + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        t->SetPixel(x, y, eng::Color(1, 1, 1, a));
      }
    set[static_cast<size_t>(k)] = t;
  }
  return set;
}

void Fill(const eng::Rect& r, const eng::TexturePtr& tex, eng::Color c) {
  if (r.width > 0 && r.height > 0) eng::GUI::DrawTexture(r, tex, eng::ScaleMode::StretchToFill, true, 0, c);
}

}  // namespace

void ZQRoundedRect::Draw(const eng::Rect& r, eng::Color color, float radius) {
  const int px = std::clamp(static_cast<int>(std::lround(radius)), 0,
                            static_cast<int>(std::min(r.width, r.height) / 2));
  const eng::TexturePtr white = eng::Texture::White();
  if (px < 1) {
    Fill(r, white, color);
    return;
  }
  const float R = static_cast<float>(px);
  // Two bands reaching one pixel under the corners (whose inner row and column are opaque):
  // overlaps of one colour hide the seams that abutting quads leave.
  Fill({r.x, r.y + R - 1, r.width, r.height - 2 * R + 2}, white, color);
  Fill({r.x + R - 1, r.y, r.width - 2 * R + 2, r.height}, white, color);
  const auto& c = Corners(px);
  Fill({r.x, r.y, R, R}, c[0], color);
  Fill({r.x + r.width - R, r.y, R, R}, c[1], color);
  Fill({r.x, r.y + r.height - R, R, R}, c[2], color);
  Fill({r.x + r.width - R, r.y + r.height - R, R, R}, c[3], color);
}
