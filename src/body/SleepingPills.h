#pragma once
// Sleeping pills on the body: a dose in seconds that counts down and is cut by
// waking up; its presence lets the body sleep through wake reasons.
#include "engine/core/Component.h"

class Body;

class SleepingPills : public eng::Component {
 public:
  float amount = 0;  // saved
  Body* body = nullptr;
  bool wasSleeping = false;

  float OverdoseThreshold() const;
  void Step(float dt);
  void Awake() override;
  void Update() override;
};
