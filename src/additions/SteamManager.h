#pragma once
// The one call through which gameplay reports an achievement, and the switch
// that a cheat (or a cheated save) throws for the rest of the process. It
// forwards to the local achievement store.
#include <string>

class SteamManager {
 public:
  static bool disableAchievements;
  static void TryUnlockAchievement(const std::string& id, bool force);
};

// Local achievements: one preference "zq.ach." + id per achievement held.
class ZQAchievements {
 public:
  static constexpr const char* kPrefix = "zq.ach.";
  static bool Has(const std::string& id);
  // Records the achievement and shows the notification; false when it was
  // refused (empty id, disabled without force) or already held.
  static bool Unlock(const std::string& id, bool force);
};
