#pragma once
// Wall climbing and dependable wall jumps for the local player's body: in the
// air beside a wall, holding "up" pulls the body up at a speed set by its
// stamina (which drains meanwhile); a "jump" press there is checked one frame
// later, and when the body's own movement gave no real jump, one away from the
// wall is applied. Works beside the body's movement without changing it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

class Body;

class ZQWallTraversal : public eng::Component {
 public:
  static constexpr const char* ObjectName = "ZQ Wall Traversal";
  eng::Handle<Body> body;
  float nextGripHaptic = 0;
  float nextFallbackJump = 0;
  // The side of the last climbing frame and its game time: a wall that steps back by up to
  // kStepBackReach above a lip is climbed on for kStepBackGrace after the lip ends.
  int climbSide = 0;
  float lastClimbTime = -1;
  static constexpr float kStepBackReach = 1.1f;
  static constexpr float kStepBackGrace = 0.4f;
  static constexpr float kStepBackPull = 4.0f;  // units a second toward the wall

  static void Bootstrap();
  // +1 a wall touches the body on its right, -1 on its left, 0 neither.
  static int WallSide(Body* b);
  eng::Routine VerifyWallJump(int side);

  void Update() override;
};
