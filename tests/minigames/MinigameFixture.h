#pragma once
// The player's real body in a small layer with the minigame host made as the
// game scene makes it, a 1920 x 1080 screen and a present mouse.
#include "core/ZQInput.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "items/ItemsFixture.h"
#include "minigames/MinigameBase.h"

namespace minigametest {

class MinigameTest : public itemstest::ItemsTest {
 protected:
  MinigameBase* host = nullptr;
  void SetUp() override {
    ItemsTest::SetUp();
    eng::Screen::SetSize(1920, 1080);
    ZQInput::Bootstrap();
    in().SetMousePresent(true);
    host = MinigameBase::CreateHost();
    step(1);
  }
  eng::InputSystem& in() { return eng::InputSystem::current(); }
  // The pointer at a point of the window (window units).
  void PointAt(eng::Vector2 w) { in().SetMousePosition(host->WindowToScreen(w)); }
  Limb* forearm() { return body->limbs[4]; }
};

}  // namespace minigametest
