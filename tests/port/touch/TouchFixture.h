#pragma once
// The game scene booted as the executable boots it (core, locale, minigame and
// touch installers, the scene's own builders) on a narrow generated layer, on a
// 1920 × 1080 touch screen. Touches are fed through the engine's scripted input.
#include <string>

#include "body/Body.h"
#include "core/CoreInstallers.h"
#include "core/LocaleInstallers.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRectTransform.h"
#include "items/ItemTemplates.h"
#include "minigames/MinigameInstallers.h"
#include "player/PlayerCamera.h"
#include "player/PlayerScreensInstaller.h"
#include "player/SwingTrail.h"
#include "port/touch/TouchInstallers.h"
#include "port/touch/ZQMobileControls.h"
#include "port/touch/ZQMobileTouchMouse.h"
#include "port/touch/ZQTouchButton.h"
#include "port/touch/ZQUnifiedTouchModeManager.h"
#include "support/EngineFixture.h"
#include "world/WorldGeneration.h"
#include "world/WorldObjectTemplates.h"

namespace touchtest {

class TouchSceneTest : public test::EngineTest {
 protected:
  WorldGeneration* world = nullptr;
  PlayerCamera* pc = nullptr;
  Body* body = nullptr;

  void SetUp() override {
    EngineTest::SetUp();
    eng::Screen::SetSize(1920, 1080);
    eng::Screen::SetDpi(0);
    in().mutableState().touchSupported = touchScreen();  // a phone: the device reports a touch screen
    RegisterCoreInstallers();
    RegisterLocaleInstallers();
    RegisterMinigameInstallers();
    RegisterTouchInstallers();
    RegisterPlayerScreens();  // the pause handler and the death screen of every game scene
    eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "WorldObjectTemplates", [] {
      WorldObjectTemplates::RegisterAll();
      ItemTemplates::RegisterAll();
      SwingTrail::RegisterTemplates();
    });
    engine().Boot(firstScene());
    if (firstScene() != WorldGeneration::kGameScene) {
      step(5);
      engine().LoadSceneNow(WorldGeneration::kGameScene);
    }
    world = WorldGeneration::world;
    ASSERT_NE(world, nullptr);
    world->chunkWidth = 10;  // a narrow layer generates quickly
    world->chunkHeight = 2;
    for (int i = 0; i < 3000 && !(world->zqLoadingProgress >= 1 && !world->generatingWorld); ++i) step();
    ASSERT_TRUE(world->generationError.empty()) << world->generationError;
    pc = PlayerCamera::main;
    ASSERT_NE(pc, nullptr);
    body = pc->body;
    ASSERT_NE(body, nullptr);
    step(200);  // the pod lands, the fade clears and the camera settles
    eng::ui::Canvas::ForceUpdateCanvases();
  }
  void TearDown() override {
    WorldObjectTemplates::UnregisterAll();
    EngineTest::TearDown();
  }

  virtual bool touchScreen() const { return true; }
  // The menu scene first needs its installers registered before the boot.
  virtual std::string firstScene() const { return WorldGeneration::kGameScene; }
  eng::InputSystem& in() { return eng::InputSystem::current(); }
  eng::Vector2 Screen(eng::Vector2 world) {
    eng::Vector3 s = pc->GetComponent<eng::Camera>()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  eng::Vector2 BodyPos() {
    eng::Vector3 p = body->transform().position();
    return {p.x, p.y};
  }
  static eng::Vector2 Centre(const eng::Component* ui) {
    eng::Rect r = ui->GetComponent<eng::ui::RectTransform>()->worldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  static eng::Vector2 Centre(const eng::GameObject* ui) {
    eng::Rect r = ui->GetComponent<eng::ui::RectTransform>()->worldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // A finger down, then frames, then lifted where it is.
  void Tap(int finger, eng::Vector2 at, int framesHeld = 1) {
    in().BeginTouch(finger, at);
    step(framesHeld);
    in().EndTouch(finger);
    step();
  }
  // A finger down at `from`, moved to `to` over `frames` frames, held a frame and
  // lifted; the frame after the lift sees the release.
  void Drag(int finger, eng::Vector2 from, eng::Vector2 to, int frames = 8) {
    in().BeginTouch(finger, from);
    step();
    for (int i = 1; i <= frames; ++i) {
      in().MoveTouch(finger, from + (to - from) * (static_cast<float>(i) / frames));
      step();
    }
    step();
    in().EndTouch(finger);
    step(2);
  }
  eng::GameObject* Arrow(const char* glyph) {
    for (auto* b : eng::Engine::FindObjectsOfType<ZQTouchButton>(true))
      if (b->gameObject()->name() == glyph) return b->gameObject();
    return nullptr;
  }
};

}  // namespace touchtest
