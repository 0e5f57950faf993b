#pragma once
// Our own pixel pictures of the menu: each character's portrait for the
// character select and the icons of the three endings.
#include "engine/sprite/Texture.h"

namespace menu_pictures {

// Character 0 Experiment, 1 Zazav, 2 Dune, in the body's own colours.
const eng::TexturePtr& Portrait(int character);
// Ending 0 the bio pod, 1 the escape, 2 the mercenaries.
const eng::TexturePtr& EndingIcon(int ending);

}  // namespace menu_pictures
