#pragma once
// A point that draws the player's eyes: while it is drawn and the player's body
// is within `distance`, the body looks at it for the next half second; with
// `scaredFace` the face looks scared as well.
#include "engine/core/Component.h"

class LookTarget : public eng::Component {
 public:
  static constexpr float kLookTime = 0.5f;

  float distance = 10;
  bool scaredFace = false;

  void OnWillRenderObject() override;
};
