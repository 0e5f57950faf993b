#pragma once
// Warms or cools the player's body toward its own temperature while the body
// is near and the heater is drawn (a space heater, a warm crystal).
#include "engine/core/Component.h"

class Heater : public eng::Component {
 public:
  static constexpr float kInterval = 0.5f;  // seconds of game time between steps

  float maxDistance = 10;
  float desiredTemp = 37;
  float tempLerpStrength = 0.05f;

  void OnWillRenderObject() override;

 private:
  float lastTime_ = -1e9f;
};
