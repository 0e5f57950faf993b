#pragma once
// Two gameplay options of the port kept in the preference store, and the rule
// of when the death screen comes up.
class Body;

class ZQGameplayOptions {
 public:
  static constexpr const char* GiveTrollItemsKey = "zq.settings.giveTrollItems";
  static constexpr const char* FastDeathKey = "zq.settings.fastDeath";

  static bool GiveTrollItems();
  static void SetGiveTrollItems(bool on);
  static bool FastDeath();
  static void SetFastDeath(bool on);
  static bool ShouldShowDeathScreen(float brainHealth, bool cardiacArrest, bool fastDeath);
  static bool ShouldUseDyingSpeed(float brainHealth, bool cardiacArrest, float oxygen);
};
