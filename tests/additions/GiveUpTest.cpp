// Leaving a run: the exit decision, the give-up presses of a living single
// player, the self-destruct and its end through the death screen, on the items
// fixture's player with the body's own steps held still.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "additions/SteamManager.h"
#include "additions/ZQExitBehavior.h"
#include "additions/ZQSelfDestructController.h"
#include "additions/ZQSelfDestructSpeechGuard.h"
#include "body/BodyServices.h"
#include "core/ZQPlatformPaths.h"
#include "core/ZQPrefs.h"
#include "engine/audio/AudioSystem.h"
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

// Drives the ways of leaving a run and checks which ones count as giving up. A living single
// player's exit requests add up on one controller, and the fourth starts a self-destruct that runs
// on through death, a ragdoll preview and the death screen. A dead player, a multiplayer session,
// the tutorial and a saved run go to the PreGen scene without that countdown. The tests observe it
// through recorded sounds and haptics, which are cleared before each test because the expected
// counts are absolute.
class GiveUpTest : public playertest::EndScreensFixture {
 protected:
  void SetUp() override {
    playertest::EndScreensFixture::SetUp();
    eng::AudioSystem::current().ClearRecord();
    body_services::ClearRecent();
  }
  std::vector<float> Pitches(const std::string& clip) {
    std::vector<float> out;
    for (const auto& r : eng::AudioSystem::current().played())
      if (r.clip == clip) out.push_back(r.pitch);
    return out;
  }
  int Haptics(const std::string& prefix) {
    const auto& h = body_services::RecentHaptics();
    // A match at position 0 is a starts-with test, so cues that carry a suffix after the colon are
    // counted whatever that suffix is.
    return static_cast<int>(std::count_if(h.begin(), h.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }
  ZQSelfDestructController* controller() { return ZQSelfDestructController::instance; }
};

TEST_F(GiveUpTest, FourExitRequestsCountDownToASelfDestructThatEndsTheRun) {
  // A save must exist beforehand, or the check at the end that the run's save is gone would pass
  // without proving anything.
  ASSERT_TRUE(eng::Files::WriteAtomic(ZQPlatformPaths::SaveFilePath(), "x"));
  for (int i = 1; i <= 3; ++i) {
    DeathScreen::ToMainMenu();
    step(1);
    EXPECT_NE(sceneName(), "PreGen") << i;  // a living player does not leave
    // The controller is looked up again on each pass and checked for null before its press count
    // is read.
    ASSERT_NE(controller(), nullptr);
    EXPECT_EQ(controller()->legacyPresses, i);
    EXPECT_FALSE(ZQSelfDestructController::IsActive());
  }
  DeathScreen::ToMainMenu();
  // One tap sound per press, each lower than the last: 1.0, 0.75, 0.6, then 0.35 on the press that
  // starts the sequence.
  EXPECT_EQ(Pitches("selfharmtap"), (std::vector<float>{1.0f, 0.75f, 0.6f, 0.35f}));
  EXPECT_EQ(Haptics("SelfHarmTap:"), 4);
  EXPECT_TRUE(ZQSelfDestructController::IsActive());
  // The count goes back to zero as the sequence begins, so presses made during it cannot add up to
  // a second start.
  EXPECT_EQ(controller()->legacyPresses, 0);
  EXPECT_EQ(Pitches("selfdestruct1").size(), 1u);
  EXPECT_FALSE(SaveSystem::CanSaveMidLayer());
  // Requests during the sequence are ignored, and the pause stays shut.
  DeathScreen::ToMainMenu();
  ZQSelfDestructController::BeginFrom701Pause();
  PauseHandler::TogglePause();
  EXPECT_FALSE(pause->isPaused);
  // Still four taps and one opening line: the ignored requests made neither sound.
  EXPECT_EQ(Pitches("selfharmtap").size(), 4u);
  EXPECT_EQ(Pitches("selfdestruct1").size(), 1u);
  EXPECT_EQ(controller()->legacyPresses, 0);

  // A sped-up game is held at normal speed while the body lives.
  eng::Time::SetTimeScale(5);
  step(1);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  stepReal(3.05f);
  EXPECT_FLOAT_EQ(body->eyeCloseTime, 10);
  EXPECT_TRUE(body->alive());
  // Together with the 3.05 s before, this makes 4.2 s of real time since the single frame above,
  // and death falls within this second stretch.
  stepReal(1.15f);
  EXPECT_EQ(Pitches("selfdestruct2").size(), 1u);
  EXPECT_FALSE(body->alive());
  EXPECT_FALSE(ZQSelfDestructController::IsActive());
  EXPECT_FLOAT_EQ(body->limbs[0]->skinHealth, 0);
  EXPECT_FLOAT_EQ(body->limbs[0]->bleedAmount, 100);
  EXPECT_EQ(Haptics("SelfDestructPulse:"), 17);  // the sixteen countdown pulses and the blast
  EXPECT_EQ(Haptics("Death"), 1);
  // The limp body stays in view for the preview, then the ordinary death screen ends the run.
  EXPECT_TRUE(ZQSelfDestructController::RagdollPreviewActive());
  // The default preview is 1.25 s, so 1.1 s after the last check is still inside it. The next 0.9
  // s brings the total to 2.0 s, past its end.
  stepReal(1.1f);
  EXPECT_FALSE(cam->didDeathScreen);
  EXPECT_LT(screen->blackAmount, 0.3f);
  stepReal(0.9f);
  EXPECT_TRUE(cam->didDeathScreen);
  EXPECT_TRUE(screen->endScreenShown);
  EXPECT_FALSE(SaveSystem::HasSave());
  EXPECT_TRUE(ZQAchievements::Has("EXPECTEDOUTCOME"));
}

TEST_F(GiveUpTest, ThePauseOverlaysFourthGiveUpStartsTheSequenceOnce) {
  PauseHandler::TogglePause();
  stepReal(0.8f);
  ASSERT_TRUE(ZQExitBehavior::ShouldUse701GiveUp());
  // Three presses only count up and leave the overlay open; the fourth closes it and starts the
  // sequence.
  for (int i = 0; i < 3; ++i) pause->TryQuit();
  EXPECT_FALSE(ZQSelfDestructController::IsActive());
  EXPECT_TRUE(pause->isPaused);
  pause->TryQuit();
  EXPECT_EQ(pause->timesQuitPressed, 4);
  EXPECT_TRUE(ZQSelfDestructController::IsActive());
  EXPECT_FALSE(pause->isPaused);  // closed for the sequence
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  // Both entries are tried once more while the sequence runs. The tap list below must still hold
  // exactly four pitches and the opening line must have played once.
  pause->TryQuit();
  ZQSelfDestructController::BeginFrom701Pause();
  EXPECT_EQ(Pitches("selfharmtap"), (std::vector<float>{1.0f, 0.75f, 0.6f, 0.35f}));
  EXPECT_EQ(Pitches("selfdestruct1").size(), 1u);
  stepReal(4.3f);
  EXPECT_FALSE(body->alive());
}

TEST_F(GiveUpTest, ADeadPlayerLeavesAtOnceFromEveryEntry) {
  // Zero brain health is how the test makes the player dead, so this entry skips taps and
  // countdown and the scene has changed one frame later.
  body->brainHealth = 0;
  ZQSelfDestructController::BeginFrom701Pause();
  EXPECT_FALSE(ZQSelfDestructController::IsActive());
  EXPECT_TRUE(Pitches("selfharmtap").empty());
  step(1);
  EXPECT_EQ(sceneName(), "PreGen");
}

TEST_F(GiveUpTest, ASessionEndsAndLeavesWhateverTheBody) {
  ZQMultiplayerState::Enabled = true;
  EXPECT_FALSE(ZQExitBehavior::ShouldUse701GiveUp());
  pause->TryQuit();
  // The press is not counted, because in a session quitting leaves directly instead of working
  // toward a give-up.
  EXPECT_EQ(pause->timesQuitPressed, 0);
  EXPECT_FALSE(ZQMultiplayerState::Enabled);  // single player selected
  step(1);
  EXPECT_EQ(sceneName(), "PreGen");
}

TEST_F(GiveUpTest, TheTutorialLeavesThroughTheCallersOwnExit) {
  world->biomeOverride = WorldGeneration::OverrideSceneType::Tutorial;
  // False tells the caller that nothing was handled here and that it must carry out its own exit,
  // which the ToMainMenu call below then does.
  EXPECT_FALSE(ZQExitBehavior::HandleToMainMenu());
  EXPECT_FALSE(ZQExitBehavior::ShouldUse701GiveUp());
  DeathScreen::ToMainMenu();
  step(1);
  EXPECT_EQ(sceneName(), "PreGen");
  // Either outcome is fine: the controller may never have been created, or it exists with no
  // presses counted.
  EXPECT_TRUE(controller() == nullptr || controller()->legacyPresses == 0);
}

TEST_F(GiveUpTest, LeavingASavedRunIsNoGiveUpAndTheMenuResetsThePresses) {
  DeathScreen::ToMainMenu();
  DeathScreen::ToMainMenu();
  ASSERT_EQ(controller()->legacyPresses, 2);
  DeathScreen::LeaveRun();  // the save-and-exit at the bottom of a layer
  step(1);
  EXPECT_EQ(sceneName(), "PreGen");
  // The controller is read after the scene change, so it has to outlive the run's scene, with its
  // two presses cleared.
  EXPECT_EQ(controller()->legacyPresses, 0);
  EXPECT_EQ(Pitches("selfharmtap").size(), 2u);
}

TEST_F(GiveUpTest, TheRagdollPreviewLastsThePreferenceClamped) {
  struct Case {
    bool set;
    float pref, seconds;
  };
  // The unset case has to come first, since the later ones write the preference and it stays
  // written. Values are held between 0.3 and 4 seconds: -2 and 0.1 both give 0.3, 2 stays 2, and
  // 10 gives 4.
  for (const Case& c : {Case{false, 0, 1.25f}, Case{true, -2, 0.3f}, Case{true, 0.1f, 0.3f}, Case{true, 2, 2},
                        Case{true, 10, 4}}) {
    if (c.set) ZQPrefs::SetFloat(ZQSelfDestructController::kRagdollSecondsPref, c.pref);
    EXPECT_FLOAT_EQ(ZQSelfDestructController::RagdollPreviewSeconds(), c.seconds) << c.pref;
  }
}

TEST_F(GiveUpTest, ASelfDestructLineIsNotRepeatedWithinTheWindow) {
  const std::string line = "...Oh. Oh. OH. OH! NO. NO NO NO. WAIT. WHY? WHAT DID I DO!?";
  // The canonical form drops punctuation and spaces and lowers the case, so differently written
  // versions of a line compare equal.
  EXPECT_EQ(ZQSelfDestructSpeechGuard::Canon("...Uuuhh... ...What is this beeping...?"), "uuuhhwhatisthisbeeping");
  // The first call lets the line through and also records it, which is why the variants below are
  // suppressed.
  EXPECT_FALSE(ZQSelfDestructSpeechGuard::ShouldSuppressTalk(line));
  // The same line in another wording of punctuation and case, and the Korean one of its slot.
  EXPECT_TRUE(ZQSelfDestructSpeechGuard::ShouldSuppressTalk("oh oh oh oh no no no no wait why what did i do"));
  EXPECT_TRUE(ZQSelfDestructSpeechGuard::ShouldSuppressTalk("...오. 오. 오. 오! 아니. 아니 아니 안 돼. 잠깐. 왜? 내가 뭐 했다고!?"));
  // Another slot and other speech are independent.
  EXPECT_FALSE(ZQSelfDestructSpeechGuard::ShouldSuppressTalk("...A-ah... Alright... W-well... G-goodbye, t-then..."));
  EXPECT_FALSE(ZQSelfDestructSpeechGuard::ShouldSuppressTalk("I'm hungry."));
  // Asked twice in a row and allowed both times: speech outside the self-destruct lines is not
  // remembered.
  EXPECT_FALSE(ZQSelfDestructSpeechGuard::ShouldSuppressTalk("I'm hungry."));
  // The character table's own line of the key counts as well.
  const std::string own = Locale::GetCharacter("selfdestruct", 0, 0);
  ASSERT_FALSE(own.empty());
  EXPECT_FALSE(ZQSelfDestructSpeechGuard::ShouldSuppressTalk(own));
  stepReal(13.0f);
  EXPECT_TRUE(ZQSelfDestructSpeechGuard::ShouldSuppressTalk(line));
  // Now 13.6 s after the line was first allowed, and it passes again. The suppressed attempt at
  // 13.0 s therefore did not restart the window; otherwise only 0.6 s would have elapsed here.
  stepReal(0.6f);
  EXPECT_FALSE(ZQSelfDestructSpeechGuard::ShouldSuppressTalk(line));
}

}  // namespace
