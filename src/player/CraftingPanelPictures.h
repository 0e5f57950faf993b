#pragma once
// The crafting panel's own pixel pictures, made once in code: plain white,
// the row background, the category tab (normal and selected), the buttons'
// symbols, and the rich-text marks of the ingredient lines (23 found,
// 24 missing, 25 new recipe).
#include <memory>
#include <vector>

#include "engine/sprite/Sprite.h"

namespace crafting_pictures {
eng::SpritePtr White();
eng::SpritePtr RowBack();
eng::SpritePtr Tab(bool selected);
eng::SpritePtr UpArrow();
eng::SpritePtr Cross();
eng::SpritePtr Pin();
eng::SpritePtr Star();
eng::SpritePtr Tick();
eng::SpritePtr Hammer();  // the HUD craft button
// Index 23 the found mark, 24 the missing mark, 25 the new-recipe mark.
std::shared_ptr<const std::vector<eng::SpritePtr>> RichTextSprites();
}  // namespace crafting_pictures
