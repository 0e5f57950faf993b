#pragma once
// Liquid contact of an object: reads the world liquid cell the object lies in
// each frame. The body and limbs read wasWater.
#include <cstdint>

#include "engine/core/Component.h"

class LiquidAffect : public eng::Component {
 public:
  bool wasWater = false;
  uint8_t currentLiquid = 0;  // fluid-grid kind of the cell, 0 for none

  void Update() override;
};
