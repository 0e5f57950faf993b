#pragma once
// What the crystal effects share: the crystal's place and size, the body on a
// touching object, the player and the player controller's shake and flash.
#include <string>

#include "creatures/CrystalBehaviour.h"
#include "engine/core/Math.h"

class Body;
namespace eng {
class GameObject;
}

namespace crystalkit {

eng::Vector2 Pos(const CrystalBehaviour& c);
// The body of the touching object (the body's own object or one of its limbs), or null.
Body* BodyOf(eng::GameObject* other);
// The player's body, or null.
Body* Player();
void Shake(float amount);
void FlashBrief();
// The crystal sprite's current colour (white without a sprite).
eng::Color SpriteColor(const CrystalBehaviour& c);
// A sound at the crystal: positional with a random pitch unless flat.
void PlayAt(const CrystalBehaviour& c, const std::string& clip, bool flat = false);
// The laugh of the crystals and the watcher: flat, no reverb, outside the mixer.
void Laugh(eng::Vector2 at);

}  // namespace crystalkit
