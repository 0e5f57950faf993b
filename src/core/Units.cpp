/*
 * Converts metric values and names their units by the current setting, read anew on each call.
 * With the setting missing, System gives -1: values pass through unchanged and labels are empty.
 */
#include "core/Units.h"

#include "core/Settings.h"
#include "engine/core/TextUtil.h"

namespace {
std::string Label(const char* metric, const char* imperial, const char* burger, bool lower) {
  int s = Units::System();
  std::string l = s == 0 ? metric : s == 1 ? imperial : s == 2 ? burger : "";
  return lower ? eng::ToLower(l) : l;
}
}  // namespace

int Units::System() {
  auto* s = Settings::Get<SettingDropdown>(kSettingName);
  return s ? s->value : -1;
}

float Units::ConvertTemperature(float c) {
  switch (System()) {
    case 1: return c * 1.8f + 32;
    // 25 becomes 25 * 1.8 + 491.67 = 536.67.
    case 2: return c * 1.8f + 491.67f;
    default: return c;
  }
}
std::string Units::TemperatureUnit(bool lower) { return Label("'C", "'F", "'R", lower); }

float Units::ConvertDistance(float m) {
  switch (System()) {
    case 1: return m * 3.281f;
    case 2: return m / 0.0508f;
    default: return m;
  }
}
std::string Units::DistanceUnit(bool lower) { return Label("m", "'", "brg", lower); }

float Units::ConvertWeight(float kg) {
  switch (System()) {
    case 1: return kg * 2.2046f;
    // 3 kg becomes 3 / 0.15 = 20.
    case 2: return kg / 0.15f;
    default: return kg;
  }
}
std::string Units::WeightUnit(bool lower) { return Label("kg", "lb", "brg", lower); }
