#pragma once
// A flip-book: the object's sprite renderer steps through `sprites`, one frame
// every `timePerFrame` seconds, at most one step per frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

class ExperimentOscillate : public eng::Component {
 public:
  std::vector<eng::SpritePtr> sprites;
  float timePerFrame = 0.5f;
  float tm = 0;
  int index = 0;

  void Update() override;
};
