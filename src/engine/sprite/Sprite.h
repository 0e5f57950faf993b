#pragma once
// A sprite: a rectangle of a texture with a pivot, a pixels-per-unit scale
// and a nine-slice border. Sprites are shared values; renderers point at them.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/sprite/Texture.h"

namespace eng {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

// Border widths in texture pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite {
 public:
  // `rect` in texture pixels with y from the top row; `pivot` normalised
  // from the rect's bottom-left ((0.5, 0.5) is the centre).
  static SpritePtr Create(TexturePtr texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100, SpriteBorder border = {});
  // The whole texture, centred.
  static SpritePtr FromTexture(TexturePtr texture, float pixelsPerUnit = 100);
  // A procedural sprite: a `w` x `h` texture filled with `fill`.
  static SpritePtr Solid(int w, int h, Color fill, float pixelsPerUnit = 100);

  std::string name;
  TexturePtr texture;
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  SpriteBorder border;

  // Size in world units.
  Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // Local-space bounds (x, y = bottom-left) relative to the pivot.
  Rect localBounds() const;
};

}  // namespace eng
