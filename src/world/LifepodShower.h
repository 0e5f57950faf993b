#pragma once
// The life pod's disinfection shower: once only, for three seconds it washes
// the player's body, chills it a little and disinfects every limb.
#include "engine/core/Component.h"

class LifepodShower : public eng::Component {
 public:
  static constexpr float kSeconds = 3;
  static constexpr float kDisinfection = 120;

  bool activated = false;
  float timeActive = -100;

  void Activate();
  void Update() override;
};
