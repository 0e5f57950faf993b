/*
 * Reads and writes the touch preferences through ZQPrefs, with getters that mend or clamp what the
 * store returns and setters that save at once. Only the opacity is cached; the other values are
 * read from the store on every call.
 */
#include "port/touch/ZQTouchModeConfig.h"

#include <algorithm>
#include <cmath>

#include "core/ZQPrefs.h"
#include "engine/core/Statics.h"

float ZQTouchModeConfig::opacityCache = -1;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQTouchModeConfig", [] { ZQTouchModeConfig::opacityCache = -1; });
  return true;
}();

// std::clamp passes NaN through, so non-finite values take the fallback instead. With a range of
// 0.25 to 3 and fallback 1, a value of 5 gives 3 but infinity gives 1.
float ClampFinite(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
}  // namespace

ZQMovementMode ZQTouchModeConfig::Movement() {
  int stored = ZQPrefs::GetInt(kMovementKey, 0);
  if (stored == 1) {
    ZQPrefs::SetInt(kMovementKey, 2);
    ZQPrefs::Save();
    return ZQMovementMode::Joystick;
  }
  if (stored == 0 || stored == 2 || stored == 3) return static_cast<ZQMovementMode>(stored);
  return ZQMovementMode::Joystick;
}

void ZQTouchModeConfig::SetMovement(ZQMovementMode mode) {
  int v = static_cast<int>(mode);
  // The retired mode 1 is stored as 2 here too, so Movement() has no need to rewrite it later.
  ZQPrefs::SetInt(kMovementKey, v == 1 ? 2 : v);
  ZQPrefs::Save();
}

ZQPointerMode ZQTouchModeConfig::Pointer() {
  return static_cast<ZQPointerMode>(std::clamp(ZQPrefs::GetInt(kPointerKey, 0), 0, 1));
}

void ZQTouchModeConfig::SetPointer(ZQPointerMode mode) {
  ZQPrefs::SetInt(kPointerKey, static_cast<int>(mode));
  ZQPrefs::Save();
}

float ZQTouchModeConfig::ControlOpacity() {
  // A negative cache means unread. Clamped values are at least 0.15, so a cached opacity can't be
  // mistaken for that.
  if (opacityCache < 0) opacityCache = ClampFinite(ZQPrefs::GetFloat(kOpacityKey, 1), 0.15f, 1, 1);
  return opacityCache;
}

void ZQTouchModeConfig::SetControlOpacity(float value) {
  opacityCache = ClampFinite(value, 0.15f, 1, 1);
  ZQPrefs::SetFloat(kOpacityKey, opacityCache);
  ZQPrefs::Save();
}

float ZQTouchModeConfig::TrackpadSensitivity() {
  return ClampFinite(ZQPrefs::GetFloat(kTrackpadSensitivityKey, 1), 0.25f, 3, 1);
}

void ZQTouchModeConfig::SetTrackpadSensitivity(float value) {
  ZQPrefs::SetFloat(kTrackpadSensitivityKey, ClampFinite(value, 0.25f, 3, 1));
  ZQPrefs::Save();
}

bool ZQTouchModeConfig::TrackpadTwoFingerLongPress() {
  if (!ZQPrefs::HasKey(kTwoFingerLongPressKey)) {
    ZQPrefs::SetInt(kTwoFingerLongPressKey, 1);
    ZQPrefs::Save();
  }
  return ZQPrefs::GetInt(kTwoFingerLongPressKey, 1) != 0;
}

void ZQTouchModeConfig::SetTrackpadTwoFingerLongPress(bool on) {
  ZQPrefs::SetInt(kTwoFingerLongPressKey, on ? 1 : 0);
  ZQPrefs::Save();
}
