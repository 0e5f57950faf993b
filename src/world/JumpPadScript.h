#pragma once
// A spring pad on the cave floor: a limb that touches it launches the whole
// body upward (a standing body that lands on it only goes limp first), any
// other loose body gets a kick; then it recharges for 15 seconds, blinking.
#include "engine/core/Component.h"

namespace eng {
class Light2D;
class SpriteRenderer;
}  // namespace eng

class JumpPadScript : public eng::Component {
 public:
  static constexpr float kCooldown = 15;
  static constexpr float kLimbLaunchSpeed = 65;
  static constexpr float kImpulse = 350;

  eng::Light2D* light = nullptr;
  float cooldown = 0;
  bool disabled = false;  // the tutorial's crafting course sets it
  eng::SpriteRenderer* child = nullptr;

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
};
