#pragma once
// The short-lived streak a melee swing leaves along its aim ("SwingAnim",
// "ClawAnim"): a pale band that fades within a fraction of a second. The
// low-mood events' claw streak ("ClawAnimSlow") lingers for seconds.
#include "engine/core/Component.h"

class SwingTrail : public eng::Component {
 public:
  static constexpr float kFadePerSecond = 5;
  float fadePerSecond = kFadePerSecond;
  // Registers both swing effect templates.
  static void RegisterTemplates();
  void Update() override;
};
