#pragma once
// The sleeping bag spread under a napping body: it unrolls while the player
// sleeps in it, then rolls up and goes.
#include "engine/core/Component.h"

class SleepingBagUse : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Special/sleepingbaguse";
  static void RegisterTemplate();
  void Update() override;
};
