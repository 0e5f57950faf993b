#pragma once
// A lamp of the world: its colour can be set (sprite and light together), and
// when it is broken the trader standing below it notices.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class LampScript : public eng::Component {
 public:
  // Where the trader below a lamp is looked for: a box this size, this far down.
  static constexpr float kSearchWidth = 6, kSearchHeight = 20, kSearchDrop = 10;

  void SetColor(eng::Color c);
  void OnDestroy() override;
};
