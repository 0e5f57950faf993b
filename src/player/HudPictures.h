#pragma once
// Our own pixel pictures of the status HUD: the crouch guide, one icon per
// time speed, the hand indicator's two states, the health-panel button's three
// states and the chip marks.
#include <array>

#include "engine/sprite/Sprite.h"

namespace hud_pictures {

eng::SpritePtr CrouchGuide();
std::array<eng::SpritePtr, 7> SpeedIcons();  // in SpeedType order
std::array<eng::SpritePtr, 2> HandSwapIcons();  // entry i: hand slot i active
eng::SpritePtr WoundButtonNormal();
eng::SpritePtr WoundButtonFlash();
eng::SpritePtr WoundButtonScreen();
eng::SpritePtr ChipLeft();
eng::SpritePtr ChipRight();
std::array<eng::SpritePtr, 4> LastStandImages();  // flickering pictures of the last stand
// The alert popup's dark plate, nine-sliced: a grey rim around a near-black field.
eng::SpritePtr AlertBack();
eng::SpritePtr White();

}  // namespace hud_pictures
