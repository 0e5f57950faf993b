/*
 * Gives each loaded game scene a new DeathScreen and PauseHandler on separate objects.
 * RegisterPlayerScreens only queues an installer; that subscribes to scene loads, and the listener
 * ignores scenes with other names.
 */
#include "player/PlayerScreensInstaller.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "items/AltHoverScript.h"
#include "player/DeathScreen.h"
#include "player/PauseHandler.h"
#include "world/WorldGeneration.h"

void RegisterPlayerScreens() {
  AltHoverScript::Install();
  eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "PlayerScreens.GameScene", [] {
    eng::Engine::current().AddSceneLoadedListener([](const std::string& name, eng::LoadSceneMode) {
      if (name != WorldGeneration::kGameScene) return;
      eng::GameObject::Create("DeathScreen")->AddComponent<DeathScreen>();
      eng::GameObject::Create("PauseCanvas")->AddComponent<PauseHandler>();
    });
  });
}
