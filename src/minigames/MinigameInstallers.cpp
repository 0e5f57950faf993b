/*
 * Hooks the minigames into engine start-up: one installer registers their screens and then listens
 * for scene loads, creating the host in the game scene while MinigameBase::main is unset, and the
 * other installs the item bootstrap before the first scene.
 */
#include "minigames/MinigameInstallers.h"

#include "engine/core/Engine.h"
#include "minigames/MinigameBase.h"
#include "minigames/ZQSevenMinigameItemsBootstrap.h"
#include "world/WorldGeneration.h"

void RegisterMinigameInstallers() {
  eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "MinigameBase.GameScene", [] {
    MinigameBase::RegisterScreens();
    eng::Engine::current().AddSceneLoadedListener([](const std::string& scene, eng::LoadSceneMode) {
      if (scene == WorldGeneration::kGameScene && !MinigameBase::main) MinigameBase::CreateHost();
    });
  });
  eng::Engine::AddInstaller(eng::InstallerPhase::BeforeFirstScene, "ZQSevenMinigameItemsBootstrap.Install",
                            [] { ZQSevenMinigameItemsBootstrap::Install(); });
}
