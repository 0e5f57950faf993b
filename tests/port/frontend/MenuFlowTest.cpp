// The menu driven by scripted clicks, from the first start to the game scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "body/Body.h"
#include "core/ConsoleScript.h"
#include "core/ZQPlatformPaths.h"
#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Prefs.h"
#include "engine/ui/UiCanvas.h"
#include "port/runtime/RuntimeInstallers.h"
#include "port/runtime/ZQAndroidDocumentPicker.h"
#include "port/runtime/ZQDesktopFileChooser.h"
#include "port/frontend/ZQ101RunSettingsOverlay.h"
#include "port/frontend/MenuFixture.h"
#include "run/SaveSystem.h"
#include "world/WorldGeneration.h"

namespace menutest {
namespace {

using Page = ZQModernPreGenUI::Page;
using Modal = ZQModernPreGenUI::Modal;

TEST_F(MenuTest, FirstStartShowsTheWarningThenTheMenuAndHidesTheGamesCanvas) {
  Boot();
  ASSERT_NE(ui(), nullptr);
  EXPECT_EQ(ui()->page, Page::Warning);
  EXPECT_FALSE(ZQModernPreGenUI::IsMainPage());
  // The colour tail of the warning text is shown in the prompt colour.
  auto* label = gui->FindControls("label").back();
  EXPECT_NE(label->text.find("<color=#BFBFBF>Click anywhere to continue</color>"), std::string::npos);
  EXPECT_EQ(label->text.find("</color>"), label->text.rfind("</color>"));
  PassWarning();
  EXPECT_EQ(ui()->page, Page::Menu);
  EXPECT_TRUE(ZQModernPreGenUI::IsMainPage());
  EXPECT_TRUE(PreRunScript::didIntro);
  for (const char* b : {"New Game", "Continue", "Multiplayer", "Tutorial", "Settings", "Exit", "Replay story",
                        "Custom music", "한국어", "English", "简体中文", "日本語", "Español"})
    EXPECT_NE(Button(b), nullptr) << b;
  EXPECT_FALSE(Button("English")->enabled);  // the current language cannot be pressed
  EXPECT_TRUE(HasLabel("v1.0.1f-mobile-v13.2.2"));
  EXPECT_TRUE(HasLabel("SINGLEPLAYER"));
  // The console exists (the menu makes sure of it) and stays shut while the menu is up.
  ASSERT_NE(ConsoleScript::instance, nullptr);
  EXPECT_FALSE(ConsoleScript::instance->enabled());
  EXPECT_FALSE(ConsoleScript::instance->active);
  auto* canvas = PreRunScript::instance->GetComponent<eng::ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_FALSE(canvas->enabled());
  // A later visit of the menu in the same process starts on the menu.
  engine().LoadScene("PreGen");
  step(3);
  for (int i = 0; i < 5 && !(ui() && ui()->initialized); ++i) step();
  EXPECT_EQ(ui()->page, Page::Menu);
}

TEST_F(MenuTest, NewRunNeedsTheBasicCourseThenStartsWithTheChosenSettings) {
  WriteSave(R"({"biome":2,"runTime":10,"character":0})");
  Boot();
  PassWarning();
  // The first press warns once about the training.
  ASSERT_TRUE(Click("New Game"));
  EXPECT_EQ(ui()->modal, Modal::TutorialWarning);
  EXPECT_EQ(ZQPrefs::GetInt("ZQSevenTutorialWarningSeen"), 1);
  ASSERT_TRUE(Click("I know what I'm doing!"));
  EXPECT_TRUE(ZQ101RunSettingsOverlay::IsOpen());
  ASSERT_TRUE(Click("Desolate"));
  ASSERT_TRUE(Click("Begin expedition"));
  // Without the basic course the game's warning shows and nothing else changes.
  EXPECT_EQ(scene(), "PreGen");
  EXPECT_FALSE(ZQ101RunSettingsOverlay::IsOpen());
  EXPECT_TRUE(PreRunScript::instance->tutorialWarning->activeSelf());
  EXPECT_TRUE(SaveSystem::HasSave());
  ASSERT_TRUE(Click("Skip it, I know the basics"));
  EXPECT_EQ(ZQPrefs::GetInt("didbasiccourse"), 1);
  EXPECT_FALSE(PreRunScript::instance->tutorialWarning->activeSelf());
  // The second press goes straight to the run settings.
  ASSERT_TRUE(Click("New Game"));
  EXPECT_EQ(ui()->modal, Modal::None);
  ASSERT_TRUE(ZQ101RunSettingsOverlay::IsOpen());
  EXPECT_EQ(PreRunScript::instance->currentPreset, 3);  // desolate stayed chosen
  ASSERT_TRUE(Click("Begin expedition"));
  EXPECT_FALSE(SaveSystem::HasSave());
  EXPECT_FALSE(SaveSystem::loadedRun);
  EXPECT_EQ(WorldGeneration::GetRunSettingFloat("baselootdensity"), 0.4f);
  EXPECT_EQ(WorldGeneration::GetRunSettingFloat("basetrapdensity"), 1.5f);
  step(60);  // the screen darkens, then the game scene loads
  EXPECT_EQ(scene(), "SampleScene");
  ASSERT_NE(WorldGeneration::world, nullptr);
  EXPECT_EQ(WorldGeneration::GetRunSettingInt("startingsupplies"), 0);
  EXPECT_EQ(ui(), nullptr);  // the front-end died with the menu scene
  ASSERT_NE(ConsoleScript::instance, nullptr);
  EXPECT_TRUE(ConsoleScript::instance->enabled());  // and gave the console back
}

TEST_F(MenuTest, ContinueWithAndWithoutSave) {
  struct Case {
    bool save, basic;
    const char* secondLine;
    const char* endScene;
  };
  const Case cases[] = {{false, true, "No saved exploration", "PreGen"},
                        {true, false, "Resume the saved exploration", "PreGen"},
                        {true, true, "Resume the saved exploration", "SampleScene"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.secondLine) + (c.basic ? " basic" : " untrained"));
    restartEngine();
    if (c.save) WriteSave(R"({"body":{},"limbs":[],"items":[],"itemComponents":[],"biome":3,"runTime":90061.5,"character":2})");
    else SaveSystem::DeleteSave();
    SetPref("didbasiccourse", c.basic ? 1 : 0);
    SetPref("skipintro", 1);
    Boot();
    ASSERT_EQ(ui()->page, Page::Menu);
    ASSERT_NE(Button("Continue"), nullptr);
    EXPECT_NE(Button("Continue")->text.find(c.secondLine), std::string::npos);
    if (c.save) {
      EXPECT_EQ(PreRunScript::instance->saveTimeText, "Continue (01:01:01)");
      EXPECT_EQ(PreRunScript::instance->loadButtonBiome, 4);
    }
    ASSERT_TRUE(Click("Continue"));
    if (!c.save) {
      EXPECT_EQ(ui()->toast, "No saved exploration was found");
      EXPECT_TRUE(HasLabel("No saved exploration was found"));
    }
    if (c.save && !c.basic) {
      EXPECT_TRUE(PreRunScript::instance->tutorialWarning->activeSelf());
    }
    step(60);
    EXPECT_EQ(scene(), c.endScene);
    if (std::string(c.endScene) == "SampleScene") {
      EXPECT_TRUE(SaveSystem::loadedRun);
      EXPECT_EQ(PreRunScript::characterSelected, 2);
      EXPECT_TRUE(SaveSystem::HasSave());  // continuing keeps the save for the loader
    }
  }
}

TEST_F(MenuTest, CorruptSaveLabelsContinueButLeavesItUsable) {
  ZQPlatformPaths::EnsureDirectories();
  eng::Files::WriteAtomic(ZQPlatformPaths::SaveFilePath(), "not a gzip stream at all");
  SetPref("skipintro", 1);
  Boot();
  EXPECT_EQ(PreRunScript::instance->saveTimeText, PreRunScript::kCorruptSaveText);
  EXPECT_EQ(PreRunScript::instance->loadButtonBiome, -1);
  EXPECT_TRUE(PreRunScript::instance->loadButtonInteractable);
  EXPECT_TRUE(Button("Continue")->enabled);
}

TEST_F(MenuTest, TutorialPickerLocksCoursesAndStartsTheFacility) {
  SetPref("skipintro", 1);
  Boot();
  ASSERT_TRUE(Click("Tutorial"));
  EXPECT_EQ(ui()->modal, Modal::TutorialConfirm);
  EXPECT_TRUE(HasLabel("Basic Training"));
  ASSERT_TRUE(Click("▶"));  // first aid needs the second layer
  EXPECT_EQ(ui()->selectedTutorialCourse, 1);
  EXPECT_TRUE(HasLabel("First Aid Course  [LOCKED]"));
  EXPECT_TRUE(HasLabel("Reach the second layer to unlock."));
  EXPECT_FALSE(Button("Start training")->enabled);
  ASSERT_TRUE(Click("Start training"));  // falls through to the dialog's catch region
  EXPECT_EQ(ui()->modal, Modal::TutorialConfirm);
  ASSERT_TRUE(Click("◀"));
  ASSERT_TRUE(Click("◀"));  // from the first course to the last
  EXPECT_EQ(ui()->selectedTutorialCourse, 4);
  ASSERT_TRUE(Click("▶"));
  ASSERT_TRUE(Click("Start training"));
  EXPECT_EQ(ZQPrefs::GetInt("ZQSevenTutorialCourse"), 0);
  EXPECT_EQ(ZQPrefs::GetInt("ZQSevenTutorialFromModern"), 1);
  step(60);
  EXPECT_EQ(scene(), "SampleScene");
  ASSERT_NE(WorldGeneration::world, nullptr);
  EXPECT_EQ(WorldGeneration::world->biomeOverride, WorldGeneration::OverrideSceneType::Tutorial);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("tutorial"), 0);  // the world takes the hand-over
}

TEST_F(MenuTest, RepeatFilterAndTransitionGate) {
  SetPref("skipintro", 1);
  RegisterRuntimeInstallers();  // the document picker and its file chooser
  Boot();
  ui()->Execute(ZQModernPreGenUI::UiAction::Tutorial);
  ui()->Execute(ZQModernPreGenUI::UiAction::TutorialNext);
  ui()->Execute(ZQModernPreGenUI::UiAction::TutorialNext);  // within 0.22 s: dropped
  EXPECT_EQ(ui()->selectedTutorialCourse, 1);
  ui()->Execute(ZQModernPreGenUI::UiAction::TutorialPrev);  // another action runs at once
  EXPECT_EQ(ui()->selectedTutorialCourse, 0);
  ui()->Execute(ZQModernPreGenUI::UiAction::TutorialBack);
  // Multiplayer: the rooms page; without the session runtime it says it is getting ready,
  // and its back arrow fades to the menu.
  ASSERT_TRUE(Click("Multiplayer"));
  EXPECT_EQ(ui()->page, Page::Multiplayer);
  EXPECT_TRUE(HasLabel("MULTIPLAYER"));
  EXPECT_TRUE(HasLabel("Preparing multiplayer…"));
  EXPECT_TRUE(HasLabel("Preparing room list…"));
  const eng::GuiControlRecord* arrow = gui->FindControl("label", "←");
  ASSERT_NE(arrow, nullptr);
  gui->QueueClick(arrow->screenRect.center());
  step(2);
  EXPECT_TRUE(ui()->transitionRunning);
  ui()->Execute(ZQModernPreGenUI::UiAction::Tutorial);  // refused during the fade
  EXPECT_EQ(ui()->modal, Modal::None);
  step(30);
  EXPECT_EQ(ui()->page, Page::Menu);
  // Custom music: the document picker asks for an audio file on its chooser.
  ASSERT_TRUE(Click("Custom music"));
  step(2);
  EXPECT_TRUE(ZQAndroidDocumentPicker::pending);
  ASSERT_NE(ZQDesktopFileChooser::instance, nullptr);
  EXPECT_TRUE(ZQDesktopFileChooser::instance->IsOpen());
  EXPECT_TRUE(HasLabel("Choose a file"));
}

TEST_F(MenuTest, ExitDarkensThenQuits) {
  SetPref("skipintro", 1);
  Boot();
  ASSERT_TRUE(Click("Exit"));
  EXPECT_FALSE(eng::Application::quitRequested());
  step(60);
  EXPECT_TRUE(eng::Application::quitRequested());
  eng::Application::ClearQuit();
}

}  // namespace
}  // namespace menutest

#include "player/DeathScreen.h"
#include "player/GlobalDark.h"
#include "player/PlayerCamera.h"
#include "player/PlayerScreensInstaller.h"
#include "port/frontend/ZQWorldLoadingRecovery.h"

namespace menutest {
namespace {

TEST_F(MenuTest, LoadingOverlayRisesNeverBackwardsAndFadesWhenReady) {
  SetPref("skipintro", 1);
  SetPref("didbasiccourse", 1);
  SetPref("ZQSevenTutorialWarningSeen", 1);
  RegisterPlayerScreens();  // the game scene's unconscious screen holds the opening fade
  Boot();
  ASSERT_TRUE(Click("New Game"));
  ASSERT_TRUE(Click("Begin expedition"));
  for (int i = 0; i < 60 && scene() != "SampleScene"; ++i) step();
  ASSERT_EQ(scene(), "SampleScene");
  auto* overlay = ZQWorldLoadingRecovery::instance;
  ASSERT_NE(overlay, nullptr);
  float last = 0;
  bool sawStage = false, sawMiddle = false;
  for (int i = 0; i < 900 && !overlay->IsWorldReady(); ++i) {
    step();
    EXPECT_GE(overlay->displayedProgress, last);
    last = overlay->displayedProgress;
    if (last > 0.1f && last < 0.9f) sawMiddle = true;
    if (overlay->showOverlay && !overlay->lastStatus.empty() && HasLabel(overlay->lastStatus)) sawStage = true;
  }
  ASSERT_TRUE(overlay->IsWorldReady());
  EXPECT_TRUE(sawMiddle);
  EXPECT_TRUE(sawStage);
  step();
  EXPECT_EQ(overlay->displayedProgress, 1.0f);
  // A new run opens out of a dark fade that clears by itself.
  ASSERT_NE(DeathScreen::main, nullptr);
  EXPECT_GT(DeathScreen::main->blackAmount, 0.6f);
  ASSERT_NE(PlayerCamera::main, nullptr);
  EXPECT_TRUE(PlayerCamera::main->mainView->activeInHierarchy());
  step(30);
  EXPECT_FALSE(overlay->showOverlay);
  EXPECT_LT(DeathScreen::main->blackAmount, 0.6f);
  EXPECT_FALSE(HasLabel("VESSRIN: DRIFT"));
  // A fade the game starts once the world is ready runs to black.
  GlobalDark::main->Darken();
  step(20);
  EXPECT_GT(GlobalDark::main->darkProgress, 0.3f);
  step(40);
  // The next layer: the world generates again and the overlay starts over from 0%.
  WorldGeneration::world->generatingWorld = true;
  WorldGeneration::world->ZQResetLoadingProgress("");
  step(2);
  EXPECT_TRUE(overlay->showOverlay);
  EXPECT_EQ(overlay->overlayAlpha, 1.0f);
  EXPECT_EQ(overlay->displayedProgress, 0.0f);
  EXPECT_TRUE(HasLabel("0%"));
}

}  // namespace
}  // namespace menutest

#include "engine/input/Input.h"

namespace menutest {
namespace {

class MenuTouchTest : public MenuTest {
 protected:
  // A finger put down and lifted at a GUI point (the input layer counts y from the bottom).
  void Tap(eng::Vector2 guiPoint) {
    auto& in = eng::InputSystem::current();
    eng::Vector2 p{guiPoint.x, 1080 - guiPoint.y};
    in.BeginTouch(7, p);
    step();
    in.EndTouch(7);
    step(2);
    step(15);
  }
};

TEST_F(MenuTouchTest, TapsReachRegionsOnceAndDialogsCatchTheRest) {
  SetPref("skipintro", 1);
  Boot();
  Tap({20, 20});  // anywhere on the warning page
  EXPECT_EQ(ui()->page, Page::Menu);
  step(60);
  Tap(Button("Tutorial")->screenRect.center());
  ASSERT_EQ(ui()->modal, Modal::TutorialConfirm);
  Tap(Button("▶")->screenRect.center());
  EXPECT_EQ(ui()->selectedTutorialCourse, 1);  // one tap, one step, though the touch is also a click
  Tap(Button("Start training")->screenRect.center());  // disabled: the catch region takes it
  EXPECT_EQ(ui()->modal, Modal::TutorialConfirm);
  Tap({5, 5});  // outside the panel: nothing
  EXPECT_EQ(ui()->modal, Modal::TutorialConfirm);
  Tap(Button("Back")->screenRect.center());
  EXPECT_EQ(ui()->modal, Modal::None);
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

TEST_F(MenuTest, EscapeClosesTheRunSettingsAndTheMenuComesBack) {
  SetPref("skipintro", 1);
  SetPref("ZQSevenTutorialWarningSeen", 1);
  Boot();
  ASSERT_TRUE(Click("New Game"));
  ASSERT_TRUE(ZQ101RunSettingsOverlay::IsOpen());
  EXPECT_EQ(Button("New Game"), nullptr);  // the menu draws nothing of its own meanwhile
  eng::InputSystem::current().PressKey(eng::KeyCode::Escape);
  step();
  eng::InputSystem::current().ReleaseKey(eng::KeyCode::Escape);
  step(2);
  EXPECT_FALSE(ZQ101RunSettingsOverlay::IsOpen());
  EXPECT_NE(Button("New Game"), nullptr);
  EXPECT_EQ(scene(), "PreGen");
}

}  // namespace
}  // namespace menutest
