#pragma once
// Shards on the floor: a body stepping onto them from above wears its shoes,
// or, barefoot, gets five shards in one foot. Used up on the first step.
#include "engine/core/Component.h"

class GroundGlass : public eng::Component {
 public:
  static constexpr const char* kTemplate = "groundglass";
  static constexpr float kRemarkDelay = 30;

  static void RegisterTemplates();
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
};
