// Every load of the game scene gets its health panel, handed to the scene's controller.
#include "body/WoundView.h"
#include "engine/core/Engine.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

namespace {
struct Registration {
  Registration() {
    eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "WoundView.GameScene", [] {
      eng::Engine::current().AddSceneLoadedListener([](const std::string& name, eng::LoadSceneMode) {
        if (name == WorldGeneration::kGameScene) WoundView::CreatePanel(PlayerCamera::main);
      });
    });
  }
};
const Registration registration;
}  // namespace
