#pragma once
// The life pod's console: the heater's three settings (hot, cool, off) with
// their indicator light and the heat button's description, and the one-time
// disinfection shower with its light.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BuildingEntity;
class Heater;
class LifepodShower;
namespace eng {
class SpriteRenderer;
}

class LifepodController : public eng::Component {
 public:
  static constexpr float kHotTemp = 39, kColdTemp = 33;

  eng::SpriteRenderer* heatSprite = nullptr;
  eng::SpriteRenderer* disinfectSprite = nullptr;
  int32_t heatState = 0;  // 0 hot, 1 cold, 2 off
  eng::Color onColor{0.3f, 1, 0.4f, 1}, offColor{0.25f, 0.25f, 0.28f, 1};
  eng::Color hotColor{1, 0.45f, 0.15f, 1}, coldColor{0.35f, 0.7f, 1, 1}, baseColor{0.25f, 0.25f, 0.28f, 1};
  Heater* heater = nullptr;
  LifepodShower* shower = nullptr;
  BuildingEntity* heatButton = nullptr;

  void Start() override;
  void ToggleHeatState();
  void ActivateShower();

 private:
  void DescribeHeat(const char* stateKey);
};
