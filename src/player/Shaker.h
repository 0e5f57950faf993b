#pragma once
// The camera-shake spring of the player controller. Hits, explosions, quakes
// and the body's brain damage kick it; the camera step moves it back.
#include "engine/core/Math.h"

class Shaker {
 public:
  eng::Vector2 velocity{};
  eng::Vector2 pos{};
  float timesToUpdate = 0;

  // A kick of `amount` in a random direction; above 50 the offset also jumps.
  void Shake(float amount);
  void Velocity(eng::Vector2 v) { velocity = velocity + v; }
};
