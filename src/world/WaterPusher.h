#pragma once
// A short-lived current sent out where liquid flows: bodies inside its trigger
// are pulled toward `desiredSpeed` along `direction`, and the player's footing
// wears down until the flow knocks them over.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class WaterPusher : public eng::Component {
 public:
  static constexpr float desiredSpeed = 15;
  eng::Vector2 direction{};
  void OnTriggerStay2D(eng::Collider2D* other) override;
};
