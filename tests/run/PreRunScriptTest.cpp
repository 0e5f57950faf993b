/*
 * Drives the main menu script in a bare engine scene: run time text, the continue button, starting
 * a run, menu music, song import and character locks. The tests build a menu, call its methods
 * directly and read back its public fields, stepping frames only where a fade, a scene switch or a
 * sound needs them. State also passes through the save file, the preferences and the settings, so
 * a test writes those first and then calls the code that reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ZQPlatformPaths.h"
#include "core/ZQPrefs.h"
#include "core/Setting.h"
#include "core/Settings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/io/Gzip.h"
#include "player/GlobalDark.h"
#include "run/PreRunScript.h"
#include "support/EngineFixture.h"

namespace {

class PreRunScriptTest : public test::EngineTest {
 protected:
  PreRunScript* Make() { return eng::GameObject::Create("Canvas")->AddComponent<PreRunScript>(); }
};

TEST_F(PreRunScriptTest, RunTimeDropsWholeDays) {
  // 90061 seconds is one day plus 1 h 1 min 1 s, and the day is dropped instead of showing as hour
  // 25. The fraction of 59.9 is cut, not rounded up to a minute.
  EXPECT_EQ(PreRunScript::FormatRunTime(90061), "01:01:01");
  EXPECT_EQ(PreRunScript::FormatRunTime(25 * 3600), "01:00:00");
  EXPECT_EQ(PreRunScript::FormatRunTime(59.9), "00:00:59");
}

TEST_F(PreRunScriptTest, ContinueButtonShowsOnlyLayersTheGameHas) {
  // Saved biome and expected icon: the index plus one at both ends of the valid range (0 gives 1,
  // 11 gives 12), and -1 outside it. 2147483647 plus one would overflow an int, so the range has
  // to be checked before adding.
  const std::pair<long long, int> cases[] = {{0, 1}, {11, 12}, {12, -1}, {-1, -1}, {2147483647LL, -1}};
  for (const auto& [biome, icon] : cases) {
    std::string text = R"({"biome":)" + std::to_string(biome) + R"(,"runTime":61.0,"character":0})";
    ASSERT_TRUE(eng::Files::WriteAtomic(ZQPlatformPaths::SaveFilePath(), eng::GzipCompress(text)));
    auto* menu = Make();
    menu->RefreshLoadButton();
    EXPECT_EQ(menu->loadButtonBiome, icon) << biome;
    // Having no icon does not block the save: the button stays usable even when the icon is -1.
    EXPECT_TRUE(menu->loadButtonInteractable) << biome;
  }
}

TEST_F(PreRunScriptTest, NewRunTwiceStartsOneSwitch) {
  eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
  auto* menu = Make();
  menu->StartRun();  // no warning object in this scene: the course check is skipped
  EXPECT_TRUE(menu->startedLoading);
  ASSERT_NE(GlobalDark::main, nullptr);
  EXPECT_TRUE(GlobalDark::main->IsDarkening());
  menu->StartTutorial();  // refused: a switch is under way
  // Still 0, so the refused call returned before it recorded a tutorial run.
  EXPECT_EQ(ZQPrefs::GetInt("tutorial"), 0);
  step(60);
  EXPECT_EQ(engine().activeScene()->name(), "SampleScene");
  EXPECT_NE(GlobalDark::main, nullptr);  // the fade survives the load and clears
  step(60);
  EXPECT_EQ(GlobalDark::main->darkProgress, 0.0f);
}

TEST_F(PreRunScriptTest, MenuMusicPlaysAtTwoThirdsOfTheMusicVolume) {
  auto* menu = Make();
  step();
  ASSERT_NE(menu->menuSource, nullptr);
  ASSERT_NE(menu->menuSource->clip, nullptr);
  EXPECT_TRUE(menu->menuSource->isPlaying());
  EXPECT_NEAR(menu->menuSource->volume, 0.45f * PreRunScript::kMenuMusicShare, 1e-4);
  auto* volume = Settings::Get<SettingFloat>("musicvolume");
  ASSERT_NE(volume, nullptr);
  volume->value = 0.9f;
  Settings::ApplyAll();
  // No frame runs after ApplyAll, so the playing source must be updated inside that call.
  EXPECT_NEAR(menu->menuSource->volume, 0.9f * PreRunScript::kMenuMusicShare, 1e-4);
}

TEST_F(PreRunScriptTest, MusicImportNumbersCopiesAndReportsFailures) {
  auto* menu = Make();
  auto src = dataDir() / "picked";
  std::filesystem::create_directories(src);
  eng::Files::WriteAtomic(src / "song.mp3", "ID3");
  // The same file three times: a taken name gets a number and earlier copies are never
  // overwritten.
  for (int i = 0; i < 3; ++i) menu->ImportCustomMusicFromPicker((src / "song.mp3").string());
  auto dir = std::filesystem::path(ZQPlatformPaths::CustomMusicDirectory());
  for (const char* f : {"song.mp3", "song_1.mp3", "song_2.mp3"}) EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
  EXPECT_EQ(menu->lastAlert, "Custom music imported:\nsong_2.mp3");
  menu->ImportCustomMusicFromPicker("");
  EXPECT_EQ(menu->lastAlert, "Custom music import failed: Selected music file was not copied by the Android picker.");
  int n = menu->alertCount;
  menu->OnCustomMusicPickerFailed("cancel");
  // Compares the count because a cancelled pick must raise no alert at all.
  EXPECT_EQ(menu->alertCount, n);
  menu->OnCustomMusicPickerFailed("denied");
  EXPECT_EQ(menu->lastAlert, "Could not open the Android file picker:\ndenied");
}

TEST_F(PreRunScriptTest, PresetsAndLockedCharacters) {
  auto* menu = Make();
  menu->ApplyPreset("paradise");
  EXPECT_EQ(menu->currentPreset, 2);
  menu->SelectCharacter(1);  // never unlocked
  EXPECT_EQ(PreRunScript::characterSelected, 0);
  ZQPrefs::SetInt("wonchar0", 1);
  menu->SelectCharacter(1);
  EXPECT_EQ(PreRunScript::characterSelected, 1);
  // The win recorded for character 0 opens character 1 only.
  EXPECT_FALSE(PreRunScript::CharacterUnlocked(2));
}

}  // namespace
