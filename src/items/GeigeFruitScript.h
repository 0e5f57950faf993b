#pragma once
// The pop fruit: it pops with a bang when it hits something hard, at most once
// a second.
#include "engine/core/Component.h"

class GeigeFruitScript : public eng::Component {
 public:
  static constexpr float kPopSpeed = 15;
  float lastTime = 0;  // game time of the last pop

  void OnCollisionEnter2D(const eng::Collision2D& c) override;
};
