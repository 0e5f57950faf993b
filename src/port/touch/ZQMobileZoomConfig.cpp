/*
 * Reads the zoom settings with defaults for missing keys and writes each change through to the
 * store at once. The step and the presets are limited by the current maximum when read, so a
 * smaller maximum narrows them without rewriting what is stored.
 */
#include "port/touch/ZQMobileZoomConfig.h"

#include <algorithm>

#include "core/ZQPrefs.h"
#include "port/touch/ZQMobileZoomController.h"

namespace {
void SaveInt(const char* name, int v) {
  ZQPrefs::SetInt(ZQMobileZoomConfig::Key(name), v);
  ZQPrefs::Save();
}
void SaveFloat(const std::string& key, float v) {
  ZQPrefs::SetFloat(key, v);
  ZQPrefs::Save();
}
}  // namespace

bool ZQMobileZoomConfig::Enabled() { return ZQPrefs::GetInt(Key("enabled"), 1) != 0; }
void ZQMobileZoomConfig::SetEnabled(bool on) {
  SaveInt("enabled", on ? 1 : 0);
  if (!on) ZQMobileZoomController::ResetZoom();
}
// Limited on write only; the controller treats a style other than 1 as preset steps.
int ZQMobileZoomConfig::Style() { return ZQPrefs::GetInt(Key("style"), 0); }
void ZQMobileZoomConfig::SetStyle(int v) { SaveInt("style", std::clamp(v, 0, 1)); }
int ZQMobileZoomConfig::Interface() { return ZQPrefs::GetInt(Key("interface"), 2); }
void ZQMobileZoomConfig::SetInterface(int v) { SaveInt("interface", std::clamp(v, 0, 3)); }
float ZQMobileZoomConfig::Speed() { return std::clamp(ZQPrefs::GetFloat(Key("speed"), 0.42f), 0.05f, 1.0f); }
void ZQMobileZoomConfig::SetSpeed(float v) { SaveFloat(Key("speed"), std::clamp(v, 0.05f, 1.0f)); }
// Max() is at least 3, so the upper bound is at least 2 and the clamp's bounds stay in order.
float ZQMobileZoomConfig::Step() { return std::clamp(ZQPrefs::GetFloat(Key("step"), 0.1f), 0.05f, Max() - 1); }
void ZQMobileZoomConfig::SetStep(float v) { SaveFloat(Key("step"), std::clamp(v, 0.05f, Max() - 1)); }
float ZQMobileZoomConfig::Max() { return std::clamp(ZQPrefs::GetFloat(Key("consoleMax"), 3.0f), 3.0f, 8.0f); }
bool ZQMobileZoomConfig::Dynamic() { return ZQPrefs::GetInt(Key("dynamic"), 0) != 0; }
void ZQMobileZoomConfig::SetDynamic(bool on) { SaveInt("dynamic", on ? 1 : 0); }
bool ZQMobileZoomConfig::AutoMacros() { return ZQPrefs::GetInt(Key("macros"), 0) != 0; }
void ZQMobileZoomConfig::SetAutoMacros(bool on) { SaveInt("macros", on ? 1 : 0); }
int ZQMobileZoomConfig::Count() { return std::clamp(ZQPrefs::GetInt(Key("count"), 5), 2, 8); }
void ZQMobileZoomConfig::SetCount(int v) { SaveInt("count", std::clamp(v, 2, 8)); }

// An index out of range takes the nearest end. No default exceeds 3, the smallest possible
// maximum, so each one is valid under any setting.
float ZQMobileZoomConfig::DefaultPreset(int index) {
  static const float d[8] = {1, 1.5f, 2, 2.5f, 3, 3, 3, 3};
  return d[std::clamp(index, 0, 7)];
}

// With a maximum of 3 a stored 5 reads as 3, and reads as 5 again once the maximum allows it.
float ZQMobileZoomConfig::Preset(int index) {
  const std::string key = Key("preset.") + std::to_string(index);
  return std::clamp(ZQPrefs::GetFloat(key, DefaultPreset(index)), 1.0f, Max());
}

void ZQMobileZoomConfig::SetPreset(int index, float value) {
  index = std::clamp(index, 0, 7);
  SaveFloat(Key("preset.") + std::to_string(index), std::clamp(value, 1.0f, Max()));
}
