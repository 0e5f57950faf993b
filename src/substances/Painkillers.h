#pragma once
// The body's opiate state; absent without opiates. Doses raise the amount,
// tolerance follows it slowly, and the felt reception (amount minus
// tolerance, followed at a limited rate) relieves pain and lifts the mood
// while positive and brings withdrawal while negative. Removes itself once
// amount and tolerance are both gone.
#include "engine/core/Component.h"

class Body;

class Painkillers : public eng::Component {
 public:
  Body* body = nullptr;
  float opiateAmount = 0;
  float opiateTolerance = 0;
  float opiateReception = 0;  // the target: amount - tolerance
  float antagonistAmount = 0;  // seconds of fast removal left
  float actualOpiateReception = 0;  // felt now: positive while opiates act, negative in withdrawal
  bool permanent = false;  // an addiction of the run setting: tolerance never below 40

  float consciousnessReduction() const { return actualOpiateReception > 0 ? 0.7f * actualOpiateReception : 0.0f; }

  void Awake() override;
  void Update() override;
  // One frame of dt seconds.
  void Step(float dt);
};
