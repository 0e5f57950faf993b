#pragma once
// Lets a loose object with no physics of its own sink to the ground below it
// once the claw lets go (the obstacle chapter's fence, the sandbox terminal).
#include "engine/core/Component.h"

class SettleOnGround : public eng::Component {
 public:
  float fallSpeed = 0;
  void FixedUpdate() override;
};
