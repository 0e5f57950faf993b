#pragma once
// Our own pixel pictures of the inventory ring: the cell plate (nine-sliced),
// the plate of a hand slot with its hand mark, and the centre disc.
#include "engine/sprite/Sprite.h"

namespace inventory_pictures {

eng::SpritePtr Plate();
// A hand slot's plate while empty: the hand mark, the thumb on the `left` or right.
eng::SpritePtr HandPlate(bool left);
// A white disc with a soft rim, tinted by its image's colour.
eng::SpritePtr Disc();

}  // namespace inventory_pictures
