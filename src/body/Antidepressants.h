#pragma once
// A dose of antidepressants on the body: builds up, lifts the raw mood toward
// zero and can overdose; removes itself when the dose is used up.
#include "engine/core/Component.h"

class Body;

class Antidepressants : public eng::Component {
 public:
  Body* body = nullptr;
  float amount = 0;         // saved
  float currentAmount = 0;  // saved

  void TakeDose(float amt);
  void Step(float dt);
  void Awake() override;
  void Update() override;
};
