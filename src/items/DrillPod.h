#pragma once
// A broken drilling pod stuck in the layer's floor: a repair kit mends it, and
// then a player who crouches beside it for five seconds rides it two layers
// down.
#include "engine/core/Component.h"

class DrillPod : public eng::Component {
 public:
  static constexpr float kHoldSeconds = 5;
  static constexpr float kReachX = 1.5f, kReachY = 5;
  static constexpr const char* kRepairKit = "drillrepairkit";

  float timeHeld = 0;
  bool didTeleport = false;
  bool working = false;

  void Awake() override;
  void Update() override;
  void OnUse();
};
