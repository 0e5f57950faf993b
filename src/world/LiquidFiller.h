#pragma once
// Floods its object's rectangle (position the centre, scale the size in world
// units) with one liquid when placed, then removes its object: authored
// templates ship pre-filled pools with it.
#include <cstdint>

#include "engine/core/Component.h"

class LiquidFiller : public eng::Component {
 public:
  uint8_t liquidId = 0;
  void Start() override;
  // Fills the cells of the rectangle; those outside the grid land on its border.
  void Fill();
};
