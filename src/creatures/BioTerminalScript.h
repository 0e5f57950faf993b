#pragma once
// A terminal that takes a blood sample: used with 100 ml of red blood in one
// carried container, it goes dark and opens the reinforced doors around it.
#include "engine/core/Component.h"

class BuildingEntity;

class BioTerminalScript : public eng::Component {
 public:
  static constexpr float kSample = 100;  // ml of "redblood"
  static constexpr float kDoorReach = 6;
  static constexpr const char* kDoorId = "reinforceddoor";

  BuildingEntity* building = nullptr;

  void OnUse();

  void Awake() override;
  void Start() override;
};
