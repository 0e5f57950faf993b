#pragma once
// The pictures of the entry controls and the entry pause view, drawn here in
// code: light symbols on dark discs, plates and frames. Made once per name
// and cached for the engine's life.
#include <string>

#include "engine/sprite/Sprite.h"

namespace ZQEntryArt {
// The picture of an art name ("hand", "jump", "pause_window", …); none for an unknown name.
eng::SpritePtr Get(const std::string& name);
// A white disc of radius 63.5 px on a 128 × 128 texture with a one-pixel soft edge.
eng::SpritePtr Circle();
}  // namespace ZQEntryArt
