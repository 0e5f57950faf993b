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
  // Kept for the settings that name it: the loading steps are never shown.
  static bool ShowLoadingProcess() { return false; }
  static void SetShowLoadingProcess(bool) {}
  static bool ShouldShowDeathScreen(float brainHealth, bool cardiacArrest, bool fastDeath);
  static bool ShouldShowDeathScreen(const Body* body);
  static bool ShouldUseDyingSpeed(float brainHealth, bool cardiacArrest, float oxygen);
};
