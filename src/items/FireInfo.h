#pragma once
// One bullet: the record every gun, turret and guard hands to TurretScript::Shoot.
#include "engine/core/Math.h"

namespace eng { class Transform; }

struct FireInfo {
  eng::Vector2 pos{};                  // ray origin, tracer start, tinnitus centre
  eng::Vector2 dir{};                  // direction; its length scales impulse, knockback and the tracer
  eng::Transform* ignoreTrans = nullptr;  // the shooter: its hits are skipped
  bool ignoreBody = false;             // bodies and limbs take no damage (the player's own shots)
  bool doTinnitus = true;
  float structureDamage = 150;
  float animalDamage = 250;
  bool forceHead = false;
  float playerDamageMultiplier = 1;
};
