#include "multiplayer/online/ZQRoundedRect.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/gui/Gui.h"
#include "engine/sprite/Texture.h"

namespace {

// One picture per whole-pixel radius: corners with a one-pixel soft edge.
const eng::TexturePtr& Corners(int radius) {
  static std::map<int, eng::TexturePtr> cache;
  eng::TexturePtr& t = cache[radius];
  if (t) return t;
  const int size = 2 * radius + 2;
  t = eng::Texture::Create(size, size, eng::Color::white());
  t->name = "ZQ Rounded " + std::to_string(radius);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance from the inner rectangle whose corners are the arcs' centres.
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float lo = static_cast<float>(radius), hi = static_cast<float>(size - radius);
      const float dx = fx - std::clamp(fx, lo, hi), dy = fy - std::clamp(fy, lo, hi);
      const float a = std::clamp(radius + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      t->SetPixel(x, y, eng::Color(1, 1, 1, a));
    }
  return t;
}

}  // namespace

void ZQRoundedRect::Draw(const eng::Rect& r, eng::Color color, float radius) {
  const int px = std::clamp(static_cast<int>(std::lround(radius)), 0,
                            static_cast<int>(std::min(r.width, r.height) / 2));
  static eng::GUIStyle style;
  style.normal.background = Corners(px);
  style.border = {px + 1, px + 1, px + 1, px + 1};
  const eng::Color prev = eng::GUI::color();
  eng::GUI::SetColor(color);
  eng::GUI::Box(r, eng::GUIContent::none(), style);
  eng::GUI::SetColor(prev);
}
