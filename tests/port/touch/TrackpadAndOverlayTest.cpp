// The trackpad pointer, the emulator key overlay and the pause touch shield.
#include <algorithm>

#include <gtest/gtest.h>

#include "body/BodyServices.h"
#include "core/KeyBinds.h"
#include "core/ZQVuzEnvironment.h"
#include "engine/input/KeyCode.h"
#include "port/touch/TouchFixture.h"
#include "port/touch/ZQHaptics.h"
#include "port/touch/ZQPointerTouchShield.h"
#include "port/touch/ZQSevenPortTouchOverlay.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "port/touch/ZQTrackpadPointer.h"
#include "support/EngineFixture.h"

namespace touchtest {
namespace {

using eng::KeyCode;

eng::Vector2 Cursor() {
  eng::Vector3 m = ZQInput::mousePosition();
  return {m.x, m.y};
}
// Whether the cue played since the cues' clock was cleared (ClearHeard).
bool Heard(ZQHaptics::Cue cue) { return ZQHaptics::LastPlayed.count(cue) > 0; }
void ClearHeard() { ZQHaptics::LastPlayed.clear(); }

class TrackpadTest : public TouchSceneTest {
 protected:
  ZQTrackpadPointer* pad = nullptr;
  void SetUp() override {
    TouchSceneTest::SetUp();
    ZQTouchModeConfig::SetPointer(ZQPointerMode::Trackpad);
    ZQInput::SetVirtualMousePosition({800, 500});
    step();
    pad = eng::Engine::FindObjectOfType<ZQTrackpadPointer>(true);
    ASSERT_NE(pad, nullptr);
  }
};

TEST_F(TrackpadTest, OnlyThePadRunsAndATapClicksWhereTheCursorIs) {
  EXPECT_TRUE(pad->enabled());
  EXPECT_FALSE(ZQMobileTouchMouse::instance->enabled());
  eng::Vector2 cursor = Cursor();
  ClearHeard();
  in().BeginTouch(1, {1300, 700});
  step();
  in().EndTouch(1);
  step();
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::Mouse0));  // for one frame
  EXPECT_TRUE(Heard(ZQHaptics::Cue::UiTick));
  EXPECT_NEAR(Cursor().x, cursor.x, 0.01f);  // the click landed at the cursor, not at the finger
  EXPECT_NEAR(Cursor().y, cursor.y, 0.01f);
  step();
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::Mouse0));

  // Held 0.23 s, or moved 19 px, it only moves the cursor.
  step(30);  // out of the double-tap window
  in().BeginTouch(2, {1300, 700});
  step(14);
  in().EndTouch(2);
  step();
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::Mouse0));
  step(30);
  in().BeginTouch(3, {1300, 700});
  step();
  in().MoveTouch(3, {1319, 700});
  step();
  in().EndTouch(3);
  step();
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::Mouse0));
}

TEST_F(TrackpadTest, FingersMoveTheCursorRelativelyAndATapThenTouchDrags) {
  ZQTouchModeConfig::SetTrackpadSensitivity(3);
  eng::Vector2 c0 = Cursor();
  in().BeginTouch(4, {1200, 600});
  step();
  in().MoveTouch(4, {1210, 600});
  step();
  EXPECT_NEAR(Cursor().x, c0.x + 30, 0.01f);
  // The cursor stops at the screen's edge.
  in().MoveTouch(4, {1910, 600});
  step();
  EXPECT_NEAR(Cursor().x, 1920, 0.01f);
  in().EndTouch(4);
  step(30);

  ZQTouchModeConfig::SetTrackpadSensitivity(1);
  in().BeginTouch(5, {1000, 600});
  step();
  in().EndTouch(5);
  step(3);
  // Within 0.34 s and 52 px of the tap: a drag holding Mouse0 until the lift, and no click after.
  in().BeginTouch(6, {1030, 620});
  step();
  EXPECT_TRUE(pad->dragging);
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::Mouse0));
  in().MoveTouch(6, {1100, 620});
  step(3);
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::Mouse0));
  in().EndTouch(6);
  step();
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::Mouse0));
  EXPECT_FALSE(pad->dragging);
}

TEST_F(TrackpadTest, ASecondFingerRestingHoldsTheInteractBindAndVoidsTheTap) {
  int interact = KeyBinds::GetBind("iteminteract");
  ASSERT_NE(interact, 0);
  in().BeginTouch(7, {1200, 600});
  step();
  in().BeginTouch(8, {1400, 600});
  step(21);  // 0.35 s
  EXPECT_TRUE(ZQInput::GetKey(interact));
  in().MoveTouch(8, {1460, 600});  // beyond 52 px: let go
  step();
  EXPECT_FALSE(ZQInput::GetKey(interact));
  in().EndTouch(8);
  in().EndTouch(7);
  step();
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::Mouse0));  // the short primary is no tap

  // With the option off a second finger changes nothing.
  ZQTouchModeConfig::SetTrackpadTwoFingerLongPress(false);
  step(30);
  in().BeginTouch(9, {1200, 600});
  step();
  in().BeginTouch(10, {1400, 600});
  step(21);
  EXPECT_FALSE(ZQInput::GetKey(interact));
  in().EndTouch(10);
  step();
  EXPECT_EQ(pad->fingerId, 9);
}

TEST_F(TrackpadTest, TouchesOnTheControlsAreNotThePads) {
  in().BeginTouch(11, Centre(Arrow("\u25B6")));
  step(2);
  EXPECT_EQ(pad->fingerId, -1);
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::D));
  in().EndTouch(11);
  step();
}

// --- The emulator key overlay ---------------------------------------------------------

class OverlayTest : public TouchSceneTest {
 protected:
  ZQSevenPortTouchOverlay* overlay() { return ZQSevenPortTouchOverlay::Instance; }
  void Emulator(bool on) {
    ZQVuzEnvironment::checkedOnce = true;
    ZQVuzEnvironment::isVuz = on;
    step();
  }
  static eng::Vector2 ScreenCentre(const eng::Rect& gui) {
    return {gui.x + gui.width / 2, 1080 - (gui.y + gui.height / 2)};
  }
};

TEST_F(OverlayTest, OnAPhoneTheOverlayNeverShows) {
  Emulator(false);
  ASSERT_NE(overlay(), nullptr);
  EXPECT_FALSE(overlay()->enabled());
  EXPECT_FALSE(ZQSevenPortTouchOverlay::ContainsScreenPoint(ScreenCentre(ZQSevenPortTouchOverlay::KeyRect(
      ZQSevenPortTouchOverlay::Controls[0]))));
}

TEST_F(OverlayTest, OnTheEmulatorKeysHoldAndThePadMoves) {
  Emulator(true);
  ASSERT_TRUE(overlay()->enabled());
  // Sizes on a 1080-pixel-high safe area.
  const auto& c = ZQSevenPortTouchOverlay::Controls;
  EXPECT_NEAR(ZQSevenPortTouchOverlay::KeyRect(c[0]).height, 66.96f, 0.01f);
  EXPECT_NEAR(ZQSevenPortTouchOverlay::KeyRect(c[7]).height, 80.35f, 0.01f);
  EXPECT_NEAR(ZQSevenPortTouchOverlay::KeyRect(c[5]).width, 90.4f, 0.01f);
  EXPECT_NEAR(ZQSevenPortTouchOverlay::KeyRect(c[4]).width, 103.79f, 0.01f);
  EXPECT_NEAR(ZQSevenPortTouchOverlay::PadRect().width / 2, 133.38f, 0.01f);
  EXPECT_EQ(ZQSevenPortTouchOverlay::Label(c[4]), "CHAT");

  // A finger on TAB holds it until lifted, even after sliding off.
  eng::Vector2 tab = ScreenCentre(ZQSevenPortTouchOverlay::KeyRect(c[2]));
  in().BeginTouch(12, tab);
  step();
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::Tab));
  in().MoveTouch(12, tab + eng::Vector2{400, 0});
  step();
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::Tab));
  in().EndTouch(12);
  step();
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::Tab));

  // In d-pad mode the pad is not touchable; in joystick mode it drives the axis.
  eng::Vector2 padCentre = ScreenCentre(ZQSevenPortTouchOverlay::PadRect());
  EXPECT_FALSE(ZQSevenPortTouchOverlay::ContainsScreenPoint(padCentre));
  ZQTouchModeConfig::SetMovement(ZQMovementMode::Joystick);
  step();
  EXPECT_TRUE(ZQSevenPortTouchOverlay::ContainsScreenPoint(padCentre));
  in().BeginTouch(13, padCentre);
  step();
  in().MoveTouch(13, padCentre + eng::Vector2{100, 0});
  step();
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::D));
  EXPECT_GT(ZQInput::moveAxis().x, 0.5f);
  in().EndTouch(13);
  step();
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::D));

  // Three quick taps press X for two frames.
  for (int i = 0; i < 3; ++i) Tap(20 + i, padCentre, 2);
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::X));
  step(2);
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::X));
  // Switched off in the middle of a press, everything is let go.
  in().BeginTouch(30, tab);
  step();
  ASSERT_TRUE(ZQInput::GetKey(KeyCode::Tab));
  Emulator(false);
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::Tab));
  in().EndTouch(30);
  step();
}

// --- The pause touch shield -----------------------------------------------------------------

class ShieldTest : public test::EngineTest {};

TEST_F(ShieldTest, FingersAreCapturedOnceAndReleasedWhenTheShieldGoes) {
  auto* go = eng::GameObject::Create("ZQ Pause Touch Shield");
  auto* shield = go->AddComponent<ZQPointerTouchShield>();
  eng::ui::PointerEventData e;
  e.pointerId = 4;
  shield->OnPointerDown(e);
  shield->OnPointerDown(e);
  EXPECT_TRUE(e.used);
  EXPECT_EQ(ZQInput::UiPointerIds.count(4), 1u);
  shield->OnPointerUp(e);
  EXPECT_EQ(ZQInput::UiPointerIds.count(4), 0u);
  // A finger it never captured changes nothing.
  ZQInput::BeginUiPointer(9);
  eng::ui::PointerEventData other;
  other.pointerId = 9;
  shield->OnPointerUp(other);
  EXPECT_EQ(ZQInput::UiPointerIds.count(9), 1u);
  ZQInput::EndUiPointer(9);
  // Hidden, it ends every pointer it held.
  e.pointerId = 5;
  shield->OnPointerDown(e);
  go->SetActive(false);
  EXPECT_TRUE(ZQInput::UiPointerIds.empty());
}

}  // namespace
}  // namespace touchtest
