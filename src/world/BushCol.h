#pragma once
// A bush that rustles when something with a body passes through it, at most
// once every half second; a fast pass makes the big rustle.
#include "engine/core/Component.h"

class BushCol : public eng::Component {
 public:
  static constexpr float kCooldown = 0.5f;
  static constexpr float kBigSpeed = 30;

  float time = 0;

  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
};
