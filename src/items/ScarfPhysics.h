#pragma once
// A scarf's loose end: a chain of points that trails behind the object it
// hangs from, stepped at a fixed rate with springs, damping and ground
// collision, and drawn by a line renderer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng { class LineRenderer; }

class ScarfPhysics : public eng::Component {
 public:
  std::vector<eng::Vector2> points;  // point 0 nearest the object
  std::vector<eng::Vector2> velocities;
  float maxDistance = 0.12f;
  int pointAmount = 8;
  float maxVelocity = 30;
  eng::LineRenderer* pointRenderer = nullptr;
  float springStrength = 900;
  float speedDamp = 4;
  float timestep = 0;
  float updateRate = 120;
  bool groundCollide = true;
  float refSize = 1;

  void Start() override;
  void LateUpdate() override;
  // One simulation step of h seconds.
  void Step(float h);

 private:
  void Reset(eng::Vector2 at);
};
