#pragma once
// A cold pack on a limb: a little extra muscle healing and pain relief for a
// fixed time.
#include "engine/core/Component.h"

class Limb;

class ChilledLimb : public eng::Component {
 public:
  float timeLeft = 0;  // saved
  float maxTime = 0;   // saved; 150 from the cold-pack item
  Limb* lim = nullptr;

  void Step(float dt);
  void Awake() override;
  void Update() override;
};
