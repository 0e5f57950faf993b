#pragma once
// The camera-shake spring of the player controller. It steps at a fixed 60 Hz
// of unscaled time, so a shake feels the same at any time scale.
#include "engine/core/Math.h"

class Shaker {
 public:
  eng::Vector2 velocity{};
  eng::Vector2 pos{};  // offset added to the camera; y is also its roll in degrees
  float timesToUpdate = 0;

  // Advances the spring by the unscaled frame time (at most 1 s of it).
  void Update();
  // Advances the spring by `dt` seconds of spring time (what Update does with the frame time).
  void Step(float dt);
  // A kick in a random direction; above 50 the offset also jumps.
  void Shake(float amount);
  void Velocity(eng::Vector2 v) { velocity = velocity + v; }
};
