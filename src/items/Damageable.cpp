/*
 * Awake looks up both targets; Damage then reaches whichever exists, 100 points costing an item
 * 0.5 condition.
 */
#include "items/Damageable.h"

#include "engine/core/GameObject.h"
#include "items/Item.h"
#include "world/BuildingEntity.h"

void Damageable::Awake() {
  build = GetComponent<BuildingEntity>();
  item = GetComponent<Item>();
}

void Damageable::Damage(float damage) {
  if (build) build->SetHealth(build->health() - damage);
  if (item) item->condition -= damage * 0.005f;
}
