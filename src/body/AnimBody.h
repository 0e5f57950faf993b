#pragma once
// Relay on the body's animated rig that turns the clips' footstep events into
// step sounds.
#include "engine/core/Component.h"

class Body;

class AnimBody : public eng::Component {
 public:
  Body* body = nullptr;

  // A step while standing, grounded and moving faster than 2 units a second.
  void Footstep(bool backFoot);
  // A step while standing and grounded, at any speed.
  void FootstepForced(bool backFoot);

  // The walking clips' events arrive as the messages "Footstep" and "FootstepForced".
  void Awake() override;
};
