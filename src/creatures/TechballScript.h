#pragma once
// A dormant ball of machinery that wakes when the player comes near and then
// hops about at random.
#include "engine/core/Component.h"

namespace eng {
class Rigidbody2D;
}

class TechballScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "techball";
  static constexpr float kWakeDistance = 12;
  eng::Rigidbody2D* rb = nullptr;
  float timeBeforeJump = 0;

  bool awake() const { return awake_; }
  void Start() override;
  void Update() override;

 private:
  bool awake_ = false;
};
