#pragma once
// The high-powered drill pod beside the blue heart: inert until the cargo is
// embedded, then it sparks, offers the final travel and, used once, takes the
// player down to the next layer.
#include "engine/core/Component.h"

class BuildingEntity;

class CargoDrillPod : public eng::Component {
 public:
  static constexpr const char* kTemplate = "highpowereddrillpod";

  BuildingEntity* bld = nullptr;
  bool didReady = false;
  bool started = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnUse();
};
