#pragma once
// A trader's place in the world: whether it was put far enough from its pod
// to wander, and the x range it may wander in.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class TraderScript : public eng::Component {
 public:
  bool farEnoughToMove = false;
  eng::Vector2 MoveRange{};  // world x from (x) to (y)
};
