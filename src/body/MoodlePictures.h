#pragma once
// Our own pixel pictures of the status icons: one 12 × 12 glyph per condition,
// light on the level's coloured background.
#include <string>
#include <vector>

#include "engine/sprite/Sprite.h"

namespace moodle_pictures {

// The picture of an icon name; a name without a picture of its own gets the plain cross.
eng::SpritePtr Icon(const std::string& name);
// The warning flash of critical icons: a bright rim around the icon.
eng::SpritePtr Flash();
// Every icon name that has its own picture.
std::vector<std::string> Names();

}  // namespace moodle_pictures
