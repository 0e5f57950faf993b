#pragma once
// The one call through which gameplay reports an achievement, and the switch
// that a cheat (or a cheated save) throws for the rest of the process. There is
// no store platform: every report goes to the local store (ZQAchievements).
#include <string>

#include "additions/ZQAchievements.h"
#include "engine/core/Component.h"

class SteamManager : public eng::Component {
 public:
  static constexpr const char* kObjectName = "SteamManager";
  static SteamManager* instance;
  static bool disableAchievements;

  static void TryUnlockAchievement(const std::string& id, bool force);
  static bool HasAchievement(const std::string& name);
  // Makes the persistent holder object once; the screen fade calls it whenever it is created.
  static void CheckInstance();

  void Awake() override;
  void OnDestroy() override;
};
