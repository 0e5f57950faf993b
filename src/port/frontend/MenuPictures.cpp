#include "port/frontend/MenuPictures.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "body/BodyTemplate.h"

namespace menu_pictures {
namespace {

// Head and shoulders facing right: b body, s shade, o outline, e eye, w eye light,
// f fur tufts (the furred characters' ears), g gills (Dune).
const std::vector<std::string> kPortrait = {
    "................",
    "....f......f....",
    "...fof....fof...",
    "...oboooooobo...",
    "..obbbbbbbbbbo..",
    "..obbbbbbbbbbo..",
    "..obbbbewbbbewo.",
    "..obbbbeebbbeeo.",
    "..obbbbbbbbbbbo.",
    "..osbbbbbbbbbbo.",
    "..ogsbbbbbbbbo..",
    "...ogssbbbbbo...",
    "....ooosssoo....",
    "..oobbbbbbbbboo.",
    ".obbbbbbbbbbbbbo",
    ".osssssssssssssso",
};

eng::TexturePtr MakePortrait(int c) {
  const auto& traits = BodyTemplate::Get().characters[static_cast<size_t>(std::clamp(c, 0, 2))];
  const bool fur = traits.hasFur, gills = traits.hasGills;
  return eng::Texture::FromRows(
      kPortrait,
      [&](char ch) -> eng::Color {
        switch (ch) {
          case 'b': return traits.body;
          case 's': return traits.shade;
          case 'o': return traits.outline;
          case 'e': return {0.08f, 0.07f, 0.07f, 1};
          case 'w': return {0.95f, 0.95f, 0.9f, 1};
          case 'f': return fur ? traits.shade : eng::Color{0, 0, 0, 0};
          case 'g': return gills ? eng::Color{0.75f, 0.3f, 0.35f, 1} : traits.shade;
          default: return {0, 0, 0, 0};
        }
      },
      "portrait " + std::to_string(c));
}

const std::array<std::vector<std::string>, 3> kEndings = {{
    // The bio pod: a blue heart in its glass.
    {"..oooooooo..", ".o........o.", "o..hh..hh..o", "o.hHHhhHHh.o", "o.hHHHHHHh.o", "o.hHHHHHHh.o",
     "o..hHHHHh..o", "o...hHHh...o", "o....hh....o", ".o........o.", "..oooooooo..", "...oooooo..."},
    // The escape: the surface's light above a rising path.
    {".....yy.....", "...yyyyyy...", "..yyYYYYyy..", "..yYYYYYYy..", "..yyYYYYyy..", "...yyyyyy...",
     ".....pp.....", "....pppp....", "...pp..pp...", "..pp....pp..", ".pp......pp.", "pp........pp"},
    // The mercenaries: a red scarf knotted and hanging.
    {"............", "..rrrrrrrr..", ".rRRRRRRRRr.", ".rRrrrrrrRr.", "..rr....rr..", "...rrrrrr...",
     "....rRRr....", "....rRRr....", "....rRRr....", "....rRRr....", "....r..r....", "....r..r...."},
}};

eng::Color EndingInk(char ch) {
  switch (ch) {
    case 'o': return {0.55f, 0.75f, 0.85f, 1};
    case 'h': return {0.1f, 0.35f, 0.85f, 1};
    case 'H': return {0.35f, 0.65f, 1, 1};
    case 'y': return {0.95f, 0.75f, 0.25f, 1};
    case 'Y': return {1, 0.95f, 0.7f, 1};
    case 'p': return {0.7f, 0.62f, 0.5f, 1};
    case 'r': return {0.6f, 0.08f, 0.08f, 1};
    case 'R': return {0.85f, 0.2f, 0.15f, 1};
    default: return {0, 0, 0, 0};
  }
}

}  // namespace

const eng::TexturePtr& Portrait(int character) {
  // Kept for the process: textures must outlive static destruction.
  static auto* cache = new std::array<eng::TexturePtr, 3>();
  const size_t i = static_cast<size_t>(std::clamp(character, 0, 2));
  if (!(*cache)[i]) (*cache)[i] = MakePortrait(static_cast<int>(i));
  return (*cache)[i];
}

const eng::TexturePtr& EndingIcon(int ending) {
  static auto* cache = new std::array<eng::TexturePtr, 3>();
  const size_t i = static_cast<size_t>(std::clamp(ending, 0, 2));
  if (!(*cache)[i]) (*cache)[i] = eng::Texture::FromRows(kEndings[i], EndingInk, "ending icon " + std::to_string(i));
  return (*cache)[i];
}

}  // namespace menu_pictures
