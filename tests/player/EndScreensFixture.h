#pragma once
// The items fixture's player with the death screen, the pause overlay and the
// screen fade of the game scene, the body's own steps held still, and a menu
// scene to leave for.
#include <string>

#include "engine/core/Scene.h"
#include "items/ItemsFixture.h"
#include "player/DeathScreen.h"
#include "player/GlobalDark.h"
#include "player/PauseHandler.h"

namespace playertest {

class EndScreensFixture : public itemstest::ItemsTest {
 protected:
  DeathScreen* screen = nullptr;
  PauseHandler* pause = nullptr;

  void SetUp() override {
    itemstest::ItemsTest::SetUp();
    body->SetEnabled(false);  // the vitals stay as each test sets them
    if (!eng::Engine::HasScene("PreGen")) eng::Engine::RegisterScene("PreGen", [](eng::Scene&) {});
    GlobalDark::CheckForDark();
    screen = eng::GameObject::Create("DeathScreen")->AddComponent<DeathScreen>();
    pause = eng::GameObject::Create("PauseCanvas")->AddComponent<PauseHandler>();
    step(1);
  }
  std::string sceneName() { return engine().activeScene() ? engine().activeScene()->name() : ""; }
  void stepReal(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f), 1.0f / 60); }
};

}  // namespace playertest
