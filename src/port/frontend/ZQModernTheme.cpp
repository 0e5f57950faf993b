/*
 * Finds a menu icon by name and keeps the accent colour. MenuIcon tries its cache, then a texture
 * resource, and turns to DrawnIcon when that yields nothing; DrawnIcon paints white pixels on a
 * fresh plate. Cache and accent are both put back by one reset callback, registered when the cache
 * is first used.
 */
#include "port/frontend/ZQModernTheme.h"

#include <cmath>
#include <unordered_map>

#include "engine/core/Statics.h"
#include "engine/sprite/SpriteLibrary.h"

eng::Color ZQModernTheme::Accent{0.46f, 0.31f, 0.58f, 1.0f};

namespace {

std::unordered_map<std::string, eng::TexturePtr>& Icons() {
  static std::unordered_map<std::string, eng::TexturePtr> m;
  static const bool reset = [] {
    eng::Statics::RegisterReset("ZQModernTheme", [] {
      m.clear();
      ZQModernTheme::Accent = {0.46f, 0.31f, 0.58f, 1.0f};
    });
    return true;
  }();
  (void)reset;
  return m;
}

// 32 by 32 icons on a round dark plate with a light rim; the symbol in white.
constexpr int kSize = 32;

eng::TexturePtr Plate() {
  auto t = eng::Texture::Create(kSize, kSize);
  const float c = (kSize - 1) * 0.5f;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // The centre is 15.5, so pixel (0, 15) lies about 15.51 away and stays unpainted, while (1,
      // 15) at 14.51 falls in the rim.
      const float d = std::hypot(x - c, y - c);
      if (d > 15.5f) continue;
      t->SetPixel(x, y, d > 14.0f ? eng::Color(0.86f, 0.82f, 0.95f, 1) : eng::Color(0.10f, 0.07f, 0.16f, 0.92f));
    }
  t->filterMode = eng::FilterMode::Point;
  return t;
}

void Dot(eng::Texture& t, int x, int y) {
  if (x >= 0 && y >= 0 && x < t.width() && y < t.height()) t.SetPixel(x, y, eng::Color::white());
}

}  // namespace

eng::TexturePtr ZQModernTheme::DrawnIcon(const std::string& name) {
  const eng::Color white = eng::Color::white();
  if (name == "control_backBtn") {  // resume: a play triangle
    auto t = Plate();
    for (int y = 9; y <= 22; ++y) {
      // Grows from 0 at row 9 to 6 at rows 15 and 16, then shrinks to 0 at row 22, so rows are 1
      // to 13 pixels long.
      const int half = y <= 15 ? y - 9 : 22 - y;
      for (int x = 11; x <= 11 + half * 2 && x <= 23; ++x) t->SetPixel(x, y, white);
    }
    t->name = "ZQ Icon " + name;
    return t;
  }
  if (name == "control_settingsBtn") {  // a cog: a ring with eight teeth around a hole
    auto t = Plate();
    const float c = (kSize - 1) * 0.5f;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float d = std::hypot(x - c, y - c);
        const float a = std::atan2(y - c, x - c);
        // The cosine peaks eight times per turn, once per tooth; it stays above 0.35 for about 17
        // of each 45 degrees.
        const bool tooth = std::cos(a * 8) > 0.35f;
        if ((d >= 4.0f && d <= 8.5f) || (tooth && d > 8.5f && d <= 11.5f)) t->SetPixel(x, y, white);
      }
    t->name = "ZQ Icon " + name;
    return t;
  }
  if (name == "control_menuBtn") {  // main menu: three bars
    auto t = Plate();
    for (int bar = 0; bar < 3; ++bar)
      for (int y = 10 + bar * 5; y < 12 + bar * 5; ++y)
        for (int x = 9; x <= 22; ++x) Dot(*t, x, y);
    t->name = "ZQ Icon " + name;
    return t;
  }
  return nullptr;
}

eng::TexturePtr ZQModernTheme::MenuIcon(const std::string& name) {
  auto& icons = Icons();
  auto it = icons.find(name);
  // A cached null counts as a miss, so a name that failed is loaded again.
  if (it != icons.end() && it->second) return it->second;
  const std::string path = std::string(kIconPath) + name;
  eng::TexturePtr tex = eng::SpriteLibrary::LoadTexture(path);
  if (!tex) tex = DrawnIcon(name);
  icons[name] = tex;
  return tex;
}
