#pragma once
// The game's start-up wiring booted straight into the game scene for a normal
// run: the real layer object, player, panels and templates.
#include <fstream>
#include <string>

#include "body/Body.h"
#include "core/CoreInstallers.h"
#include "core/LocaleInstallers.h"
#include "engine/core/Engine.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UiSystem.h"
#include "items/ItemTemplates.h"
#include "minigames/MinigameInstallers.h"
#include "player/PlayerCamera.h"
#include "port/frontend/FrontendInstallers.h"
#include "port/frontend/ZQPostSplashIntro.h"
#include "support/EngineFixture.h"
#include "world/WorldGeneration.h"
#include "world/WorldObjectTemplates.h"

namespace worldtest {

class GameSceneTest : public test::EngineTest {
 protected:
  // Boots into the game scene and (unless `wait` is false) waits for the first layer.
  void Boot(bool wait = true) {
    engine().AddOwnedSystem<eng::GuiSystem>();
    engine().AddOwnedSystem<eng::ui::UiSystem>();
    RegisterCoreInstallers();
    RegisterLocaleInstallers();
    RegisterFrontendInstallers();
    ZQPostSplashIntro::playedThisLaunch = true;  // this launch's intro has played
    RegisterMinigameInstallers();
    eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "WorldObjectTemplates", [] {
      WorldObjectTemplates::RegisterAll();
      ItemTemplates::RegisterAll();
    });
    engine().Boot(WorldGeneration::kGameScene);
    if (!wait) return;
    ASSERT_TRUE(StepUntil([this] { return Ready(); }, 2400)) << "the first layer was not generated";
  }
  // The layer is built, finished and shown, and nothing changes it.
  bool Ready() const {
    WorldGeneration* w = WorldGeneration::world;
    return w && w->worldExists() && !w->generatingWorld && !w->doingRegen && w->timeSinceFinishedGeneration < 100 &&
           PlayerCamera::main && PlayerCamera::main->body && w->loadingObject && !w->loadingObject->activeSelf();
  }
  WorldGeneration& world() { return *WorldGeneration::world; }
  Body& body() { return *PlayerCamera::main->body; }
  void MoveBody(eng::Vector2 p) {
    body().transform().SetPosition({p.x, p.y, 0});
    if (body().rb) body().rb->SetVelocity({0, 0});
  }
  template <class F>
  bool StepUntil(F f, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (f()) return true;
      step();
    }
    return f();
  }
  // Changes layers and waits until the next one is shown.
  bool WaitForLayer(int depth, int frames = 2400) {
    return StepUntil([&] { return world().biomeDepth == depth && Ready(); }, frames);
  }
  static long ResidentKiB() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
      if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
  }
  static int LiveObjects() {
    int n = 0;
    eng::Engine::current().ForEachObject([&](eng::GameObject*) { ++n; });
    return n;
  }
};

}  // namespace worldtest
