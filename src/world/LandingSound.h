#pragma once
// The sound of an object landing: a random footstep clip of the block half a
// unit behind the first contact point, at the object's position.
#include "engine/core/Math.h"

namespace eng { struct Collision2D; }

// Plays nothing when there is no layer, no contact, or no clip of that material.
void PlayLandingSound(const eng::Collision2D& c, eng::Vector2 at);
