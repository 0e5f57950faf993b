#pragma once
// One melee swing: filled anew for every swing by its caller. The attack
// scales damage and structuralDamage in place, so a record is never reused.
#include <string>
#include <vector>

struct AttackInfo {
  float damage = 0;  // to creatures
  float knockBack = 0;
  float distance = 0;  // reach from the upper torso
  std::string attackAnim;  // swing effect template, empty for none
  float structuralDamage = 0;  // to blocks and objects that are not creatures
  float cooldown = 0;
  float staminaUse = 0;
  bool piercing = false;
  std::vector<std::string> swingSounds;
  float volume = 0;
  bool physicalSwing = true;
  float rotateAmount = 0;
  bool doAttackAnim = true;
  bool metalMoreDamage = false;
  float attackCooldownMult = 1;
  bool unarmed = false;
};
