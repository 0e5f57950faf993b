#pragma once
// A slider row for the settings window that a finger can drag as well as the
// mouse: the fill in the front-end's accent colour, a round thumb.
#include "engine/gui/GuiStyle.h"

class ZQCleanSlider {
 public:
  static float Layout(float value, float min, float max);
  static bool Dragging() { return finger >= 0; }
  // The slider control that holds a finger, and that finger (-1: none).
  static int owner;
  static int finger;
  // Whether a slider result differs enough to be written back.
  static bool Differs(float a, float b);
};
