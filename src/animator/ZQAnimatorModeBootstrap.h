#pragma once
// Always installed: keeps a retained-UI event dispatcher alive across scene
// loads, so the studio's canvas (and every other canvas) gets pointer input.
#include <string>

#include "engine/core/Component.h"

class ZQAnimatorModeBootstrap : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Animator Mode Bootstrap";
  static inline ZQAnimatorModeBootstrap* _instance = nullptr;

  static void Install();
  static void EnsureEventSystem();

  void Awake() override;
  void OnDestroy() override;

 private:
  int listener_ = -1;
};
