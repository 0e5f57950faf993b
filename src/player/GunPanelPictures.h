#pragma once
// Pixel art of the gun panel: the slide closed and pulled back, the safety on
// and off, the chamber's round, casing and empty state, the magazine button
// and the crosshair.
#include "engine/sprite/Sprite.h"

namespace gun_panel_pictures {

eng::SpritePtr SlideClosed();
eng::SpritePtr SlideBack();
eng::SpritePtr SafetyOn();
eng::SpritePtr SafetyOff();
// Indexed by GunScript::RoundInChamber: a live round, a spent casing, nothing.
eng::SpritePtr Chamber(int state);
eng::SpritePtr Magazine();
eng::SpritePtr Crosshair();

}  // namespace gun_panel_pictures
