#pragma once
// What an explosion does: its damage to limbs, world objects and items, its
// place, reach, push and sound. A new record holds the ordinary blast.
#include <string>

#include "core/RangeF.h"
#include "engine/core/Math.h"

struct ExplosionParams {
  RangeF muscleDamage{0, 60};
  RangeF skinDamage{0, 75};
  float skinDamageChance = 0.2f;
  float boneBreakChance = 0.06f;
  float dislocationChance = 0.135f;
  float disfigureChance = 0.34f;
  float bleedChance = 0.15f;
  RangeF bleedAmount{4, 30};
  float structuralDamage = 500;
  eng::Vector2 position{};
  float range = 12;
  float velocity = 60;
  float shrapnelChance = 0.4f;
  float dismemberChance = 0;
  std::string sound = "explosion";
};
