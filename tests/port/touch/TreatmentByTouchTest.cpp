// The phone's treatment from end to end: a bandage dragged by touch from the
// hand onto the bleeding forearm of the health panel, then wrapped around it by
// touch in the bandage minigame until the bleeding stops.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "body/Limb.h"
#include "body/WoundView.h"
#include "engine/core/Templates.h"
#include "engine/ui/UiImage.h"
#include "items/InvButton.h"
#include "items/Item.h"
#include "minigames/BandageMinigame.h"
#include "minigames/MinigameBase.h"
#include "port/touch/TouchFixture.h"
#include "port/touch/ZQMobileMinigameInput.h"

namespace touchtest {
namespace {

class TreatmentByTouchTest : public TouchSceneTest {};

TEST_F(TreatmentByTouchTest, ABandageDraggedOntoTheForearmAndWrappedByTouchStopsTheBleeding) {
  Limb* arm = body->limb(4);
  arm->skinHealth = 60;
  arm->bleedAmount = 6;
  eng::GameObject* go = eng::Templates::Instantiate("bandage", BodyPos(), 0);
  ASSERT_NE(go, nullptr);
  Item* bandage = go->GetComponent<Item>();
  body->PickUpItem(bandage, 0, true);
  ASSERT_EQ(body->GetItem(0), bandage);

  // A finger taps the HUD's health-panel button; the inventory ring opens over the
  // panel by its key (its on-screen entry button belongs to the entry controls).
  ASSERT_NE(pc->woundButton, nullptr);
  in().BeginTouch(5, Centre(pc->woundButton));
  step();
  EXPECT_FALSE(ZQMobileTouchMouse::instance->activeGesture.has_value());  // the button's touch, not the game's
  in().EndTouch(5);
  step(30);
  ASSERT_TRUE(pc->HealthPanelOpen());
  in().PressKey(eng::KeyCode::Tab);
  step();
  in().ReleaseKey(eng::KeyCode::Tab);
  step(60);
  eng::ui::Canvas::ForceUpdateCanvases();
  ASSERT_TRUE(pc->HealthPanelOpen());
  ASSERT_NE(WoundView::view, nullptr);
  eng::Vector2 from = Centre(pc->radialSlotButtons.at(0)), to = Centre(WoundView::view->limbImages[4]);

  // 1–2. A finger drags the bandage from the hand cell and lets go over the forearm.
  Drag(1, from, to, 12);
  MinigameBase* host = MinigameBase::main;
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(host->running());
  auto* game = dynamic_cast<BandageMinigame*>(host->currentMinigame.get());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->limb, arm);
  step(90);  // the window slides up
  eng::ui::Canvas::ForceUpdateCanvases();

  // 3. The finger rests on the bandage's free end until the hand grabs it, then circles the limb.
  auto fingerAt = [&](float degrees) {
    float a = degrees * std::numbers::pi_v<float> / 180;
    return host->WindowToScreen(eng::Vector2{std::sin(a), std::cos(a)} * 300.0f);
  };
  in().BeginTouch(2, fingerAt(0));
  for (int i = 0; i < 120 && !game->holdingBandage; ++i) step();
  ASSERT_TRUE(game->holdingBandage);
  EXPECT_TRUE(ZQMobileMinigameInput::PressActive);
  // 4–5. Each wrap spends the dressing and slows the limb's bleeding, and the body's
  // physiology lets it stop while the finger goes on wrapping.
  float degrees = 0;
  for (int i = 0; i < 60 * 30 && host->running() && arm->bleedAmount > 0; ++i) {
    degrees += 3;
    in().MoveTouch(2, fingerAt(degrees));
    step();
  }
  EXPECT_EQ(arm->bleedAmount, 0);
  EXPECT_GT(arm->bandageSlowAmount, 0);
  EXPECT_LT(bandage->condition, 1);
  EXPECT_TRUE(game->didWrap);  // at least one whole turn around the limb
  EXPECT_FALSE(ZQInput::GetKey(eng::KeyCode::Mouse0));  // the minigame touch presses no key
  EXPECT_TRUE(host->running());
  in().EndTouch(2);
  step(2);
  EXPECT_FALSE(game->holdingBandage);  // the lifted finger lets go of the bandage
}

}  // namespace
}  // namespace touchtest
