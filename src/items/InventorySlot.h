#pragma once
// One inventory slot of the body: a scene object on a limb whose single child
// is the held item.
#include <vector>

#include "engine/core/Component.h"

class Body;
class Limb;

class InventorySlot : public eng::Component {
 public:
  Body* body = nullptr;
  Limb* limb = nullptr;
  int slot = 0;
  bool dropWhenUnconscious = false;
  int spriteSortOrder = 0;
  std::vector<Limb*> useLimbs;
  bool isHand = false;
  bool isMainHand = false;

  bool canPickUp() const;
  float armPowerMult() const;

  void Start() override;
  void Update() override;
};
