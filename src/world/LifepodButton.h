#pragma once
// One of the life pod's two buttons: pressing it (the interaction's "OnUse")
// switches the heater (type 0) or starts the disinfection shower.
#include <cstdint>

#include "engine/core/Component.h"

class LifepodController;

class LifepodButton : public eng::Component {
 public:
  LifepodController* controller = nullptr;
  int32_t type = 0;  // 0 heat, anything else shower

  void Awake() override;
  void OnUse();
};
