#pragma once
// Pictures of the limb, device and lock minigames: our own pixel art, drawn
// from shapes into small point-filtered textures.
#include "engine/sprite/Sprite.h"

namespace minigame_pictures {
eng::SpritePtr LimbSide();       // a limb seen from the side, for the saw
eng::SpritePtr CutBlood();       // the cut's blood, filled downwards
eng::SpritePtr Prosthesis();     // a prosthesis plate
eng::SpritePtr ProsthesisBreak();
eng::SpritePtr RepairPatch();
eng::SpritePtr RepairHole();
eng::SpritePtr Forearm();        // the arm under the blade of the self-harm event
eng::SpritePtr CutLine();
eng::SpritePtr Flash();
eng::SpritePtr Eye();
eng::SpritePtr EyeGone();
eng::SpritePtr Pupil();
eng::SpritePtr Torso();          // the chest with the pads' marked spots
eng::SpritePtr Pad();
eng::SpritePtr Button(bool red);
eng::SpritePtr Monitor();
eng::SpritePtr Dial();
eng::SpritePtr Gauge();
eng::SpritePtr Keypad();
eng::SpritePtr Key();
eng::SpritePtr Display();
eng::SpritePtr Lock();
eng::SpritePtr CrankBase();
eng::SpritePtr CrankArm();
eng::SpritePtr CrankHandle();
}  // namespace minigame_pictures
