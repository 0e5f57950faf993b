/*
 * Overwrites any earlier stored mode with 0, whichever value is requested.
 */
#include "port/frontend/ZQLLMModeConfig.h"

#include "core/ZQPrefs.h"

void ZQLLMModeConfig::SetEnabled(bool) {
  ZQPrefs::SetInt(ModeKey, 0);
  ZQPrefs::Save();
}
