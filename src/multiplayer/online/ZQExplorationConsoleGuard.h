#pragma once
// Keeps the developer console closed for 45 s after each scene change while an
// exploration session runs. Its own persistent object "ZQ Exploration Console Guard".
#include <string>

#include "engine/core/Component.h"

class ZQExplorationConsoleGuard : public eng::Component {
 public:
  static constexpr const char* ObjectName = "ZQ Exploration Console Guard";
  static constexpr float GuardSeconds = 45;

  static ZQExplorationConsoleGuard* instance;
  static float suppressUntil;
  std::string lastScene;

  static void RegisterInstallers();
  static void HideConsole();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
};
