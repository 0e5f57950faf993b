#pragma once
// Our own pixel pictures of the story: the opening story's three pictures and
// the endings' cutscene pictures and overlays (96 x 54, point-filtered; the
// overlays are transparent outside the figure).
#include <vector>

#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"

namespace story_pictures {

constexpr int kWidth = 96, kHeight = 54;

// The opening story's pictures, one per section.
std::vector<eng::SpritePtr> Intro();
// The cutscene pictures by index: 0-2 the surface-breach figure of character
// 0-2, 3-5 the escaping figure, 6 the surface breach, 7 the biopod, 8 the
// escape, 9 the mercenaries' truck, 11 the mercenary end, 12 the escape end;
// index 10 and indices out of range give none.
eng::SpritePtr Cutscene(int index);
eng::TexturePtr CutsceneTexture(int index);

}  // namespace story_pictures
