#pragma once
// The swing actions of the catalogue's tools and blades: each fills an attack
// record from its row and wears the tool (condition or battery) when it hit.
#include <string>

#include "items/AttackInfo.h"

class MeleeSwings {
 public:
  struct Row {
    const char* id;
    float damage, knockBack, distance, structuralDamage, cooldown, staminaUse, rotateAmount, attackCooldownMult;
    float costPerHit;  // condition share, or battery drain for the powered rows
    bool powered;
  };
  // Binds every swing row's use action (before the catalogue is built).
  static void RegisterAll();
  static const Row* Find(const std::string& id);
  static AttackInfo Record(const Row& row);
};
