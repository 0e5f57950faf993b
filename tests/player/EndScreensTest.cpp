// The unconscious and end screens, the receipt, leaving the run, and the pause
// menu, on the items fixture's player with the body's own steps held still.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "additions/SteamManager.h"
#include "additions/ZQSelfDestructController.h"
#include "core/Locale.h"
#include "core/ZQPlatformPaths.h"
#include "core/ZQPrefs.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "player/DeathScreen.h"
#include "player/EndScreensFixture.h"
#include "player/GlobalDark.h"
#include "player/PauseHandler.h"
#include "run/SaveSystem.h"

namespace {

using EndScreensTest = playertest::EndScreensFixture;

// Puts the player into unconsciousness, death or a pause by setting vitals and global state
// directly, steps the engine, and reads the outcome from the screen, the pause menu, the
// controller and the stored preferences. The body is disabled, so a vital keeps its value until
// the test changes it, and a death is undone simply by restoring it. The death screen and the
// pause menu meet in the controller's didDeathScreen: while it is set, the pause closes and
// refuses to open. Waits are given in seconds and run as frames of 1/60 s, so the checks on either
// side of a wait bracket when something happens.
TEST_F(EndScreensTest, UnconsciousScreenDarkensSpeedsTimeAndReddensForADyingBrain) {
  body->consciousness = 19;
  stepReal(0.5f);
  EXPECT_FLOAT_EQ(screen->blackAmount, 0.965f);
  EXPECT_TRUE(screen->wasUnconscious);
  step(2);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 25);
  stepReal(4);
  // The fade goes up in steps of 0.3334, so three of them end at 1.0002, slightly past full.
  EXPECT_NEAR(screen->sleepColor.a, 3 * 0.3334f, 1e-5);  // bar, trace and caption fully shown after 4 s
  EXPECT_TRUE(screen->ecgActive);
  body->consciousness = 2;
  body->bloodPressure = 5;  // the brain is dying
  step(2);
  // A dying brain slows the rush of time from 25 to 3.5, takes the green out of the colour and
  // puts "!!" before the caption.
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 3.5f);
  EXPECT_EQ(screen->sleepColor.g, 0);
  EXPECT_EQ(screen->consciousnessText.substr(0, 2), "!!");
  body->consciousness = 40;
  body->bloodPressure = 120;
  // One step is enough to wake: the speed returns to 1 without a fade.
  step(1);
  EXPECT_FALSE(screen->wasUnconscious);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(EndScreensTest, DeathShowsTheEndScreenDeletesTheSaveAndPrintsTheReceipt) {
  world->biomeDepth = 5;
  cam->caloriesConsumed = 1234;
  // The content does not matter, as the test looks just at whether a save exists afterwards.
  ASSERT_TRUE(eng::Files::WriteAtomic(ZQPlatformPaths::SaveFilePath(), "x"));
  body->consciousness = 0;
  body->brainHealth = 0;
  stepReal(0.4f);
  EXPECT_FALSE(cam->didDeathScreen);  // the darkness is still climbing toward 1
  // Brings the total to 0.6 s, so the end screen has to appear between 0.4 s and 0.6 s after
  // death.
  stepReal(0.2f);
  ASSERT_TRUE(cam->didDeathScreen);
  EXPECT_TRUE(screen->endScreenShown);
  EXPECT_FALSE(SaveSystem::HasSave());
  EXPECT_EQ(ZQPrefs::GetInt("deathcount"), 1);
  EXPECT_TRUE(ZQAchievements::Has("EXPECTEDOUTCOME"));
  EXPECT_TRUE(ZQAchievements::Has("CONSOLATIONPRIZE"));
  EXPECT_EQ(screen->receipt[11], "1234cal");
  EXPECT_EQ(screen->receipt[3].substr(screen->receipt[3].size() - 7), "-TRN-01");
  EXPECT_EQ(screen->receipt[1].substr(0, 5), "2XXX-");
  EXPECT_EQ(screen->receiptPos, DeathScreen::kReceiptHidden);
  // The first part covers the wait before printing and the second the paper's slide into place.
  stepReal(3.6f + 0.7f);
  EXPECT_EQ(screen->receiptPos, DeathScreen::kReceiptPrinted);
  stepReal(1);
  EXPECT_EQ(screen->receiptPos, DeathScreen::kReceiptPrinted);  // waits for the click
  // Sets what a click on the paper would set; the receipt stays put until then.
  screen->receiptClicked = true;
  stepReal(0.7f);
  EXPECT_EQ(screen->receiptPos, DeathScreen::kReceiptTorn);

  // Keeps the text in memory instead of the system's clipboard, so it has to come before the copy.
  eng::Clipboard::UseMemoryBackend(true);
  screen->CopyEndPaperToClipboard();
  std::string text = eng::Clipboard::GetText();
  // 13 line breaks make 14 lines, as the text ends with the count and not with a break.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
  EXPECT_EQ(text.substr(text.size() - 2), " 1");  // the death count ends the paper
}

TEST_F(EndScreensTest, FastDeathStartsAtCardiacArrestAndARevivalWithdrawsTheScreen) {
  ZQPrefs::SetInt(DeathScreen::kFastDeathPref, 1);
  // The brain is still alive here: with the fast setting a heart rate this low is enough by
  // itself.
  body->heartRate = 10;
  step(1);
  ASSERT_TRUE(cam->didDeathScreen);
  // Two presses are left standing so that the return to 0 below shows the revival clearing them.
  pause->timesQuitPressed = 2;
  body->heartRate = 70;
  step(1);
  EXPECT_FALSE(cam->didDeathScreen);
  EXPECT_FALSE(screen->endScreenShown);
  EXPECT_EQ(screen->receiptPos, DeathScreen::kReceiptHidden);
  EXPECT_EQ(pause->timesQuitPressed, 0);
}

TEST_F(EndScreensTest, ADeathInAMultiplayerSessionKeepsTheSave) {
  // The flag is static and outlives the test, hence the reset at the end.
  ZQMultiplayerState::Enabled = true;
  ASSERT_TRUE(eng::Files::WriteAtomic(ZQPlatformPaths::SaveFilePath(), "x"));
  ZQPrefs::SetInt(DeathScreen::kFastDeathPref, 1);
  body->brainHealth = 0;
  step(2);
  EXPECT_TRUE(cam->didDeathScreen);
  // The same death outside a session deletes this file.
  EXPECT_TRUE(SaveSystem::HasSave());
  ZQMultiplayerState::Enabled = false;
}

TEST_F(EndScreensTest, TheMoodFigureRoundsHalvesToEven) {
  ZQPrefs::SetInt(DeathScreen::kFastDeathPref, 1);
  // The average is divided by ten and a half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4
  // and -2.5 gives -2. Rounding halves up would turn the first into 3.
  for (auto [avg, figure] : std::vector<std::pair<float, const char*>>{{25, "2"}, {35, "4"}, {-25, "-2"}}) {
    // Every entry gets the same value, so the average is exactly that value.
    body->lastHappiness.fill(avg);
    body->brainHealth = 0;
    step(1);
    ASSERT_TRUE(cam->didDeathScreen);
    std::string mood = Locale::GetOther(std::string("moodrange") + figure);
    // The receipt prints in capitals. The unsigned char parameter matters because toupper is
    // undefined for negative values.
    std::transform(mood.begin(), mood.end(), mood.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(screen->receipt[7], mood) << avg;
    // Revives the player so that the next round is a new death with a new receipt.
    body->brainHealth = 100;
    step(1);
  }
}

TEST_F(EndScreensTest, TheEndSequenceOfAnEndingReportsAShortRun) {
  SaveSystem::savedRunTime = 2 * 3600 + 59 * 60;
  // No step follows, so the checks below rely on the routine's first part running as soon as it is
  // started.
  screen->StartRoutine(screen->EndSequence(DeathScreen::Escape));
  EXPECT_TRUE(ZQAchievements::Has("INANDOUT"));
  EXPECT_EQ(screen->endPicture, DeathScreen::Cutscene);
  EXPECT_EQ(screen->receipt[9].substr(0, 5), "02:59");
  // 90061 s is one day, one hour, one minute and one second, yet the text has just three fields.
  EXPECT_EQ(DeathScreen::RunTimeText(90061), "01:01:01");
}

// --- Pause menu ------------------------------------------------------------------------

TEST_F(EndScreensTest, PauseStopsTimeOnlyOnceFullyOpenAndResumesAtNormalSpeed) {
  // The fast speed is 5, a value that shows below whether the pause touched it.
  cam->SetTimeScale(PlayerCamera::SpeedType::Fast, false, false);
  PauseHandler::TogglePause();
  stepReal(0.3f);
  // At 0.3 s the overlay is still opening and time has not been stopped, so the speed stays at 5
  // after this.
  PauseHandler::TogglePause();  // resumed before the overlay was fully open
  stepReal(0.3f);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 5);
  stepReal(0.5f);
  EXPECT_FALSE(pause->pauseContainer->activeSelf());

  PauseHandler::TogglePause();
  stepReal(0.7f);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
  EXPECT_TRUE(cam->brightnessPanel->activeSelf());
  PauseHandler::TogglePause();
  step(1);
  // After a full pause the speed is 1, not the 5 from before.
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(EndScreensTest, InAMultiplayerSessionTimeRunsAndGiveUpLeavesAtOnce) {
  ZQMultiplayerState::Enabled = true;
  PauseHandler::TogglePause();
  stepReal(0.8f);
  EXPECT_TRUE(pause->pauseContainer->activeSelf());
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  // One press is enough here and is not counted. The scene changes during the following step, not
  // inside the call.
  pause->TryQuit();
  EXPECT_EQ(pause->timesQuitPressed, 0);
  step(1);
  EXPECT_EQ(sceneName(), "PreGen");
  ZQMultiplayerState::Enabled = false;
}

TEST_F(EndScreensTest, GiveUpEscalatesOverFourPresses) {
  PauseHandler::TogglePause();
  stepReal(0.8f);
  const eng::Color colors[3] = {{1, 0.8f, 0.8f, 1}, {1, 0.5f, 0.5f, 1}, {1, 0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    pause->TryQuit();
    EXPECT_EQ(pause->quitButtonColor, colors[i]);
    // The texts run one ahead of the presses: the first press shows number 2, the third number 4,
    // and the fourth below number 5.
    EXPECT_EQ(pause->quitTooltipTitle, Locale::GetOther("pausegiveup" + std::to_string(i + 2)));
  }
  pause->TryQuit();
  EXPECT_EQ(pause->quitButtonColor, (eng::Color{0.3f, 0, 0, 1}));
  EXPECT_EQ(pause->quitTooltipText, Locale::GetOther("pausegiveup5dsc"));
  EXPECT_FALSE(pause->isPaused);  // the overlay closes for the self-destruct
  EXPECT_TRUE(ZQSelfDestructController::IsActive());  // the fourth press starts the self-destruct
  // A further press leaves the colour at its last stage.
  pause->TryQuit();
  EXPECT_EQ(pause->quitButtonColor, (eng::Color{0.3f, 0, 0, 1}));
}

TEST_F(EndScreensTest, QuoteCategoryFollowsTheFirstRuleThatHolds) {
  struct Case {
    const char* want;
    std::function<void()> set;
  };
  // The order of the rules shows where a case meets several: the first also has a failing body but
  // is combat, and the third has a high mood but the cargo wins.
  for (const Case& c : std::vector<Case>{
           {"combat", [&] { cam->threatMusicTime = 5; body->bloodPressure = 5; body->consciousness = 1; }},
           {"combatelder", [&] { cam->threatMusicTime = 5; cam->currentThreatTheme = 15; }},
           {"cargoembedded", [&] { body->hasCargo = true; body->happiness = 100; }},
           {"normal", [&] { body->happiness = 50; }},
           {"depressed", [&] { body->happiness = -50; }},
       }) {
    // Each case sets just what it needs, so everything the rules read here goes back to neutral
    // first.
    cam->threatMusicTime = 0;
    cam->currentThreatTheme = 0;
    body->hasCargo = false;
    body->bloodPressure = 120;
    body->consciousness = 100;
    body->happiness = 0;
    c.set();
    EXPECT_EQ(PauseHandler::QuoteCategory(), c.want) << "mood " << body->totalHappiness();
  }
}

TEST_F(EndScreensTest, ADeathScreenClosesAnOpenPauseAndRefusesANewOne) {
  PauseHandler::TogglePause();
  stepReal(0.8f);
  ZQPrefs::SetInt(DeathScreen::kFastDeathPref, 1);
  body->brainHealth = 0;
  step(2);  // the pause reads the screen's state a frame later, before the controller's steps
  ASSERT_TRUE(cam->didDeathScreen);
  EXPECT_FALSE(pause->isPaused);
  // Toggling is refused while the end screen is up, so the state stays unpaused.
  PauseHandler::TogglePause();
  EXPECT_FALSE(pause->isPaused);
}

TEST_F(EndScreensTest, TheTutorialsGiveUpButtonIsTheExit) {
  world->biomeOverride = WorldGeneration::OverrideSceneType::Tutorial;
  // A second handler is made because the fixture's own was created before the tutorial was set.
  auto* p2 = eng::GameObject::Create("PauseCanvas2")->AddComponent<PauseHandler>();
  step(1);
  EXPECT_TRUE(p2->quitShowsExit);
  EXPECT_EQ(p2->quitTooltipTitle, Locale::GetOther("pauseexit"));
  // Leaves at the first press without counting it, unlike giving up in an ordinary run.
  p2->TryQuit();
  EXPECT_EQ(p2->timesQuitPressed, 0);
  step(1);
  EXPECT_EQ(sceneName(), "PreGen");
}

}  // namespace
