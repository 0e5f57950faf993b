#pragma once
// Reports an achievement after a delay of game time, if the player is still
// alive by then; removes itself either way. Added by
// PlayerCamera::DoAchievementDelayed.
#include <string>

#include "engine/core/Component.h"

class DelayedAchievement : public eng::Component {
 public:
  float timer = 0;  // seconds of scaled time left
  std::string ach;  // the achievement id

  void Update() override;
};
