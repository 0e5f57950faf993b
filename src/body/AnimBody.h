#pragma once
// Relay on the body's animated rig that turns the clips' footstep events into
// step sounds.
#include <functional>

#include "engine/core/Component.h"

class Body;

class AnimBody : public eng::Component {
 public:
  Body* body = nullptr;
  // The body's step (sound and dust) at a volume; the movement half installs it.
  std::function<void(float volume)> footStep;
  // Horizontal speed of the body's rigid body; the movement half installs it.
  std::function<float()> horizontalSpeed;

  void Footstep(bool backFoot);
  void FootstepForced(bool backFoot);
};
