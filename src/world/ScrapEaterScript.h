#pragma once
// A machine that opens the reinforced doors beside it once it has been fed
// one and a half scrap metal's worth; its description shows how full it is.
#include "engine/core/Component.h"

class BuildingEntity;

class ScrapEaterScript : public eng::Component {
 public:
  static constexpr float target = 1.5f;
  static constexpr float kDoorReach = 2;
  static constexpr const char* kDoorId = "reinforceddoor";

  float scrapAmount = 0;
  BuildingEntity* build = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnUse();
  // The description with "<>" as the fill in percent, halves to even.
  static std::string Description(const std::string& pattern, float scrapAmount);
};
