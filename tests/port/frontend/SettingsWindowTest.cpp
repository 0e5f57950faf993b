// The port's settings window: opened from the main menu and the pause menu
// through its router, its frame, touch-safe buttons and touch scrolling, and
// rows that write through to their services.
#include <cmath>

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/SettingsMenu.h"
#include "core/ZQGameplayOptions.h"
#include "core/ZQLanguageRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PauseHandler.h"
#include "port/frontend/MenuFixture.h"
#include "port/frontend/ZQCleanSlider.h"
#include "port/frontend/ZQModernModalBackdrop.h"
#include "port/frontend/ZQModernTheme.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "port/frontend/ZQSevenSettingsRouter.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/touch/ZQMobileZoomConfig.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "run/ZQMusicVolumeController.h"

namespace menutest {
namespace {

using Tab = ZQSevenSettingsCompatMenu::Tab;

class SettingsWindowTest : public MenuTest {
 protected:
  ZQSevenSettingsCompatMenu* win() const { return ZQSevenSettingsCompatMenu::instance; }
  void OpenFromMenu() {
    SetPref("skipintro", 1);
    Boot();
    PassWarning();
    ASSERT_TRUE(Click("Settings"));
    ASSERT_TRUE(ZQSevenSettingsCompatMenu::IsOpen());
  }
  // Touches are screen pixels from the bottom-left; GUI rectangles from the top-left.
  eng::Vector2 TouchPoint(const eng::GuiControlRecord* r) const {
    return {r->screenRect.center().x, gui->screenSize().y - r->screenRect.center().y};
  }
  void Tap(const eng::GuiControlRecord* r) {
    auto& in = eng::InputSystem::current();
    in.BeginTouch(1, TouchPoint(r));
    step(1);
    in.EndTouch(1);
    step(3);
  }
  // Scrolls the content until the row's button is inside it, then clicks it.
  bool ClickRow(const std::string& prefix) {
    for (int i = 0; i < 8; ++i) {
      auto* r = Button(prefix);
      if (!r) return false;
      const eng::Rect& c = win()->contentTouchRect;
      if (r->screenRect.y >= c.y && r->screenRect.y + r->screenRect.height <= c.y + c.height) return Click(prefix);
      // Just far enough: a scroll past the end makes one pass lay out rows the next one skips.
      const float below = r->screenRect.y + r->screenRect.height - (c.y + c.height);
      const float above = c.y - r->screenRect.y;
      win()->scroll.y = std::max(0.0f, win()->scroll.y + (below > 0 ? below + 4 : -(above + 4)));
      step(20);
    }
    return false;
  }
  void ShowTab(const std::string& caption) {
    ASSERT_TRUE(Click(caption));
    step(2);
  }
};

TEST_F(SettingsWindowTest, MainMenuSettingsOpensTheWindowOnGraphicsAndItsCloseButtonEndsTheRequest) {
  OpenFromMenu();
  EXPECT_EQ(ZQSevenSettingsRouter::Caller, ZQSettingsCaller::MainMenu);
  EXPECT_TRUE(ZQSevenSettingsRouter::AllowNativeSettings);
  EXPECT_TRUE(ZQSevenSettingsRouter::IsSettingsOpen());
  EXPECT_EQ(win()->tab, Tab::Graphics);
  EXPECT_TRUE(HasLabel("SETTINGS"));
  EXPECT_TRUE(HasLabel("GRAPHICS QUALITY"));
  EXPECT_NE(Button("● GRAPHICS"), nullptr);
  EXPECT_EQ(win()->panel.width, std::min(1920 * 0.91f, 1120.0f));
  // Each label is drawn once, and keeps its descenders ("graphics", not "oraphics"):
  // the text is not cut at its row's edge and the row leaves room under the line.
  int drawn = 0;
  for (const eng::GuiControlRecord* r : gui->FindControls("label")) drawn += r->text == "GRAPHICS QUALITY";
  EXPECT_EQ(drawn, 1);
  for (const eng::GUIStyle* st : {&win()->label, &win()->title}) {
    EXPECT_EQ(st->clipping, eng::TextClipping::Overflow);
    EXPECT_GE(st->padding.bottom, 4);
  }
  // The menu behind is inert: its buttons are drawn disabled.
  EXPECT_FALSE(Button("New Game")->enabled);
  ShowTab("AUDIO");
  EXPECT_EQ(win()->tab, Tab::Audio);
  EXPECT_TRUE(HasLabel("Master volume: 100%"));
  // A mouse click outside the frame is swallowed.
  gui->QueueClick({30, 30});
  step(3);
  EXPECT_TRUE(ZQSevenSettingsCompatMenu::IsOpen());
  ASSERT_TRUE(Click("X"));
  EXPECT_FALSE(ZQSevenSettingsCompatMenu::IsOpen());
  EXPECT_EQ(ZQSevenSettingsRouter::Caller, ZQSettingsCaller::None);
  EXPECT_FALSE(ZQSevenSettingsRouter::AllowNativeSettings);
  EXPECT_TRUE(Button("New Game")->enabled);
  // Opening again starts on Graphics at the top; Escape closes.
  ASSERT_TRUE(Click("Settings"));
  EXPECT_EQ(win()->tab, Tab::Graphics);
  EXPECT_EQ(win()->scroll.y, 0);
  eng::InputSystem::current().PressKey(eng::KeyCode::Escape);
  step(2);
  eng::InputSystem::current().ReleaseKey(eng::KeyCode::Escape);
  EXPECT_FALSE(ZQSevenSettingsCompatMenu::IsOpen());
}

TEST_F(SettingsWindowTest, TapsFireOnePassLaterAndADraggedFingerScrollsWithoutPressing) {
  OpenFromMenu();
  gui->SetScreenSizeOverride({1280, 720});  // a phone-sized screen: the zoom rows overflow
  step(2);
  auto& in = eng::InputSystem::current();
  in.BeginTouch(1, TouchPoint(Button("ZOOM")));
  step(1);
  in.EndTouch(1);
  step(1);
  EXPECT_EQ(win()->tab, Tab::Graphics);  // the tap is taken in the repaint, fired at the next layout
  step(3);
  EXPECT_EQ(win()->tab, Tab::Zoom);
  // A finger that starts on a row inside the content and drags scrolls and presses nothing.
  const bool zoomOn = ZQMobileZoomConfig::Enabled();
  const auto* row = Button("Zoom ON · Tap to disable");
  ASSERT_NE(row, nullptr);
  eng::Vector2 p = TouchPoint(row);
  in.BeginTouch(2, p);
  step(1);
  for (int k = 1; k <= 4; ++k) {
    in.MoveTouch(2, {p.x, p.y + 15.0f * static_cast<float>(k)});
    step(1);
  }
  in.EndTouch(2);
  step(3);
  EXPECT_EQ(ZQMobileZoomConfig::Enabled(), zoomOn);
  EXPECT_GT(win()->scroll.y, 0);
  // A plain tap on it flips zoom, and the other zoom rows go with it.
  win()->scroll = {0, 0};
  step(2);
  Tap(Button("Zoom ON · Tap to disable"));
  EXPECT_FALSE(ZQMobileZoomConfig::Enabled());
  EXPECT_FALSE(HasLabel("ZOOM INTERFACE"));
}

TEST_F(SettingsWindowTest, RowsWriteThroughToTheirServices) {
  OpenFromMenu();
  ASSERT_TRUE(Click("○ Low-spec mode"));
  EXPECT_TRUE(ZQGraphicsQuality::LowSpec());
  EXPECT_EQ(ZQModernModalBackdrop::Live(), nullptr);
  ASSERT_TRUE(Click("○ ZQ · Performance Priority"));
  EXPECT_EQ(ZQGraphicsModeConfig::Mode(), 2);
  EXPECT_EQ(ZQGraphicsModeConfig::EffectiveMode(), 2);
  EXPECT_TRUE(HasLabel("Effective renderer: ZQ · Performance Priority"));
  ASSERT_TRUE(Click("○ Show FPS"));
  EXPECT_EQ(ZQPrefs::GetInt("zq7.settings.fpsCounter"), 1);
  ShowTab("CONTROLS");
  ASSERT_TRUE(Click("● Auto jump"));
  EXPECT_FALSE(Settings::Get<SettingBool>("autojump")->value);
  ShowTab("GAMEPLAY");
  ASSERT_TRUE(Click("○ Fast death"));
  EXPECT_TRUE(ZQGameplayOptions::FastDeath());
  ASSERT_TRUE(Click("○ Give troll items"));
  EXPECT_TRUE(ZQGameplayOptions::GiveTrollItems());
  // The master volume slider: a click at a quarter of its length.
  ShowTab("AUDIO");
  const eng::GuiControlRecord* slider = nullptr;
  for (auto* r : gui->FindControls("slider")) slider = slider ? slider : r;
  ASSERT_NE(slider, nullptr);
  gui->QueueClick({slider->screenRect.x + slider->screenRect.width * 0.25f, slider->screenRect.center().y});
  step(3);
  EXPECT_NEAR(ZQMusicVolumeController::MasterVolume01(), 0.25f, 0.05f);
  // A language button switches the language and the window follows it.
  ShowTab("LANGUAGE");
  const eng::GuiControlRecord* korean = nullptr;
  for (auto* r : gui->FindControls("button"))
    if (r->text.find("한국어") != std::string::npos && r->rect.y > win()->contentTouchRect.y) korean = r;
  ASSERT_NE(korean, nullptr);
  gui->QueueClick(korean->screenRect.center());
  step(20);
  EXPECT_TRUE(ZQLanguageRuntime::IsKorean());
  EXPECT_TRUE(HasLabel("설정"));
  bool marked = false;
  for (auto* r : gui->FindControls("button")) marked |= r->text.rfind("● 한국어", 0) == 0;
  EXPECT_TRUE(marked);  // the current language is marked though the list names it ko-KR
  // The choices survive a restart of the process.
  restartEngine();
  EXPECT_TRUE(ZQGraphicsQuality::LowSpec());
  EXPECT_EQ(ZQGraphicsModeConfig::Mode(), 2);
  EXPECT_TRUE(ZQGameplayOptions::FastDeath());
  Settings::EnsureLoaded();
  EXPECT_FALSE(Settings::Get<SettingBool>("autojump")->value);
}

TEST_F(SettingsWindowTest, TheQualityOfLifeRowsShowWhileTheModIsOnAndWriteItsOptions) {
  OpenFromMenu();
  gui->SetScreenSizeOverride({1920, 2600});  // a tall screen: every row in view without scrolling
  step(3);
  EXPECT_FALSE(HasLabel("QoL ACCESSIBILITY"));
  ZQQoLMobileAdapter::Configure(true);
  step(2);
  EXPECT_TRUE(HasLabel("QoL ACCESSIBILITY"));
  EXPECT_TRUE(HasLabel("Light brightness: 100%"));
  ASSERT_TRUE(ClickRow("○ Reduce flashes"));
  EXPECT_TRUE(ZQQoLMobileRuntime::AntiFlash());
  ASSERT_TRUE(ClickRow("○ Disable line-of-sight shadow"));
  EXPECT_TRUE(ZQQoLMobileRuntime::DisableLineOfSight());
  ShowTab("GAMEPLAY");
  EXPECT_TRUE(HasLabel("Autosave interval (minutes): 5"));
  EXPECT_TRUE(HasLabel("Starting STR: 9"));
  ASSERT_TRUE(ClickRow("● Run timer"));
  EXPECT_FALSE(ZQQoLMobileRuntime::Timer());
  ASSERT_TRUE(ClickRow("○ Pause when the app loses focus"));
  EXPECT_TRUE(ZQQoLMobileRuntime::PauseOnUnfocus());
  ASSERT_TRUE(ClickRow("○ Disable the radiation line"));
  EXPECT_EQ(ZQPrefs::GetInt("radlinedisable"), 1);
  ASSERT_TRUE(ClickRow("● Starting skill allocation"));
  step(2);
  EXPECT_FALSE(HasLabel("Starting STR: 9"));
}

TEST_F(SettingsWindowTest, TheMovementButtonCyclesItsModesAndExternalInputHidesTheOpacityRow) {
  OpenFromMenu();
  ShowTab("CONTROLS");
  ZQTouchModeConfig::SetMovement(ZQMovementMode::ZQDPad);
  step(2);
  ASSERT_TRUE(Click("D-pad  ›"));
  EXPECT_EQ(ZQTouchModeConfig::Movement(), ZQMovementMode::Joystick);
  EXPECT_TRUE(HasLabel("Control opacity: " + std::to_string(static_cast<int>(std::lround(ZQTouchModeConfig::ControlOpacity() * 100))) + "%"));
  ASSERT_TRUE(Click("Joystick  ›"));
  EXPECT_EQ(ZQTouchModeConfig::Movement(), ZQMovementMode::None);
  EXPECT_TRUE(HasLabel("Hides touch controls; use a connected keyboard, mouse or controller."));
  bool opacity = false;
  for (auto* r : gui->FindControls("label")) opacity |= r->text.rfind("Control opacity", 0) == 0;
  EXPECT_FALSE(opacity);
  ASSERT_TRUE(Click("External input  ›"));
  EXPECT_EQ(ZQTouchModeConfig::Movement(), ZQMovementMode::ZQDPad);
  // The trackpad rows show only for the trackpad pointer.
  EXPECT_FALSE(HasLabel("Trackpad sensitivity: 1.00"));
  ASSERT_TRUE(Click("○ TRACKPAD"));
  EXPECT_EQ(ZQTouchModeConfig::Pointer(), ZQPointerMode::Trackpad);
  bool twoFinger = false;
  for (auto* r : gui->FindControls("button")) twoFinger |= r->text.find("Two-finger hold = long press") != std::string::npos;
  EXPECT_TRUE(twoFinger);
}

TEST_F(SettingsWindowTest, ZoomPresetSlidersRoundToAFiftiethAndUntouchedSlidersWriteNothing) {
  OpenFromMenu();
  ShowTab("ZOOM");
  step(2);
  EXPECT_FALSE(ZQPrefs::HasKey(ZQMobileZoomConfig::Key("speed")));
  EXPECT_FALSE(ZQPrefs::HasKey(ZQMobileZoomConfig::Key("preset.1")));
  EXPECT_TRUE(HasLabel("Zoom speed: 0.42"));
  EXPECT_TRUE(HasLabel("Step 2: 1.50×"));
  ZQMobileZoomConfig::SetSpeed(1);
  step(2);
  EXPECT_TRUE(HasLabel("Zoom speed: Instant"));
  ASSERT_TRUE(Click("+"));
  EXPECT_EQ(ZQMobileZoomConfig::Count(), 6);
  EXPECT_TRUE(HasLabel("Step 6: 3.00×"));
}

TEST_F(SettingsWindowTest, PauseMenuSettingsOpensTheWindowForThePauseAndItsFallbackIsTheGamesMenu) {
  Boot();
  auto* go = eng::GameObject::Create("PauseCanvas");
  auto* pause = go->AddComponent<PauseHandler>();
  step(2);
  PauseHandler::TogglePause();
  step(90);
  ASSERT_TRUE(Click("Settings"));
  EXPECT_TRUE(ZQSevenSettingsCompatMenu::IsOpen());
  EXPECT_EQ(ZQSevenSettingsRouter::Caller, ZQSettingsCaller::PauseMenu);
  EXPECT_NE(ZQModernTheme::MenuIcon("control_settingsBtn"), nullptr);
  // Escape closes the window and leaves the pause menu up.
  eng::InputSystem::current().PressKey(eng::KeyCode::Escape);
  step(2);
  eng::InputSystem::current().ReleaseKey(eng::KeyCode::Escape);
  step(2);
  EXPECT_FALSE(ZQSevenSettingsCompatMenu::IsOpen());
  EXPECT_TRUE(pause->isPaused);
  // The pause handler's own settings open the game's menu while paused; it holds the pause.
  EXPECT_TRUE(ZQSevenSettingsRouter::TryInvokePauseSettings());
  step(2);
  ASSERT_NE(SettingsMenu::instance, nullptr);
  EXPECT_TRUE(ZQSevenSettingsRouter::IsSettingsOpen());
  PauseHandler::TogglePause();
  EXPECT_TRUE(pause->isPaused);
  SettingsMenu::instance->Close();
  step(2);
  EXPECT_EQ(SettingsMenu::instance, nullptr);
}

TEST(ModalBackdrop, SizesFollowTheScreenWithinTheirBounds) {
  using B = ZQModernModalBackdrop;
  EXPECT_EQ(B::SceneSize(1280, 720).w, 320);
  EXPECT_EQ(B::SceneSize(1280, 720).h, 180);
  EXPECT_EQ(B::BufferSize(1280, 720).w, 160);
  EXPECT_EQ(B::BufferSize(1280, 720).h, 90);
  EXPECT_EQ(B::SceneSize(400, 240).w, 160);
  EXPECT_EQ(B::BufferSize(400, 240).h, 45);
  EXPECT_EQ(B::TargetSize(3840, 2160).w, 320);
  EXPECT_EQ(B::TargetSize(3840, 2160).h, 180);
}

TEST_F(SettingsWindowTest, BlurIntoReusesItsTargetAndSmoothsAnEdge) {
  Boot();
  auto src = eng::Texture::Create(64, 32, eng::Color::black());
  for (int y = 0; y < 32; ++y)
    for (int x = 32; x < 64; ++x) src->SetPixel(x, y, eng::Color::white());
  eng::TexturePtr target;
  ASSERT_TRUE(ZQModernModalBackdrop::BlurInto(src.get(), target));
  ASSERT_NE(target, nullptr);
  const auto* first = target.get();
  EXPECT_EQ(target->width(), 240);  // 1920 / 8
  ASSERT_TRUE(ZQModernModalBackdrop::BlurInto(src.get(), target));
  EXPECT_EQ(target.get(), first);
  const float mid = target->GetPixel(target->width() / 2, target->height() / 2).r;
  EXPECT_GT(mid, 0.1f);
  EXPECT_LT(mid, 0.9f);
  EXPECT_FALSE(ZQModernModalBackdrop::BlurInto(nullptr, target));
  // The live backdrop is made from a capture, once a frame, never in low-spec mode.
  EXPECT_TRUE(ZQModernModalBackdrop::RenderLive(src.get()));
  EXPECT_FALSE(ZQModernModalBackdrop::RenderLive(src.get()));
  EXPECT_NE(ZQModernModalBackdrop::Live(), nullptr);
  ZQGraphicsQuality::SetLowSpec(true, false);
  EXPECT_EQ(ZQModernModalBackdrop::Live(), nullptr);
}

// Behind the settings window the menu renders its live blur from its own
// background each frame, so the window sits on the blurred strata, not on a
// plain black veil.
TEST_F(SettingsWindowTest, TheMenuFeedsTheLiveBlurBehindItsDialogs) {
  OpenFromMenu();
  step(2);
  EXPECT_GE(ZQModernModalBackdrop::lastRenderFrame, eng::Time::frameCount() - 1);  // rendered this frame or the last
  const eng::TexturePtr live = ZQModernModalBackdrop::Live();
  ASSERT_NE(live, nullptr);
  // The blur is the menu's own picture: the same mean colour, the violet sky above the dark floor.
  ASSERT_NE(ui()->backgroundPicture, nullptr);
  auto mean = [](const eng::Texture& t) {
    eng::Color m{0, 0, 0, 0};
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        const eng::Color c = t.GetPixel(x, y);
        m = {m.r + c.r, m.g + c.g, m.b + c.b, 0};
      }
    const float n = static_cast<float>(t.width() * t.height());
    return eng::Color{m.r / n, m.g / n, m.b / n, 1};
  };
  const eng::Color a = mean(*live), b = mean(*ui()->backgroundPicture);
  EXPECT_NEAR(a.r, b.r, 0.03f);
  EXPECT_NEAR(a.g, b.g, 0.03f);
  EXPECT_NEAR(a.b, b.b, 0.03f);
  const eng::Color top = live->GetPixel(live->width() * 3 / 4, 2), low = live->GetPixel(live->width() * 3 / 4, live->height() - 3);
  EXPECT_GT(top.b, low.b + 0.02f);
  ASSERT_TRUE(Click("X"));
  step(3);
  const int64_t last = ZQModernModalBackdrop::lastRenderFrame;
  step(3);
  EXPECT_EQ(ZQModernModalBackdrop::lastRenderFrame, last);  // no dialog, no blur
}

}  // namespace
}  // namespace menutest
