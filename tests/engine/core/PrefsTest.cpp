// Preference store round trip, crash during Save, corrupt file.
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Prefs.h"
#include "support/EngineFixture.h"

namespace {

class PrefsTest : public test::EngineTest {};

TEST_F(PrefsTest, RoundTripAcrossRestart) {
  eng::PlayerPrefs::SetInt("deathcount", 3);
  eng::PlayerPrefs::SetFloat("ZQ.MusicVolume", 0.45f);
  eng::PlayerPrefs::SetString("zq.lang", "한국어");
  eng::PlayerPrefs::SetInt("gone", 1);
  eng::PlayerPrefs::DeleteKey("gone");
  ASSERT_TRUE(eng::PlayerPrefs::Save());
  restartEngine();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("deathcount"), 3);
  EXPECT_EQ(eng::PlayerPrefs::GetFloat("ZQ.MusicVolume"), 0.45f);
  EXPECT_EQ(eng::PlayerPrefs::GetString("zq.lang"), "한국어");
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(eng::PlayerPrefs::GetInt("missing", 17), 17);
  // A key read as another kind gives the default, as a typed store does.
  EXPECT_EQ(eng::PlayerPrefs::GetFloat("deathcount", -1.0f), -1.0f);
}

TEST_F(PrefsTest, NothingPersistsWithoutSave) {
  eng::PlayerPrefs::SetInt("unsaved", 5);
  restartEngine();
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PrefsTest, CrashDuringSaveKeepsPreviousFile) {
  eng::PlayerPrefs::SetInt("level", 1);
  ASSERT_TRUE(eng::PlayerPrefs::Save());
  eng::PlayerPrefs::SetInt("level", 2);
  eng::Files::SimulateCrashBeforeRename(true);
  EXPECT_FALSE(eng::PlayerPrefs::Save());
  eng::Files::SimulateCrashBeforeRename(false);
  restartEngine();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("level"), 1);
}

TEST_F(PrefsTest, CorruptFileIsReportedKeptAndReplaced) {
  auto file = dataDir() / "prefs.json";
  ASSERT_TRUE(eng::Files::WriteText(file, "{\"ints\": {\"a\": 1"));
  restartEngine();
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(eng::Files::Exists(dataDir() / "prefs.json.corrupt"));
  eng::PlayerPrefs::SetInt("b", 2);
  ASSERT_TRUE(eng::PlayerPrefs::Save());
  restartEngine();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("b"), 2);
}

}  // namespace
