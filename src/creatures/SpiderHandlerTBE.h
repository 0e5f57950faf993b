#pragma once
// The elder thornback's bite: it takes a whole arm or leg; with none left it
// ruins the head instead.
#include "creatures/SpiderHandler.h"

class SpiderHandlerTBE : public SpiderHandler {
 public:
  static constexpr float kScratchAchievementDelay = 600;
  void DamageLimb(Limb* limb) override;
};
