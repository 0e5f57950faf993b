// The local achievement store: unlocking, the cheat switch, the table's texts
// and the toast that announces each unlock, on the engine's manual clock.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "additions/SteamManager.h"
#include "additions/ZQAchievementToast.h"
#include "additions/ZQAchievements.h"
#include "core/Locale.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "player/GlobalDark.h"
#include "port/frontend/ZQLanguageV106.h"
#include "support/EngineFixture.h"

namespace {

// Tests run on stepped frames of 1/60 second. toast() is null until an unlock has made the toast,
// and y() does not check for that, so assert the toast first.
class AchievementsTest : public test::EngineTest {
 protected:
  ZQAchievementToast* toast() { return ZQAchievementToast::instance; }
  bool shown() { return toast() && toast()->panelActive; }
  float y() { return toast()->panelPosition.y; }
  // Adding 0.5 rounds to the nearest whole frame: 0.4 seconds gives 24.5, cut to 24 frames.
  void stepReal(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f), 1.0f / 60); }
  // The bundled languages are seeded before one is selected, and the current locale is cleared
  // last so that the new choice takes effect.
  void UseLanguage(const char* code) {
    ZQLanguageV106::SeedBundledLanguages();
    ZQPrefs::SetString("zq.locale.selected", code);
    Locale::ClearCurrent();
  }
};

TEST_F(AchievementsTest, AnUnlockIsStoredOnceAndAnnouncedOnce) {
  ASSERT_FALSE(ZQAchievements::Has("GOODASNEW"));
  EXPECT_TRUE(ZQAchievements::Unlock("GOODASNEW", false));
  EXPECT_TRUE(ZQAchievements::Has("GOODASNEW"));
  EXPECT_EQ(ZQPrefs::GetInt("zq.ach.GOODASNEW"), 1);
  // Saved at once: the data folder's preference file, read afresh, holds the flag.
  eng::PreferenceStore fromDisk(eng::Engine::current().prefs().file());
  fromDisk.Load();
  EXPECT_EQ(fromDisk.GetInt("zq.ach.GOODASNEW", 0), 1);
  ASSERT_NE(toast(), nullptr);
  step(1);
  EXPECT_TRUE(shown());
  EXPECT_EQ(toast()->nameText, "Good as New");
  EXPECT_EQ(toast()->titleText, "Achievement Unlocked");
  // A repeated report writes and shows nothing.
  EXPECT_FALSE(ZQAchievements::Unlock("GOODASNEW", false));
  SteamManager::TryUnlockAchievement("GOODASNEW", false);
  EXPECT_TRUE(toast()->queue.empty());
  // An empty id is refused even when forced.
  EXPECT_FALSE(ZQAchievements::Unlock("", true));
  EXPECT_FALSE(ZQAchievements::Has(""));
}

TEST_F(AchievementsTest, TheCheatSwitchStopsAllButForcedUnlocks) {
  SteamManager::disableAchievements = true;
  SteamManager::TryUnlockAchievement("PLAYINGWITHFIRE", false);
  EXPECT_FALSE(ZQAchievements::Has("PLAYINGWITHFIRE"));
  // Null, not merely hidden: a blocked unlock does not even create the toast object.
  EXPECT_EQ(toast(), nullptr);  // no notice either
  SteamManager::TryUnlockAchievement("GRADUATE", true);
  SteamManager::TryUnlockAchievement("LEVELONEBREACH", true);
  EXPECT_TRUE(ZQAchievements::Has("GRADUATE"));
  EXPECT_TRUE(ZQAchievements::Has("LEVELONEBREACH"));
  EXPECT_TRUE(SteamManager::HasAchievement("GRADUATE"));
}

TEST_F(AchievementsTest, AnIdOutsideTheTableIsStoredAndNamedByItself) {
  EXPECT_TRUE(ZQAchievements::Unlock("MADEUP_BY_CONSOLE", false));
  EXPECT_EQ(ZQPrefs::GetInt("zq.ach.MADEUP_BY_CONSOLE"), 1);
  EXPECT_EQ(ZQAchievements::DisplayName("MADEUP_BY_CONSOLE"), "MADEUP_BY_CONSOLE");
  // Starts as true so that the check below proves Description wrote false.
  bool found = true;
  EXPECT_EQ(ZQAchievements::Description("MADEUP_BY_CONSOLE", false, &found), "");
  EXPECT_FALSE(found);
  step(1);
  EXPECT_EQ(toast()->nameText, "MADEUP_BY_CONSOLE");
}

TEST_F(AchievementsTest, TheTableHoldsFortyRowsWithTheirTexts) {
  const auto& t = ZQAchievements::Table();
  ASSERT_EQ(t.size(), 40u);
  std::set<std::string> ids;
  for (const auto& r : t) {
    // insert reports false for an id already in the set, so this catches duplicate rows.
    EXPECT_TRUE(ids.insert(r.id).second) << r.id;
    EXPECT_FALSE(std::string(r.title).empty()) << r.id;
    EXPECT_FALSE(std::string(r.korean).empty()) << r.id;
    EXPECT_FALSE(std::string(r.english).empty()) << r.id;
  }
  EXPECT_EQ(std::string(t.front().id), "EXPECTEDOUTCOME");
  EXPECT_EQ(std::string(t.back().id), "PACIFIST");
  EXPECT_EQ(ZQAchievements::DisplayName("CONSEQUENCES"), "Bright Idea");
  EXPECT_EQ(ZQAchievements::Description("CHARWIN2", true), "Dune으로 게임 클리어하기");
  EXPECT_EQ(ZQAchievements::Description("CHARWIN2", false), "Beat the game as Dune");
}

TEST_F(AchievementsTest, ThreeUnlocksInOneFrameToastOneAfterAnother) {
  for (const char* id : {"WRONGWAY", "LIGHTFOOTED", "HOARDER"}) SteamManager::TryUnlockAchievement(id, false);
  ASSERT_NE(toast(), nullptr);
  // Three unlocks less the one taken off the queue at once leaves two waiting, though no frame has
  // run yet.
  EXPECT_EQ(toast()->queue.size(), 2u);  // the first is already on its way in
  for (const char* name : {"Wrong Way", "Lightfooted", "Hoarder"}) {
    step(1);
    ASSERT_TRUE(shown()) << name;
    EXPECT_EQ(toast()->nameText, name);
    EXPECT_LT(y(), 12);  // sliding in from below the edge
    stepReal(0.4f);
    EXPECT_FLOAT_EQ(y(), 12) << name;
    EXPECT_FLOAT_EQ(toast()->panelPosition.x, -12);
    // With the single step and the 24 frames before it, this makes 1 + 24 + 234 = 259 frames,
    // about 4.3 seconds into the toast, and it must still be fully in.
    stepReal(3.9f);
    EXPECT_FLOAT_EQ(y(), 12) << name;  // four seconds on show
    EXPECT_EQ(toast()->nameText, name);
    // 23 frames, one short of 0.4 seconds, because the step at the top of the loop supplies the
    // missing one. A whole round is 1 + 24 + 234 + 23 = 282 frames, or 4.7 seconds.
    stepReal(0.4f - 1.0f / 60);  // out again; the next one starts in the same frame
  }
  step(2);
  EXPECT_FALSE(shown());
  EXPECT_FALSE(toast()->running);
  // Real time: a stopped game clock does not hold a toast back.
  eng::Time::SetTimeScale(0);
  SteamManager::TryUnlockAchievement("MINDWIPE", false);
  stepReal(0.4f);
  EXPECT_FLOAT_EQ(y(), 12);
  // Bottom-right, 12 reference pixels in from both edges, scaled by the screen's height.
  const eng::Rect r = toast()->PanelRect({2560, 1440});
  // At 1440 high the 12 pixel margin doubles to 24, which puts the right edge at 2536 and the
  // bottom edge at 1416. The 600 width is likewise 300 reference pixels doubled.
  EXPECT_FLOAT_EQ(r.x + r.width, 2560 - 24);
  EXPECT_FLOAT_EQ(r.y + r.height, 1440 - 24);
  EXPECT_FLOAT_EQ(r.width, 600);
}

TEST_F(AchievementsTest, TheToastsHeadFollowsTheInterfaceLanguage) {
  struct Case {
    const char* code;
    const char* head;
  };
  const Case cases[] = {{"ko-KR", "도전 과제 달성"},
                        {"es-ES", "Logro desbloqueado"},
                        {"zh-CN", "成就已解锁"},
                        {"ja-JP", "実績解除"},
                        {"EN", "Achievement Unlocked"}};
  for (const Case& c : cases) {
    UseLanguage(c.code);
    // A fresh id for each language, since a repeated unlock would announce nothing.
    const std::string id = std::string("LANG_") + c.code;
    SteamManager::TryUnlockAchievement(id, false);
    // No frame is stepped here, so the first toast stays on show and the later ones pile up behind
    // it. The first heading is read from the toast itself, the others from the newest queue entry,
    // which shows that a heading is chosen when the unlock is reported and not when it is
    // displayed.
    EXPECT_EQ(toast()->queue.empty() ? toast()->titleText : toast()->queue.back().first, c.head) << c.code;
  }
}

TEST_F(AchievementsTest, TheScreenFadeMakesThePersistentFacadeOnce) {
  EXPECT_EQ(SteamManager::instance, nullptr);
  GlobalDark::CheckForDark();
  ASSERT_NE(SteamManager::instance, nullptr);
  EXPECT_EQ(SteamManager::instance->gameObject()->name(), "SteamManager");
  SteamManager* first = SteamManager::instance;
  // A further check must find the existing object and not make a second one.
  SteamManager::CheckInstance();
  EXPECT_EQ(SteamManager::instance, first);
  // The scene builds nothing itself, so an instance found after the load can only be the one
  // carried over.
  eng::Engine::RegisterScene("AchievementsTestEmpty", [](eng::Scene&) {});
  eng::Engine::current().LoadSceneNow("AchievementsTestEmpty");
  EXPECT_EQ(SteamManager::instance, first);  // kept across scene loads
}

}  // namespace
