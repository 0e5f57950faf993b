#pragma once
// The collapsing haze left where a crystal creature died: a quick swell, then
// a collapse that overshoots slightly before it vanishes after a second.
#include "engine/core/Component.h"

class CrystalDeathAnimation : public eng::Component {
 public:
  float time = 0;
  // The haze's scale factor at a time since the death.
  static float ScaleAt(float t);
  void Update() override;
};
