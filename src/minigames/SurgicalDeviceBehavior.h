#pragma once
// The end lab's surgical device: used ("OnUse") once the lab allows it, it
// starts the cargo operation on the player's lower torso; before, it refuses.
#include "engine/core/Component.h"

class SurgicalDeviceBehavior : public eng::Component {
 public:
  void Awake() override;
  void OnUse();
};
