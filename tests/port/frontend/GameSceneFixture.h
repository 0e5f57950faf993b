#pragma once
// The game scene "SampleScene" on the game's start-up wiring (core, language,
// front-end installers and the player screens), holding a small layer and a
// player with a living body, with the GUI at a chosen screen size.
#include <string>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "core/CoreInstallers.h"
#include "core/LocaleInstallers.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "items/BodySlots.h"
#include "items/ItemTemplates.h"
#include "player/PauseHandler.h"
#include "player/PlayerCamera.h"
#include "player/PlayerScreensInstaller.h"
#include "port/frontend/FrontendInstallers.h"
#include "port/frontend/ZQPostSplashIntro.h"
#include "run/RunSettings.h"
#include "world/WorldFixture.h"

namespace gamescenetest {

class GameSceneTest : public test::WorldTest {
 protected:
  eng::GuiSystem* gui = nullptr;
  PlayerCamera* cam = nullptr;
  Body* body = nullptr;

  void Boot(eng::Vector2 screen = {1920, 1080}) {
    gui = engine().AddOwnedSystem<eng::GuiSystem>();
    gui->SetScreenSizeOverride(screen);
    engine().AddOwnedSystem<eng::ui::UiSystem>();
    RegisterCoreInstallers();
    RegisterLocaleInstallers();
    RegisterFrontendInstallers();
    ZQPostSplashIntro::playedThisLaunch = true;  // this launch's intro has played
    RegisterPlayerScreens();
    eng::Engine::RegisterScene("SampleScene", [this](eng::Scene&) {
      WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
      MakeWorld(2, 2);
      ItemTemplates::RegisterAll();
      cam = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
      body = BodyTemplate::CreateBody(0, {0, 0});
      BodySlots::Build(body);
      cam->body = body;
    });
    engine().Boot("SampleScene");
    step(3);
    body->SetEnabled(false);  // the vitals stay as each test sets them
  }

  eng::InputSystem& in() { return eng::InputSystem::current(); }
  void stepReal(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f), 1.0f / 60); }
  std::string scene() { return engine().activeScene() ? engine().activeScene()->name() : ""; }
  bool PauseOpen() const { return cam->brightnessPanel && cam->brightnessPanel->activeSelf(); }
  void OpenPause() {
    PauseHandler::TogglePause();
    step(2);
  }
  // The pause overlay's button drawn with this tooltip (icon buttons) or text.
  const eng::GuiControlRecord* PauseButton(const std::string& label) const {
    const eng::GuiControlRecord* found = nullptr;
    for (auto* r : gui->FindControls("button"))
      if (r->tooltip == label || r->text == label) found = r;
    return found;
  }
  // Clicks it and lets the click and its effect run.
  bool Click(const std::string& label) {
    auto* r = PauseButton(label);
    if (!r) return false;
    gui->QueueClick(r->screenRect.center());
    step(2);
    stepReal(0.25f);  // past the repeat filter
    return true;
  }
};

}  // namespace gamescenetest
