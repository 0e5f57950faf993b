#pragma once
// Switches an item's 2D light: on while its behaviour wants it and the item is
// not hidden inside a container.
#include "engine/core/Component.h"

namespace eng { class Light2D; }

class LightItem : public eng::Component {
 public:
  eng::Light2D* light = nullptr;
  bool shouldEnable = false;
  bool inContainer = false;

  void Start() override;
  void Update() override;
};
