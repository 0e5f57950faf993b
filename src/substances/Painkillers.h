#pragma once
// The body's opiate state; absent without opiates. Item and liquid actions
// add it and raise the amounts; the body reads the acting reception.
#include "engine/core/Component.h"

class Painkillers : public eng::Component {
 public:
  float actualOpiateReception = 0;  // acting now: positive while opiates act, negative in withdrawal
  float opiateAmount = 0;
  float opiateTolerance = 0;
  float opiateReception = 0;
  float antagonistAmount = 0;
  bool permanent = false;  // an addiction of the run setting: never wears off
};
