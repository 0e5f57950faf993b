#include "additions/AdditionsInstallers.h"

#include "additions/ZQAchievements.h"
#include "additions/ZQSelfDestructController.h"
#include "engine/core/Engine.h"

void RegisterAdditionsInstallers() {
  using eng::Engine;
  using eng::InstallerPhase;
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQSelfDestructController.Install",
                       [] { ZQSelfDestructController::Install(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQAchievements.AskPermissionOnce", [] {
    try {
      ZQAchievements::AskPermissionOnce();
    } catch (...) {
    }
  });
}
