// The entry controls in the game scene: the joystick, the action and throw
// buttons, the pause button with its pause view, and the compact speed control.
#include <gtest/gtest.h>

#include "core/KeyBinds.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UiText.h"
#include "items/Item.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "player/PauseHandler.h"
#include "port/touch/TouchFixture.h"
#include "port/touch/ZQEntryJoystick.h"
#include "port/touch/ZQEntryKeyButton.h"
#include "port/touch/ZQEntryPauseView.h"
#include "port/touch/ZQEntryPressVisual.h"
#include "port/touch/ZQHaptics.h"
#include "port/touch/ZQSpeedControls.h"
#include "port/touch/ZQThrowTouchButton.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "port/touch/ZQVirtualJoystickControl.h"
#include "core/Locale.h"
#include "engine/ui/UiCanvasGroup.h"

namespace touchtest {
namespace {

using eng::KeyCode;

class EntryControlsTest : public TouchSceneTest {
 protected:
  eng::GameObject* Entry(const std::string& name) {
    eng::GameObject* root = ZQMobileControls::instance->entryGameplay;
    for (const auto& c : root->children())
      if (c->name() == name) return c.get();
    return nullptr;
  }
  eng::GameObject* Find(const std::string& name) {
    for (auto* t : eng::Engine::FindObjectsOfType<eng::ui::RectTransform>(true))
      if (t->gameObject()->name() == name) return t->gameObject();
    return nullptr;
  }
  Item* HoldNew(const char* id) {
    eng::GameObject* go = eng::Templates::Instantiate(id, body->transform().position(), 0);
    Item* it = go ? go->GetComponent<Item>() : nullptr;
    if (it) body->PickUpItem(it, body->handSlot, true);
    step();
    return it;
  }
};

TEST_F(EntryControlsTest, ElementsSitOnTheDesignGridByTheirNearestEdges) {
  // Offsets of the element centres from their anchoring corner on a 1920 × 1080 screen.
  struct Case {
    const char* name;
    float x, y;
  };
  const float W = 1920, H = 1080;
  for (const Case& c : {Case{"Throw", 440, H - 460}, Case{"Hand", 640, 440}, Case{"Ragdoll", W - 320, 340},
                        Case{"Inventory", W - 140, 340}, Case{"Health", W - 140, 500}, Case{"Jump", W - 280, 140},
                        Case{"Craft", W - 140, H - 420}, Case{"Bark", W - 140, H - 260},
                        Case{"Console", W - 320, H - 100}, Case{"Pause", W + 4, H + 12}}) {
    SCOPED_TRACE(c.name);
    eng::GameObject* e = Entry(c.name);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->activeInHierarchy());
    eng::Vector2 centre = Centre(e);
    EXPECT_NEAR(centre.x, c.x, 0.5f);
    EXPECT_NEAR(centre.y, c.y, 0.5f);
  }
  eng::Rect jump = Entry("Jump")->GetComponent<eng::ui::RectTransform>()->worldRect();
  EXPECT_NEAR(jump.width, 460.8f, 0.5f);
  EXPECT_NEAR(jump.height, 196, 0.5f);
  // In d-pad mode the joystick zone is off.
  EXPECT_FALSE(Entry("Joystick Zone")->activeSelf());
}

TEST_F(EntryControlsTest, ActionButtonsHoldTheirBindsAndOpenThePanels) {
  // Jump holds the bound key while the finger is down, wherever it slides.
  int jumpKey = KeyBinds::GetBind("jump");
  ASSERT_NE(jumpKey, 0);
  ZQHaptics::LastPlayed.clear();
  in().BeginTouch(5, Centre(Entry("Jump")));
  step(2);
  EXPECT_TRUE(ZQInput::GetKey(jumpKey));
  // The press buzzes as its key does: the jump's own cue.
  EXPECT_EQ(ZQHaptics::LastPlayed.count(ZQHaptics::Cue::Jump), 1u);
  EXPECT_TRUE(Entry("Jump")->GetComponent<ZQEntryPressVisual>()->Pressed());
  in().MoveTouch(5, {960, 540});
  step(2);
  EXPECT_TRUE(ZQInput::GetKey(jumpKey));
  // A second finger on the held button is ignored; lifting it changes nothing.
  in().BeginTouch(6, Centre(Entry("Jump")));
  step();
  in().EndTouch(6);
  step();
  EXPECT_TRUE(ZQInput::GetKey(jumpKey));
  in().EndTouch(5);
  step();
  EXPECT_FALSE(ZQInput::GetKey(jumpKey));

  // Health opens the health panel: all but Pause and Health hide, and come back once it closes.
  Tap(7, Centre(Entry("Health")), 2);
  step(2);
  ASSERT_TRUE(pc->woundView && pc->woundView->activeSelf());
  for (const char* n : {"Throw", "Hand", "Jump", "Inventory", "Craft"}) EXPECT_FALSE(Entry(n)->activeSelf()) << n;
  EXPECT_TRUE(Entry("Health")->activeSelf());
  EXPECT_TRUE(Entry("Pause")->activeSelf());
  EXPECT_FALSE(Find("Compact Speed Control")->activeSelf());
  Tap(7, Centre(Entry("Health")), 2);
  step(2);
  EXPECT_FALSE(pc->woundView->activeSelf());
  EXPECT_TRUE(Entry("Jump")->activeSelf());
}

TEST_F(EntryControlsTest, TheJoystickFloatsUnderTheFingerAndMovesThePlayer) {
  ZQTouchModeConfig::SetMovement(ZQMovementMode::Joystick);
  step(2);
  eng::GameObject* zoneGo = Entry("Joystick Zone");
  ASSERT_TRUE(zoneGo->activeInHierarchy());
  auto* stick = zoneGo->GetComponent<ZQEntryJoystick>();
  EXPECT_NEAR(stick->radius, 108.864f, 0.01f);
  eng::Rect zone = zoneGo->GetComponent<eng::ui::RectTransform>()->worldRect();
  EXPECT_TRUE(ZQVirtualJoystickControl::ContainsScreenPoint({zone.x + zone.width / 2, zone.y + zone.height / 2}));

  // A press at the very edge puts the base 0.6 × radius inside the zone.
  eng::Vector2 press{zone.x + 2, zone.y + 2};
  in().BeginTouch(8, press);
  step();
  eng::Vector2 base = stick->stickBase->anchoredPosition();
  eng::Rect local = stick->zone->rect();
  EXPECT_NEAR(base.x, local.x + stick->radius * 0.6f, 0.01f);
  EXPECT_NEAR(base.y, local.y + stick->radius * 0.6f, 0.01f);
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::D));  // still in the dead zone
  eng::Vector2 baseScreen = Centre(stick->stickBase);
  // A drag to the right holds D and walks the player.
  float x0 = BodyPos().x;
  in().MoveTouch(8, baseScreen + eng::Vector2{200, 0});
  step(60);
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::D));
  EXPECT_NEAR(ZQInput::moveAxis().x, 1, 1e-3);
  EXPECT_GT(BodyPos().x - x0, 1.0f);
  // Back within 0.13 × radius of the base: no axis and no key.
  in().MoveTouch(8, baseScreen + eng::Vector2{5, 0});
  step();
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::D));
  EXPECT_FLOAT_EQ(ZQInput::moveAxis().x, 0);
  in().EndTouch(8);
  step();
  EXPECT_EQ(stick->pointer, ZQEntryJoystick::kNoPointer);
  EXPECT_TRUE(ZQInput::UiPointerIds.empty());
}

TEST_F(EntryControlsTest, TheThrowButtonDropsOnATapAndThrowsAlongADrag) {
  Item* first = HoldNew("bandage");
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(body->HoldingItem(body->handSlot));
  eng::GameObject* button = Entry("Throw");
  auto* thrower = button->GetComponent<ZQThrowTouchButton>();
  // A tap without movement drops the item; the guide read the drop label.
  in().BeginTouch(9, Centre(button));
  step();
  ASSERT_NE(thrower->label, nullptr);
  EXPECT_EQ(thrower->label->text(), Locale::GetOther("throwdrop"));
  EXPECT_NE(thrower->label->text(), "throwdrop");
  in().EndTouch(9);
  step();
  EXPECT_FALSE(body->HoldingItem(body->handSlot));
  EXPECT_FALSE(thrower->guideObject->activeSelf());

  // A long drag up and to the right aims there, charges to full power and throws.
  Item* second = HoldNew("bandage");
  ASSERT_TRUE(body->HoldingItem(second));
  eng::Vector2 from = Centre(button);
  ZQHaptics::LastPlayed.clear();
  in().BeginTouch(10, from);
  step();
  EXPECT_EQ(ZQHaptics::LastPlayed.count(ZQHaptics::Cue::Throw), 1u);
  for (int i = 1; i <= 10; ++i) {
    in().MoveTouch(10, from + eng::Vector2{50.0f * i, 40.0f * i});
    step();
  }
  EXPECT_TRUE(thrower->aiming);
  EXPECT_FLOAT_EQ(thrower->currentPower, 1);
  EXPECT_EQ(thrower->label->text(), "100%");
  EXPECT_NEAR(pc->timeHeldThrow, 0.5f, 1e-4);  // the game's throw line shows
  EXPECT_GT(body->targetLookPos.x, BodyPos().x);
  EXPECT_EQ(ZQHaptics::LastPlayed.count(ZQHaptics::Cue::ThrowCharge), 1u);
  in().EndTouch(10);
  step();
  EXPECT_FALSE(body->HoldingItem(second));
  EXPECT_EQ(ZQHaptics::LastPlayed.count(ZQHaptics::Cue::ThrowRelease), 1u);
  EXPECT_FLOAT_EQ(pc->timeHeldThrow, 0);
  step(20);
  eng::Vector3 p = second->transform().position();
  EXPECT_GT(p.x, BodyPos().x);  // it flew the aimed way

  // At 20× lifting the finger neither throws nor drops.
  Item* third = HoldNew("bandage");
  pc->SetTimeScale(PlayerCamera::SpeedType::SuperFast, false, false);
  Tap(11, Centre(button));
  EXPECT_TRUE(body->HoldingItem(third));
  pc->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false);
}

TEST_F(EntryControlsTest, ThePauseButtonShowsThePauseViewWhoseButtonsDriveThePause) {
  // Only the lower left quarter of the pause button is on screen.
  Tap(12, Centre(Entry("Pause")) - eng::Vector2{90, 90}, 2);
  step(2);
  ASSERT_TRUE(PauseHandler::paused());
  EXPECT_TRUE(ZQEntryPauseView::Visible);
  ZQEntryPauseView* view = ZQMobileControls::instance->entryPause;
  EXPECT_FALSE(Entry("Pause")->activeInHierarchy());  // the entry controls make way
  EXPECT_FALSE(Find("Compact Speed Control")->activeSelf());
  // The game's own pause menu goes on unseen and untouchable.
  auto* hidden = PauseHandler::main->pauseContainer->GetComponent<eng::ui::CanvasGroup>();
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->alpha, 0);
  // The window grows out of the corner; the quote is the game's.
  step(60);
  EXPECT_GT(view->size, 400);
  EXPECT_EQ(view->quote->text(), PauseHandler::main->pauseText);
  // A touch on the shield reaches nothing of the game.
  in().BeginTouch(13, {300, 700});
  step();
  EXPECT_TRUE(ZQInput::IsUiPointerBlocked());
  in().EndTouch(13);
  step();

  Tap(14, Centre(Find("Resume")), 2);
  step();
  EXPECT_FALSE(PauseHandler::paused());
  EXPECT_FALSE(ZQEntryPauseView::Visible);
  // The pause button comes back bursting from three times its size.
  EXPECT_TRUE(Entry("Pause")->activeInHierarchy());
  EXPECT_GT(Entry("Pause")->GetComponent<ZQEntryPressVisual>()->scale, 1.5f);
  step(60);
  EXPECT_NEAR(Entry("Pause")->GetComponent<ZQEntryPressVisual>()->scale, 1, 0.01f);
}

TEST_F(EntryControlsTest, TheCompactSpeedControlSwitchesAtThePressAndMultiplayerHoldsNormal) {
  eng::GameObject* toggle = Find("Speed Toggle");
  ASSERT_TRUE(toggle && toggle->activeInHierarchy());
  // The game's own speed widgets are hidden.
  if (pc->timescaleText) {
    EXPECT_FALSE(pc->timescaleText->gameObject()->activeSelf());
  }
  Tap(15, Centre(toggle));
  eng::GameObject* options = Find("Speed Options");
  ASSERT_TRUE(options->activeSelf());
  in().BeginTouch(16, Centre(Find("Speed 20\u00D7")));
  step();
  EXPECT_EQ(pc->curTimeScale, PlayerCamera::SpeedType::SuperFast);  // at the press
  EXPECT_FALSE(options->activeSelf());
  in().EndTouch(16);
  step();
  EXPECT_EQ(toggle->GetComponent<ZQSpeedMenuToggle>()->label->text(), "20\u00D7");

  // A finger that presses the toggle and slides off leaves the options closed.
  in().BeginTouch(17, Centre(toggle));
  step();
  in().MoveTouch(17, Centre(toggle) + eng::Vector2{0, -300});
  step();
  in().EndTouch(17);
  step();
  EXPECT_FALSE(options->activeSelf());

  ZQMultiplayerState::Enabled = true;
  step();
  EXPECT_EQ(pc->curTimeScale, PlayerCamera::SpeedType::Normal);
  EXPECT_FALSE(Find("Compact Speed Control")->activeSelf());
  ZQMultiplayerState::Enabled = false;
  step();
  EXPECT_TRUE(Find("Compact Speed Control")->activeSelf());
}

}  // namespace
}  // namespace touchtest
