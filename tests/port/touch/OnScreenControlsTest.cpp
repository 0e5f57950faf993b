#include <gtest/gtest.h>

#include "body/Limb.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UiCanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiEventSystem.h"
#include "port/frontend/FrontendInstallers.h"
#include "port/frontend/ZQPostSplashIntro.h"
#include "port/touch/TouchFixture.h"
#include "port/touch/ZQControlVisual.h"
#include "port/touch/ZQMobileZoomController.h"
#include "port/touch/ZQTouchButton.h"
#include "port/touch/ZQTouchModeConfig.h"

namespace touchtest {
namespace {

using eng::KeyCode;
bool Held(KeyCode k) { return ZQInput::GetKey(k); }

class OnScreenControlsTest : public TouchSceneTest {
 protected:
  ZQMobileControls* controls() { return ZQMobileControls::instance; }
  eng::Rect RectOf(const char* glyph) {
    eng::Vector3 s = Arrow(glyph)->transform().localScale();
    EXPECT_NEAR(s.x, 1, 1e-3);
    return Arrow(glyph)->GetComponent<eng::ui::RectTransform>()->worldRect();
  }
  // Moves a held finger to `to` in a few frames.
  void Slide(int finger, eng::Vector2 from, eng::Vector2 to, int frames = 6) {
    for (int i = 1; i <= frames; ++i) {
      in().MoveTouch(finger, from + (to - from) * (static_cast<float>(i) / frames));
      step();
    }
  }
};

TEST_F(OnScreenControlsTest, TheDpadWalksThePlayer) {
  ASSERT_NE(controls(), nullptr);
  EXPECT_TRUE(controls()->gameplayPanel->activeInHierarchy());
  float x0 = BodyPos().x;
  in().BeginTouch(1, Centre(Arrow("\u25B6")));
  step(90);
  EXPECT_TRUE(Held(KeyCode::D));
  EXPECT_FLOAT_EQ(body->moveDir.x, 1);
  // The arrow shows its press: the pressed colour, shrunk a little.
  auto* visual = Arrow("\u25B6")->GetComponent<ZQControlVisual>();
  ASSERT_NE(visual, nullptr);
  EXPECT_TRUE(visual->pressed);
  EXPECT_NEAR(visual->image->color.g, 0.84f, 0.01f);
  EXPECT_NEAR(Arrow("\u25B6")->transform().localScale().x, 0.91f, 0.01f);
  in().EndTouch(1);
  step(2);
  EXPECT_FALSE(Held(KeyCode::D));
  EXPECT_GT(BodyPos().x - x0, 1.0f);
  EXPECT_TRUE(ZQInput::UiPointerIds.empty());
}

TEST_F(OnScreenControlsTest, OneFingerSlidesAcrossTheArrowsForDiagonals) {
  eng::Vector2 left = Centre(Arrow("\u25C0")), up = Centre(Arrow("\u25B2")), right = Centre(Arrow("\u25B6"));
  in().BeginTouch(2, left);
  step(2);
  EXPECT_TRUE(Held(KeyCode::A));
  Slide(2, left, up);
  EXPECT_TRUE(Held(KeyCode::A));
  EXPECT_TRUE(Held(KeyCode::W));
  Slide(2, up, right);
  EXPECT_FALSE(Held(KeyCode::A));
  EXPECT_TRUE(Held(KeyCode::D));
  EXPECT_TRUE(Held(KeyCode::W));
  // Off every arrow the finger keeps what it holds.
  Slide(2, right, right + eng::Vector2{300, 300});
  EXPECT_TRUE(Held(KeyCode::D));
  EXPECT_TRUE(Held(KeyCode::W));
  in().EndTouch(2);
  step();
  EXPECT_FALSE(Held(KeyCode::D));
  EXPECT_FALSE(Held(KeyCode::W));

  // Two fingers are two gestures: lifting one lets go of its own key only.
  in().BeginTouch(3, left);
  in().BeginTouch(4, up);
  step(2);
  EXPECT_TRUE(Held(KeyCode::A));
  EXPECT_TRUE(Held(KeyCode::W));
  in().EndTouch(4);
  step();
  EXPECT_TRUE(Held(KeyCode::A));
  EXPECT_FALSE(Held(KeyCode::W));
  in().EndTouch(3);
  step();
  EXPECT_FALSE(Held(KeyCode::A));
}

TEST_F(OnScreenControlsTest, TheDpadStaysInsideANotchedPhonesSafeArea) {
  // 2400 × 1080 in landscape with the camera cut-out on the left and the gesture bar below.
  eng::Screen::SetSize(2400, 1080);
  eng::Screen::SetSafeArea({132, 48, 2400 - 132 - 96, 1080 - 48});
  step(2);
  const eng::Rect safe = eng::Screen::safeArea();
  for (const char* g : {"\u25C0", "\u25BC", "\u25B6", "\u25B2"}) {
    SCOPED_TRACE(g);
    eng::Rect r = RectOf(g);
    EXPECT_GE(r.xMin(), safe.xMin());
    EXPECT_LE(r.xMax(), safe.xMax());
    EXPECT_GE(r.yMin(), safe.yMin());
    EXPECT_LE(r.yMax(), safe.yMax());
  }
  // One canvas unit is one pixel of a 1080-pixel-high screen: "◀" sits 120, 150 from the safe corner.
  eng::Rect left = RectOf("\u25C0");
  EXPECT_NEAR(left.x, safe.x + 120, 0.5f);
  EXPECT_NEAR(left.y, safe.y + 150, 0.5f);
  EXPECT_NEAR(left.width, 126, 0.5f);

  // Turning the phone moves the cut-out to the other side: refitted on the next frame.
  eng::Screen::SetSafeArea({96, 48, 2400 - 132 - 96, 1080 - 48});
  step();
  EXPECT_NEAR(RectOf("\u25C0").x, 96 + 120, 0.5f);
  eng::Screen::ClearSafeArea();
}

TEST_F(OnScreenControlsTest, PanelsDecideWhichEntryControlsStay) {
  struct Row {
    const char* name;
    bool keep[5];  // none, health, trade, crafting, minigame
  };
  for (const Row& r : {Row{"Pause", {1, 1, 1, 1, 1}}, Row{"Health", {1, 1, 1, 1, 1}}, Row{"Inventory", {1, 0, 1, 1, 0}},
                       Row{"Craft", {1, 0, 0, 1, 0}}, Row{"Jump", {1, 0, 0, 0, 0}}})
    for (int mode = 0; mode < 5; ++mode)
      EXPECT_EQ(ZQMobileControls::KeepEntryControl(r.name, mode), r.keep[mode]) << r.name << " " << mode;

  EXPECT_EQ(ZQMobileControls::CurrentPanelMode(), ZQMobileControls::kNone);
  pc->ToggleWoundView(false);
  step();
  ASSERT_TRUE(pc->HealthPanelOpen());
  EXPECT_EQ(controls()->entryHideMode, ZQMobileControls::kHealth);
  pc->ToggleWoundView(false);
  step();
  EXPECT_EQ(controls()->entryHideMode, ZQMobileControls::kNone);
  // The opacity of the touch settings reaches the panel.
  ZQTouchModeConfig::SetControlOpacity(0.4f);
  step();
  EXPECT_FLOAT_EQ(controls()->gameplayGroup->alpha, 0.4f);
}

// The way a player comes: the menu first, then a new run.
class FromTheMenuTest : public OnScreenControlsTest {
 protected:
  std::string firstScene() const override {
    RegisterFrontendInstallers();
    ZQPostSplashIntro::playedThisLaunch = true;  // this launch's intro has played
    return "PreGen";
  }
};

TEST_F(FromTheMenuTest, TheDpadWorksInTheRunAfterTheMenu) {
  ASSERT_NE(eng::ui::EventSystem::current(), nullptr);
  EXPECT_NE(eng::ui::EventSystem::current()->currentInputModule(), nullptr);
  in().BeginTouch(1, Centre(Arrow("\u25B2")));
  step(2);
  EXPECT_TRUE(Held(KeyCode::W));
  in().EndTouch(1);
  step();
  EXPECT_FALSE(Held(KeyCode::W));
}

// A desktop with a mouse and keyboard only: no controls show, and the mouse keeps working.
class DesktopControlsTest : public TouchSceneTest {
 protected:
  bool touchScreen() const override { return false; }
};

TEST_F(DesktopControlsTest, NothingOfTheTouchLayerGetsInTheWay) {
  ASSERT_NE(ZQMobileControls::instance, nullptr);
  EXPECT_FALSE(ZQMobileControls::instance->gameplayPanel->activeSelf());
  // Nor the zoom bar over the run, which would take the clicks on it.
  ASSERT_NE(ZQMobileZoomController::instance, nullptr);
  EXPECT_FALSE(ZQMobileZoomController::instance->ControlsVisible());
  in().SetMousePresent(true);
  in().SetMousePosition(Screen(BodyPos() + eng::Vector2{0, 6}));
  step(2);
  // The manager re-applies (a pointer mode change) while the mouse is in use.
  ZQTouchModeConfig::SetPointer(ZQPointerMode::Trackpad);
  step();
  in().PressMouseButton(0);
  step();
  EXPECT_TRUE(ZQInput::GetMouseButton(0));
  EXPECT_TRUE(ZQInput::GetMouseButtonDown(0));
  in().ReleaseMouseButton(0);
  step();
  in().PressKey(KeyCode::D);
  step(2);
  EXPECT_FLOAT_EQ(body->moveDir.x, 1);
  in().ReleaseKey(KeyCode::D);
  step();
}

}  // namespace
}  // namespace touchtest
