#pragma once
// Our own pixel pictures of the end screen after a death: the body lying on
// the cave floor, in a pool of its blood, or sunk under water.
#include "engine/sprite/Texture.h"

namespace end_pictures {

// One picture per death (DeathScreen::EndPicture: Ordinary, BledOut, InWater),
// point-filtered, 96 x 54 pixels.
eng::TexturePtr Death(int picture);

}  // namespace end_pictures
