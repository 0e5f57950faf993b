/*
 * Builds shared sprites; FromTexture and Solid both end in Create, which sets the fields.
 */
#include "engine/sprite/Sprite.h"

namespace eng {

SpritePtr Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                         SpriteBorder border) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  // Zero, negative and NaN scales become 100, so size() starts with a positive divisor.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->border = border;
  return s;
}

SpritePtr Sprite::FromTexture(TexturePtr texture, float pixelsPerUnit) {
  if (!texture) return nullptr;
  Rect r{0, 0, float(texture->width()), float(texture->height())};
  auto s = Create(texture, r, {0.5f, 0.5f}, pixelsPerUnit);
  s->name = texture->name;
  return s;
}

SpritePtr Sprite::Solid(int w, int h, Color fill, float pixelsPerUnit) {
  auto s = FromTexture(Texture::Create(w, h, fill), pixelsPerUnit);
  s->name = "solid";
  return s;
}

Rect Sprite::localBounds() const {
  Vector2 sz = size();
  // A 200 x 100 pixel sprite at 100 per unit with a centred pivot gives {-1, -0.5, 2, 1}.
  return {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
}

}  // namespace eng
