/*
 * Builds the inventory's pictures in two ways: the plates come from character rows coloured by
 * Ink, with the hand mark stamped onto a copy of the plain plate, and the disc is computed pixel
 * by pixel from its distance to the centre.
 */
#include "player/InventoryPictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/sprite/Texture.h"

namespace inventory_pictures {
namespace {

using Rows = std::vector<std::string>;

// '+' rim, 'o' field, 'h' the faint hand mark.
eng::Color Ink(char c) {
  switch (c) {
    case '+': return {0.62f, 0.64f, 0.68f, 1};
    case 'o': return {0.1f, 0.1f, 0.12f, 1};
    case 'h': return {0.3f, 0.31f, 0.34f, 1};
    default: return eng::Color::clear();
  }
}

const Rows kPlate = {".++++++++++++++.", "++++++++++++++++", "++oooooooooooo++", "++oooooooooooo++",
                     "++oooooooooooo++", "++oooooooooooo++", "++oooooooooooo++", "++oooooooooooo++",
                     "++oooooooooooo++", "++oooooooooooo++", "++oooooooooooo++", "++oooooooooooo++",
                     "++oooooooooooo++", "++oooooooooooo++", "++++++++++++++++", ".++++++++++++++."};

// An open hand, thumb to the left, on the plate's field.
const Rows kHand = {"....h.h.h.", "....h.h.h.h", "....h.h.h.h", "h...hhhhh.h", ".h..hhhhhhh",
                    "..h.hhhhhhh", "...hhhhhhh.", "....hhhhhh.", ".....hhhh.."};

eng::SpritePtr Sprite(const Rows& rows, const char* name, bool sliced) {
  auto tex = eng::Texture::FromRows(rows, Ink, name);
  // The 4-pixel border covers the 2-pixel rim and the rounded corners. A hand plate goes without
  // one, since its mark reaches into that border and slicing would distort it.
  const float b = sliced ? 4.0f : 0.0f;
  auto s = eng::Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, {0.5f, 0.5f}, 16,
                               eng::SpriteBorder{b, b, b, b});
  s->name = name;
  return s;
}

}  // namespace

eng::SpritePtr Plate() { return Sprite(kPlate, "inventory cell", true); }

eng::SpritePtr HandPlate(bool left) {
  // A copy, because kPlate is shared by every plate.
  Rows rows = kPlate;
  for (size_t r = 0; r < kHand.size(); ++r)
    for (size_t c = 0; c < kHand[r].size(); ++c) {
      if (kHand[r][c] != 'h') continue;
      // The right hand mirrors the left. Column 0 lands on x 3 or 12 and column 10 on 13 or 2, all
      // within the field's columns 2 to 13; a mark wider than this would run into the rim.
      const size_t x = left ? 3 + c : 12 - c;
      rows[4 + r][x] = 'h';
    }
  return Sprite(rows, left ? "inventory cell left hand" : "inventory cell right hand", false);
}

eng::SpritePtr Disc() {
  constexpr int n = 48;
  auto tex = eng::Texture::Create(n, n);
  tex->name = "inventory disc";
  tex->filterMode = eng::FilterMode::Point;
  const float r = n / 2.0f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Measured from the pixel's middle: pixel (0, 23) is about 23.5 from the centre, inside the
      // radius of 24 and beyond 22, so it belongs to the ring. Pixel (0, 0) is about 33 away and
      // is skipped.
      const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
      if (d > r) continue;
      // A lighter ring at the rim, the field inside.
      const float v = d > r - 2 ? 1.0f : 0.8f;
      tex->SetPixel(x, y, {v, v, v, 1});
    }
  auto s = eng::Sprite::Create(tex, {0, 0, float(n), float(n)}, {0.5f, 0.5f}, 16);
  s->name = tex->name;
  return s;
}

}  // namespace inventory_pictures
