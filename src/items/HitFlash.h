#pragma once
// The fading flash of a hit: alpha 0.6 falling to 0 over 0.15 s.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class HitFlash : public eng::Component {
 public:
  static constexpr float kLifetime = 0.15f;
  float time = 0;
  eng::Color clr{1, 1, 1, 1};
  void Update() override;
};
