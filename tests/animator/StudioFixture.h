/*
 * Gives the animator tests one fixture that starts the game, waits for the studio and works its
 * canvas by object name. A test first stores its preferences and, if it needs pictures, installs
 * the renderer; Boot then adds the GUI systems, registers the installers and starts the scene.
 * WaitForStudio has to succeed before studio(), Find, Count or Press is used, because they all go
 * through the controller's static Instance.
 */
#pragma once
// The game's start-up wiring with the animator studio's installers, booted
// into the menu or straight into a run scene, with the GUI at 1280 by 720.
#include <functional>
#include <string>

#include "animator/AnimatorInstallers.h"
#include "animator/ZQAnimatorModeController.h"
#include "animator/ZQAnimatorModeState.h"
#include "core/CoreInstallers.h"
#include "core/LocaleInstallers.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "items/ItemTemplates.h"
#include "minigames/MinigameInstallers.h"
#include "player/PlayerCamera.h"
#include "player/PlayerScreensInstaller.h"
#include "port/frontend/FrontendInstallers.h"
#include "port/frontend/ZQPostSplashIntro.h"
#include "port/runtime/RuntimeInstallers.h"
#include "run/ScrollableText.h"
#include "support/EngineFixture.h"
#include "world/WorldObjectTemplates.h"

namespace animtest {

class StudioTest : public test::EngineTest {
 protected:
  eng::GuiSystem* gui = nullptr;
  // Stays null in tests that never call InstallRender.
  eng::RenderSystem* render = nullptr;

  void SetPref(const std::string& key, int v) {
    ZQPrefs::SetInt(key, v);
    ZQPrefs::Save();
  }
  // Renders offscreen at that size; only frames a capture asks for are drawn.
  void InstallRender(int w, int h) {
    eng::RenderSettings rs;
    rs.width = w;
    rs.height = h;
    rs.drawOnlyCapturedFrames = true;
    render = eng::RenderSystem::Install(engine(), rs);
  }
  void Boot(const std::string& scene) {
    gui = engine().AddOwnedSystem<eng::GuiSystem>();
    gui->SetScreenSizeOverride({1280, 720});
    engine().AddOwnedSystem<eng::ui::UiSystem>();
    RegisterCoreInstallers();
    RegisterLocaleInstallers();
    RegisterFrontendInstallers();
    ZQPostSplashIntro::playedThisLaunch = true;  // this launch's intro has played
    RegisterMinigameInstallers();
    RegisterPlayerScreens();
    RegisterAnimatorInstallers();
    RegisterRuntimeInstallers();  // the document picker's screen
    // Registered ahead of engine().Boot, like the installers above, so that the start-up finds it.
    eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "WorldObjectTemplates", [] {
      WorldObjectTemplates::RegisterAll();
      ItemTemplates::RegisterAll();
    });
    engine().Boot(scene);
  }
  template <class F>
  bool StepUntil(F f, int frames) {
    // The condition is tested before each frame and once more after the last: with frames = 2 that
    // is up to three tests around two steps, and with 0 one test and no step.
    for (int i = 0; i < frames; ++i) {
      if (f()) return true;
      step();
    }
    return f();
  }
  bool WaitForStudio(int frames = 3000) {
    return StepUntil(
        [] { return ZQAnimatorModeState::StudioReady && ZQAnimatorModeController::Instance &&
                    ZQAnimatorModeController::Instance->canvas; },
        frames);
  }
  // Dereferences Instance unchecked, so it must not be called before the studio is up or after it
  // has been left.
  static ZQAnimatorModeController& studio() { return *ZQAnimatorModeController::Instance; }
  std::string scene() { return engine().activeScene() ? engine().activeScene()->name() : ""; }

  // The active object of that name on the studio's canvas.
  static eng::GameObject* Find(const std::string& name) {
    eng::GameObject* found = nullptr;
    // A std::function, so that the lambda can call itself by name.
    std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* g) {
      // An inactive object hides its whole subtree from the search.
      if (!g->activeSelf()) return;
      // No early exit: with several matches the last in parent-first order wins.
      if (g->name() == name) found = g;
      for (const auto& c : g->children()) walk(c.get());
    };
    if (auto* c = studio().canvas.get()) walk(c->gameObject());
    return found;
  }
  static int Count(const std::string& name) {
    int n = 0;
    std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* g) {
      if (!g->activeSelf()) return;
      if (g->name() == name) ++n;
      for (const auto& c : g->children()) walk(c.get());
    };
    if (auto* c = studio().canvas.get()) walk(c->gameObject());
    return n;
  }
  // Presses a studio button as a player would, and lets a frame run.
  bool Press(const std::string& name) {
    eng::GameObject* g = Find(name);
    // Only Find's one match is tried; if it carries no Button, the result is false even when an
    // earlier namesake has one.
    auto* b = g ? g->GetComponent<eng::ui::Button>() : nullptr;
    if (!b) return false;
    b->Press();
    step();
    return true;
  }
};

}  // namespace animtest
