/*
 * Keeps two on/off options as integers in the preference store, where a missing value reads as
 * off, and decides from the body's condition when the death screen and the dying speed apply.
 */
#include "core/ZQGameplayOptions.h"

#include "body/Body.h"
#include "core/ZQPrefs.h"

bool ZQGameplayOptions::GiveTrollItems() { return ZQPrefs::GetInt(GiveTrollItemsKey, 0) != 0; }

void ZQGameplayOptions::SetGiveTrollItems(bool on) {
  ZQPrefs::SetInt(GiveTrollItemsKey, on ? 1 : 0);
  ZQPrefs::Save();
}

bool ZQGameplayOptions::FastDeath() { return ZQPrefs::GetInt(FastDeathKey, 0) != 0; }

void ZQGameplayOptions::SetFastDeath(bool on) {
  ZQPrefs::SetInt(FastDeathKey, on ? 1 : 0);
  ZQPrefs::Save();
}

bool ZQGameplayOptions::ShouldShowDeathScreen(float brainHealth, bool cardiacArrest, bool fastDeath) {
  return brainHealth <= 0 || (cardiacArrest && fastDeath);
}

// A null body answers false before the fast-death option is read.
bool ZQGameplayOptions::ShouldShowDeathScreen(const Body* body) {
  return body && ShouldShowDeathScreen(body->brainHealth, body->inCardiacArrest(), FastDeath());
}

// Oxygen of 4.9 counts, exactly 5 does not.
bool ZQGameplayOptions::ShouldUseDyingSpeed(float brainHealth, bool cardiacArrest, float oxygen) {
  return cardiacArrest || brainHealth <= 0 || oxygen < 5;
}
