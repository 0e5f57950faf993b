#pragma once
// Temperatures, distances and weights in the unit system the player chose
// (the dropdown setting "units": 0 metric, 1 imperial, 2 burger), with labels.
#include <string>

#include "engine/core/Component.h"

class Units : public eng::Component {
 public:
  static constexpr const char* kSettingName = "units";
  static int System();  // -1 when the setting is missing (logged by the settings)
  static float ConvertTemperature(float celsius);
  static std::string TemperatureUnit(bool lower = false);
  static float ConvertDistance(float metres);
  static std::string DistanceUnit(bool lower = false);
  static float ConvertWeight(float kilograms);
  static std::string WeightUnit(bool lower = false);
};
