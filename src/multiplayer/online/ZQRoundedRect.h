#pragma once
// Rounded rectangles of the online pages: a white picture with smooth corners
// of the asked radius, nine-sliced over the rectangle and tinted.
#include "engine/core/Math.h"

class ZQRoundedRect {
 public:
  // radius in screen pixels; the GUI colour is restored afterwards.
  static void Draw(const eng::Rect& r, eng::Color color, float radius);
};
