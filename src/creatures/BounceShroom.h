#pragma once
// A bounce mushroom: whatever lands on it is thrown up (a limp body only a
// quarter as high), at most every 0.25 s; it wobbles for 2 s after a bounce.
#include "engine/core/Component.h"

class BounceShroom : public eng::Component {
 public:
  static constexpr const char* kTemplate = "bouncecap";
  static constexpr float kRebounce = 0.25f;

  float bounceTime = -100;

  static void RegisterTemplates();
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
};
