#pragma once
// Masks clip their descendants (drawing and raycasts) to their rectangle.
// A Mask may hide its own graphic; a RectMask2D has none.
#include "engine/core/Component.h"

namespace eng::ui {

class Mask : public Component {
 public:
  bool showMaskGraphic = true;
};

class RectMask2D : public Component {};

// True when `c` is an enabled mask of either kind.
bool IsClipping(const Component* c);

}  // namespace eng::ui
