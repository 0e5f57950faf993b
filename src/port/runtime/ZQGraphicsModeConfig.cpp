/*
 * Keeps the requested mode in the preferences and works out the effective one afresh on each call,
 * so no cached copy can go stale. SetMode has to store the value before the later steps, because
 * EffectiveMode reads it back from there.
 */
#include "port/runtime/ZQGraphicsModeConfig.h"

#include <algorithm>

#include "core/ZQPrefs.h"
#include "player/PlayerCamera.h"
#include "port/runtime/ZQ535ApkGraphicsRuntime.h"
#include "port/runtime/ZQSevenGraphicsGuard.h"
#include "world/WorldGeneration.h"

// Clamping happens on reading: a stored 7 counts as 2, a stored -1 as 0, and a missing entry as
// Auto.
int ZQGraphicsModeConfig::Mode() { return std::clamp(ZQPrefs::GetInt(ModeKey, 0), 0, 2); }

void ZQGraphicsModeConfig::SetMode(int value) {
  // Choosing Auto again asks the warning question again.
  if (value == 0) ZQPrefs::DeleteKey(WarningDecisionKey);
  ZQPrefs::SetInt(ModeKey, value);
  ZQPrefs::Save();
  ZQSevenGraphicsGuard::Apply();
  if (EffectiveMode() == 1) TryApplyOptionalApkParity();
  ZQSevenGraphicsGuard::RefreshCompatibilityWarning();
  if (PlayerCamera::main) PlayerCamera::main->UpdateGammaVolume();
  if (WorldGeneration::world) {
    try {
      WorldGeneration::world->UpdateAllBackgroundColors();
    } catch (...) {
      // A recolouring failure never stops the switch.
    }
  }
}

// An explicit New still has to pass the support test; on an unsupported device modes 0 and 1 both
// give 2.
int ZQGraphicsModeConfig::EffectiveMode() {
  if (Mode() == 2) return 2;
  return ZQSevenGraphicsGuard::SupportsVuzGraphics() ? 1 : 2;
}

bool ZQGraphicsModeConfig::WarningDecisionMade() { return ZQPrefs::GetInt(WarningDecisionKey, 0) != 0; }

void ZQGraphicsModeConfig::SetWarningDecisionMade(bool made) {
  ZQPrefs::SetInt(WarningDecisionKey, made ? 1 : 0);
  ZQPrefs::Save();
}

void ZQGraphicsModeConfig::TryApplyOptionalApkParity() {
  try {
    ZQ535ApkExtractedParity::Apply();
  } catch (...) {
    // The parity step never stops a mode switch.
  }
}
