#include "additions/AdditionsInstallers.h"

#include "additions/ZQAchievements.h"
#include "additions/ZQBuilderDummy.h"
#include "additions/ZQBuilderMode.h"
#include "additions/ZQMetalPipeItem.h"
#include "additions/ZQSelfDestructController.h"
#include "engine/core/Engine.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

void RegisterAdditionsInstallers() {
  using eng::Engine;
  using eng::InstallerPhase;
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQSelfDestructController.Install",
                       [] { ZQSelfDestructController::Install(); });
  // The training dummy and its placement reach the extension layer's routers.
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQBuilderDummy.Install", [] {
    ZQBuilderMode::Install();
    ZQBuilderDummy::Install();
    ZQMultiplayerExtensions::services().pipeKnockback = [](Body* body, float dx, float dy) {
      ZQMetalPipeItem::ApplyPlayerKnockback(body, {dx, dy});
    };
  });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQAchievements.AskPermissionOnce", [] {
    try {
      ZQAchievements::AskPermissionOnce();
    } catch (...) {
    }
  });
}
