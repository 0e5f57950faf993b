#pragma once
// Damage for an object that is a world object, an item, or both: the world
// object loses health, the item condition (0.005 per point).
#include "engine/core/Component.h"

class BuildingEntity;
class Item;

class Damageable : public eng::Component {
 public:
  BuildingEntity* build = nullptr;
  Item* item = nullptr;

  void Awake() override;
  void Damage(float damage);
};
