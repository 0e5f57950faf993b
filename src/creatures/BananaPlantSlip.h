#pragma once
// A slippery plant: a body running over it faster than 5 units a second slips and falls.
#include "engine/core/Component.h"

class BananaPlantSlip : public eng::Component {
 public:
  static constexpr const char* kTemplate = "bananaplant";
  static constexpr float kSlipSpeed = 5;

  static void RegisterTemplates();
  void OnTriggerEnter2D(eng::Collider2D* other) override;
};
