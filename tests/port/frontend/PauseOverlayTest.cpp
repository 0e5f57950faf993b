// The port's pause: the quotes per language, the pause state that freezes
// time while a pause screen is fully open, the pause panel's repairs and the
// overlay drawn over the brightness panel with its stepper and give-up.
#include <gtest/gtest.h>

#include "additions/ZQSelfDestructController.h"
#include "core/Locale.h"
#include "core/ZQLanguageRuntime.h"
#include "core/ZQPrefs.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvasGroup.h"
#include "engine/ui/UiText.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PauseHandler.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "port/frontend/GameSceneFixture.h"
#include "port/frontend/ZQGameplayUIRecovery.h"
#include "port/frontend/ZQLanguageV106.h"
#include "port/frontend/ZQNativePauseState.h"
#include "port/frontend/ZQPauseMenuFix.h"
#include "port/touch/ZQPointerTouchShield.h"
#include "port/frontend/ZQSevenPauseQuotes.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "port/frontend/ZQSevenSettingsRouter.h"

namespace gamescenetest {
namespace {

using PauseTest = GameSceneTest;

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// --- Quotes -----------------------------------------------------------------------------

TEST_F(PauseTest, QuoteResourcesFollowTheLanguageCode) {
  using Q = ZQSevenPauseQuotes;
  EXPECT_EQ(Q::ResourceCandidates("ko-KR"), (std::vector<std::string>{"ZQ7/Lang/KO", "Lang/KO", "Lang/ko-KR", "ZQLanguages/ko-KR"}));
  EXPECT_EQ(Q::ResourceCandidates("JA"), (std::vector<std::string>{"ZQLanguages/ja-JP", "Lang/ja-JP", "ZQ7/Lang/JA"}));
  EXPECT_EQ(Q::ResourceCandidates("pt-BR"), (std::vector<std::string>{"ZQLanguages/pt-BR", "Lang/pt-BR", "ZQ7/Lang/pt-BR"}));
  EXPECT_EQ(Q::ResourceCandidates("Chinese")[0], "ZQLanguages/zh-CN");
  // The game's language files keep their quotes by situation (an object): the next candidate serves.
  for (const char* code : {"EN", "KO", "zh-CN", "ja-JP", "es-ES"}) {
    SCOPED_TRACE(code);
    const auto& q = Q::GetQuotes(code);
    ASSERT_FALSE(q.empty());
    for (const auto& s : q) EXPECT_FALSE(eng::Trim(s).empty());
  }
  EXPECT_TRUE(Contains(Q::GetQuotes("ko-KR"), "숨을 쉬어. 어둠은 어디 가지 않아."));
  EXPECT_TRUE(Contains(Q::GetQuotes("ja-JP"), "喉が渇く前に飲め。"));
  // A language without quotes is cached empty and the pick falls back to English.
  EXPECT_TRUE(Q::GetQuotes("pt-BR").empty());
}

TEST_F(PauseTest, TheCurrentQuoteHoldsUntilTheLanguageChanges) {
  Boot();
  std::string err;
  ASSERT_TRUE(ZQLanguageV106::Apply("EN", err)) << err;
  step(2);
  const std::string first = ZQSevenPauseQuotes::GetCurrentPauseQuote();
  EXPECT_TRUE(Contains(ZQSevenPauseQuotes::GetQuotes("EN"), first));
  EXPECT_EQ(ZQSevenPauseQuotes::GetCurrentPauseQuote(), first);
  ASSERT_TRUE(ZQLanguageV106::Apply("zh-CN", err)) << err;
  step(2);
  EXPECT_TRUE(Contains(ZQSevenPauseQuotes::GetQuotes("zh-CN"), ZQSevenPauseQuotes::GetCurrentPauseQuote()));
}

// --- Pause state ------------------------------------------------------------------------

TEST_F(PauseTest, SettingsFromThePauseFreezeTimeOnceFullyOpenAndCloseWithinTheFrame) {
  Boot();
  ASSERT_NE(ZQNativePauseState::instance, nullptr);
  ASSERT_TRUE(ZQSevenSettingsRouter::OpenFromPause());
  stepReal(0.5f);
  EXPECT_FALSE(ZQNativePauseState::IsFrozen());
  EXPECT_EQ(eng::Time::timeScale(), 1);
  stepReal(0.15f);
  EXPECT_TRUE(ZQNativePauseState::IsFrozen());
  EXPECT_EQ(eng::Time::timeScale(), 0);
  // The speed keys change nothing meanwhile.
  cam->SetTimeScale(PlayerCamera::SpeedType::Fast, true, false);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  ZQSevenSettingsRouter::MarkClosed();
  step(1);
  EXPECT_FALSE(ZQNativePauseState::IsFrozen());
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(PauseTest, MultiplayerNeverFreezesAndASceneLoadResumes) {
  Boot();
  ZQMultiplayerState::Enabled = true;
  OpenPause();
  stepReal(1);
  EXPECT_FLOAT_EQ(ZQNativePauseState::instance->Progress, 1);
  EXPECT_FALSE(ZQNativePauseState::IsFrozen());
  EXPECT_EQ(eng::Time::timeScale(), 1);
  ZQMultiplayerState::Enabled = false;
  step(1);
  EXPECT_TRUE(ZQNativePauseState::IsFrozen());
  engine().LoadScene("PreGen");
  step(2);
  EXPECT_FALSE(ZQNativePauseState::IsFrozen());
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(PauseTest, OnlySettingsButtonsOfThePanelOpenThePortsWindow) {
  Boot();
  eng::GameObject* panel = ZQPauseMenuFix::FindPanel();
  ASSERT_EQ(panel, cam->brightnessPanel);
  int native = 0;
  auto button = [&](const char* label) {
    auto* go = eng::GameObject::Create(label, panel);
    auto* b = go->AddComponent<eng::ui::Button>();
    eng::GameObject::Create("Text", go)->AddComponent<eng::ui::Text>()->SetText(label);
    b->onClick.AddListener([&] { ++native; });
    return b;
  };
  auto* settings = button("  Settings ");
  auto* jp = button("設定");
  auto* setup = button("Setup");
  ZQPauseMenuFix::RouteSettingsButton(panel);
  ZQPauseMenuFix::RouteSettingsButton(panel);  // once per button
  EXPECT_NE(settings->GetComponent<ZQSevenPauseSettingsMarker>(), nullptr);
  EXPECT_NE(jp->GetComponent<ZQSevenPauseSettingsMarker>(), nullptr);
  EXPECT_EQ(setup->GetComponent<ZQSevenPauseSettingsMarker>(), nullptr);
  // The repair laid the panel's touch shield when it first saw the panel; once is enough.
  ASSERT_EQ(panel->GetComponentsInChildren<ZQPointerTouchShield>(true).size(), 1u);
  ZQPauseMenuFix::EnsureTouchShield(panel);
  const auto shields = panel->GetComponentsInChildren<ZQPointerTouchShield>(true);
  ASSERT_EQ(shields.size(), 1u);
  EXPECT_EQ(shields[0]->gameObject()->name(), ZQPauseMenuFix::kShieldName);
  setup->onClick.Invoke();
  EXPECT_EQ(native, 1);
  settings->onClick.Invoke();
  EXPECT_EQ(native, 1);
  EXPECT_TRUE(ZQSevenSettingsCompatMenu::IsOpen());
  EXPECT_EQ(ZQSevenSettingsRouter::Caller, ZQSettingsCaller::PauseMenu);
  // Closing for the self-destruct shuts the window and the pause and runs time again.
  OpenPause();
  stepReal(1);
  ZQPauseMenuFix::CloseForSelfDestruct(true);
  EXPECT_FALSE(ZQSevenSettingsCompatMenu::IsOpen());
  EXPECT_FALSE(PauseOpen());
  EXPECT_FALSE(PauseHandler::paused());
  EXPECT_EQ(eng::Time::timeScale(), 1);
  step(2);
  EXPECT_FALSE(PauseOpen());
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

// --- The overlay ------------------------------------------------------------------------

TEST_F(PauseTest, TheOverlayShowsTitleQuoteAndBrightnessAndReturnResumes) {
  Boot();
  stepReal(0.5f);
  OpenPause();
  ASSERT_TRUE(PauseOpen());
  EXPECT_NE(gui->FindControl("label", "Pause"), nullptr);
  EXPECT_NE(gui->FindControl("label", ZQSevenPauseQuotes::GetCurrentPauseQuote()), nullptr);
  EXPECT_NE(gui->FindControl("label", "Brightness  0%"), nullptr);
  EXPECT_NE(PauseButton("Give up"), nullptr);
  // The game's own overlay stays hidden under the port's.
  for (auto* r : gui->FindControls("button")) EXPECT_NE(r->text, Locale::GetOther("pauseresume"));
  stepReal(1);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  ASSERT_TRUE(Click("Return"));
  EXPECT_FALSE(PauseOpen());
  EXPECT_FALSE(PauseHandler::paused());
  EXPECT_EQ(eng::Time::timeScale(), 1);
  // The key opens the pause again and closes it at once, with time running in the same frame.
  OpenPause();
  EXPECT_TRUE(PauseOpen());
  stepReal(1);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  PauseHandler::TogglePause();
  step(1);
  EXPECT_FALSE(PauseOpen());
  EXPECT_FALSE(ZQNativePauseState::IsFrozen());
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(PauseTest, TheBrightnessStepperClampsToTheEnds) {
  Boot();
  stepReal(0.5f);
  OpenPause();
  ZQPrefs::SetFloat("gamma", 0.98f);
  ASSERT_TRUE(Click("+"));
  EXPECT_FLOAT_EQ(ZQPrefs::GetFloat("gamma", -1), 1);
  EXPECT_NE(gui->FindControl("label", "Brightness  100%"), nullptr);
  ZQPrefs::SetFloat("gamma", 0.02f);
  ASSERT_TRUE(Click("−"));
  EXPECT_FLOAT_EQ(ZQPrefs::GetFloat("gamma", -1), 0);
}

TEST_F(PauseTest, FourGiveUpPressesConfirmThenStartTheSelfDestruct) {
  Boot();
  stepReal(0.5f);
  OpenPause();
  const char* labels[] = {"pausegiveup2", "pausegiveup3", "pausegiveup4"};
  std::string current = Locale::GetOther("pausegiveup");
  for (const char* next : labels) {
    ASSERT_TRUE(Click(current)) << current;
    current = Locale::GetOther(next);
    EXPECT_NE(PauseButton(current), nullptr) << current;
    EXPECT_FALSE(ZQSelfDestructController::IsActive());
  }
  EXPECT_EQ(ZQGameplayUIRecovery::instance->quitPressCount, 3);
  ASSERT_TRUE(Click(current));
  EXPECT_EQ(ZQGameplayUIRecovery::instance->quitPressCount, 4);
  EXPECT_TRUE(ZQSelfDestructController::IsActive());
  EXPECT_FALSE(PauseOpen());
  EXPECT_EQ(eng::Time::timeScale(), 1);
  // Closing and reopening keeps the count; a body alive again starts over.
  body->brainHealth = 0;
  step(2);
  body->brainHealth = 100;
  step(2);
  EXPECT_EQ(ZQGameplayUIRecovery::instance->quitPressCount, 0);
}

TEST_F(PauseTest, TheQualityOfLifeShortcutLeavesOnTheFirstPress) {
  ZQQoLMobileAdapter::Configure(true);
  ZQQoLMobileRuntime::SetSkipExitAnimation(true);
  Boot();
  stepReal(0.5f);
  OpenPause();
  ASSERT_TRUE(Click(Locale::GetOther("pausegiveup")));
  EXPECT_FALSE(ZQSelfDestructController::IsActive());
  EXPECT_EQ(scene(), "PreGen");
}

TEST_F(PauseTest, AFingerHeldThroughTheLoadCannotPressAndOneTapActsOnce) {
  in().BeginTouch(1, {100, 100});
  Boot();
  OpenPause();
  const auto* ret = PauseButton("Return");
  ASSERT_NE(ret, nullptr);
  EXPECT_FALSE(ret->enabled);
  stepReal(1);
  EXPECT_FALSE(PauseButton("Return")->enabled);  // still held
  in().EndTouch(1);
  step(2);
  EXPECT_TRUE(PauseButton("Return")->enabled);
  // A tap on "+" is both a touch that ends inside it and an emulated click: one step.
  const eng::Vector2 plus = PauseButton("+")->screenRect.center();
  const eng::Vector2 screen = gui->screenSize();
  in().BeginTouch(2, {plus.x, screen.y - plus.y});
  step(1);
  in().EndTouch(2);
  gui->QueueClick(plus);
  step(3);
  EXPECT_FLOAT_EQ(ZQPrefs::GetFloat("gamma", -1), 0.05f);
}

// The touch screen's pause view hides the panel behind a transparent canvas group and
// stands in for it: neither the port's overlay nor the game's own menu draws or answers.
TEST_F(PauseTest, APanelHiddenByThePauseViewDrawsNeitherOverlay) {
  Boot();
  stepReal(0.5f);
  OpenPause();
  ASSERT_TRUE(PauseOpen());
  const eng::GuiControlRecord* ret = PauseButton("Return");
  ASSERT_NE(ret, nullptr);
  const eng::Vector2 at = ret->screenRect.center();
  auto* group = PauseHandler::main->pauseContainer->AddComponent<eng::ui::CanvasGroup>();
  group->alpha = 0;
  step(2);
  EXPECT_TRUE(PauseHandler::main->ContainerHidden());
  EXPECT_EQ(gui->FindControl("label", "Pause"), nullptr);
  EXPECT_EQ(PauseButton("Return"), nullptr);
  for (auto* r : gui->FindControls("button")) EXPECT_NE(r->text, Locale::GetOther("pauseresume"));
  gui->QueueClick(at);
  step(2);
  stepReal(0.25f);
  EXPECT_TRUE(PauseHandler::paused());
  group->alpha = 1;  // shown again: the port's overlay is back
  step(2);
  EXPECT_NE(PauseButton("Return"), nullptr);
}

}  // namespace
}  // namespace gamescenetest
