#pragma once
// The inline icons of rich texts (<sprite index=N>): our own 8 x 8 pixel art,
// white so that tint=1 takes the text's colour. Indices 0..26; the gaps are
// clear.
#include <memory>
#include <vector>

#include "engine/sprite/Sprite.h"

namespace rich_text_icons {
std::shared_ptr<const std::vector<eng::SpritePtr>> Sheet();
}
