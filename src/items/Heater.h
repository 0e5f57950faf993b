#pragma once
// Warms (or cools) the player's body toward its own temperature while the body
// is near and the heater is drawn (a space heater, the life pod's heater); a
// cooker also turns raw meat dropped on it into steak.
#include "engine/core/Component.h"

class Heater : public eng::Component {
 public:
  static constexpr float kInterval = 0.5f;  // seconds of game time between steps

  float maxDistance = 10;
  float desiredTemp = 37;
  float tempLerpStrength = 0.05f;
  bool cooker = false;

  void OnWillRenderObject() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;

 private:
  float lastTime_ = -1e9f;
};
