#include "body/LimbDressingSprites.h"

#include <string>
#include <vector>

#include "engine/sprite/SpriteLibrary.h"
#include "engine/sprite/Texture.h"

namespace limb_sprites {
namespace {
// Rows from the top; '#' is the dressing's light colour, '+' its shade, '.'
// clear. Drawn at the limbs' scale (8 pixels a unit) and tinted per dressing.
struct Art {
  const char* path;
  float ppu;
  std::vector<const char*> rows;
};
const std::vector<Art>& Arts() {
  static const std::vector<Art> arts = {
      {kBandageWrap, 8, {"####", "++++", "####", "####", "++++", "####"}},
      {kAlginateWrap, 8, {"#+#+", "####", "+#+#", "####", "#+#+", "####"}},
      {kMusharmWrap, 8, {".##.", "#++#", "####", "#++#", "####", ".##."}},
      {kAshSprite, 8, {"+#+", "###", "+#+"}},
      // The health panel's injection mark: a dot with its bruise, at panel scale.
      {kInjectionWound, 1, {"..++..", ".+##+.", "+####+", "+####+", ".+##+.", "..++.."}},
  };
  return arts;
}

eng::SpritePtr Draw(const Art& a) {
  const std::vector<std::string> rows(a.rows.begin(), a.rows.end());
  auto tex = eng::Texture::FromRows(
      rows,
      [](char c) {
        if (c == '.') return eng::Color::clear();
        return c == '#' ? eng::Color{0.97f, 0.96f, 0.93f, 1} : eng::Color{0.78f, 0.76f, 0.72f, 1};
      },
      std::string(a.path));
  auto sprite = eng::Sprite::FromTexture(tex, a.ppu);
  sprite->name = a.path;
  return sprite;
}
}  // namespace

eng::SpritePtr Load(std::string_view path) {
  if (eng::SpriteLibrary::Exists(path)) return eng::SpriteLibrary::Load(path);
  for (const Art& a : Arts())
    if (eng::SpriteLibrary::Normalize(a.path) == eng::SpriteLibrary::Normalize(path)) {
      eng::SpritePtr s = Draw(a);
      eng::SpriteLibrary::Register(a.path, s);
      return s;
    }
  return nullptr;
}
}  // namespace limb_sprites
