#pragma once
// The mark a trader puts on an item it sold: for five minutes of game time the
// item cannot be handed back to a trader for credit.
#include "engine/core/Component.h"

class BoughtItem : public eng::Component {
 public:
  static constexpr float kSeconds = 300;
  float time = kSeconds;

  void Update() override;
};
