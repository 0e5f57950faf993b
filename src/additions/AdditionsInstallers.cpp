/*
 * Queues the start-up hooks of the gameplay additions with the engine, which runs each one in the
 * phase it is filed under. Registration is for modules that must exist before the multiplayer
 * bootstrap, and the two scene phases are for work placed before or after the first scene. Nothing
 * is installed during the call itself, so it has to run before the engine reaches those phases.
 */
#include "additions/AdditionsInstallers.h"

#include "additions/ZQAchievements.h"
#include "additions/ZQBuilderDummy.h"
#include "additions/ZQBuilderMode.h"
#include "additions/ZQMetalPipeBootstrap.h"
#include "additions/ZQMetalPipeItem.h"
#include "additions/ZQSelfDestructController.h"
#include "additions/ZQSevenAddedElementRuntime.h"
#include "additions/ZQTealmarkBootstrap.h"
#include "additions/ZQWallTraversal.h"
#include "engine/core/Engine.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

void RegisterAdditionsInstallers() {
  using eng::Engine;
  using eng::InstallerPhase;
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQSelfDestructController.Install",
                       [] { ZQSelfDestructController::Install(); });
  // Builder mode, the bomb and the fly tools join the multiplayer runtime's modules
  // before the bootstrap attaches them.
  Engine::AddInstaller(InstallerPhase::Registration, "ZQBuilderMode.Register", [] {
    ZQBuilderMode::Install();
    ZQTealmarkBootstrap::Install();
    ZQMetalPipeBootstrap::Install();
  });
  // The training dummy and its placement reach the extension layer's routers.
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQBuilderDummy.Install", [] {
    ZQBuilderDummy::Install();
    // Filled in as a callback, so the extension layer can push a body without knowing the pipe
    // item; the two floats are packed into the vector the item expects.
    ZQMultiplayerExtensions::services().pipeKnockback = [](Body* body, float dx, float dy) {
      ZQMetalPipeItem::ApplyPlayerKnockback(body, {dx, dy});
    };
  });
  Engine::AddInstaller(InstallerPhase::BeforeFirstScene, "ZQSevenAddedElementRuntime.Install",
                       [] { ZQSevenAddedElementRuntime::Install(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQWallTraversal.Bootstrap", [] { ZQWallTraversal::Bootstrap(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQSevenClimbableCompat.Install",
                       [] { ZQSevenClimbableCompat::Install(); });
  Engine::AddInstaller(InstallerPhase::AfterFirstScene, "ZQAchievements.AskPermissionOnce", [] {
    // The question is optional, so an exception from it is dropped here and does not reach the
    // engine's installer run.
    try {
      ZQAchievements::AskPermissionOnce();
    } catch (...) {
    }
  });
}
