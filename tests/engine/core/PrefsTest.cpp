// Preference store round trip, crash during Save, corrupt file.
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "support/EngineFixture.h"

namespace {

class PrefsTest : public test::EngineTest {
 protected:
  // The listener is added after the base set-up, so only warnings and errors logged from here on
  // are collected, restarts within a test included.
  void SetUp() override {
    EngineTest::SetUp();
    logId_ = eng::Log::AddListener([this](const std::string& m, const std::string&, eng::LogType t) {
      if (t != eng::LogType::Log) logs_.push_back(m);
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it must be gone before the fixture is.
    eng::Log::RemoveListener(logId_);
    EngineTest::TearDown();
  }
  // Matches any part of a collected message, so tests depend on a key phrase and not on the full
  // wording.
  bool Logged(const std::string& part) const {
    for (auto& m : logs_)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> logs_;
  int logId_ = 0;
};

TEST_F(PrefsTest, RoundTripAcrossRestart) {
  eng::PlayerPrefs::SetInt("deathcount", 3);
  eng::PlayerPrefs::SetFloat("ZQ.MusicVolume", 0.45f);
  eng::PlayerPrefs::SetString("zq.lang", "한국어");
  eng::PlayerPrefs::SetInt("gone", 1);
  eng::PlayerPrefs::DeleteKey("gone");
  ASSERT_TRUE(eng::PlayerPrefs::Save());
  restartEngine();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("deathcount"), 3);
  // Compared exactly: the float must come back from the text with the same bits, not merely close.
  EXPECT_EQ(eng::PlayerPrefs::GetFloat("ZQ.MusicVolume"), 0.45f);
  EXPECT_EQ(eng::PlayerPrefs::GetString("zq.lang"), "한국어");
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(eng::PlayerPrefs::GetInt("missing", 17), 17);
  // A key read as another kind gives the default, as a typed store does.
  EXPECT_EQ(eng::PlayerPrefs::GetFloat("deathcount", -1.0f), -1.0f);
}

TEST_F(PrefsTest, NothingPersistsWithoutSave) {
  eng::PlayerPrefs::SetInt("unsaved", 5);
  // The value lived only in memory; neither setting it nor the restart writes the file.
  restartEngine();
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PrefsTest, CrashDuringSaveKeepsPreviousFile) {
  eng::PlayerPrefs::SetInt("level", 1);
  ASSERT_TRUE(eng::PlayerPrefs::Save());
  eng::PlayerPrefs::SetInt("level", 2);
  // The simulated crash comes before the rename that would replace prefs.json, so Save reports
  // failure and the file still holds level 1. The switch is turned off again before the restart.
  eng::Files::SimulateCrashBeforeRename(true);
  EXPECT_FALSE(eng::PlayerPrefs::Save());
  eng::Files::SimulateCrashBeforeRename(false);
  restartEngine();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("level"), 1);
}

TEST_F(PrefsTest, CorruptFileIsReportedKeptAndReplaced) {
  auto file = dataDir() / "prefs.json";
  // Both closing braces are missing, so the text does not parse as a whole and even the
  // well-formed "a" is not recovered.
  ASSERT_TRUE(eng::Files::WriteText(file, "{\"ints\": {\"a\": 1"));
  restartEngine();
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(eng::Files::Exists(dataDir() / "prefs.json.corrupt"));
  // Once the broken file is out of the way, saving works normally again.
  eng::PlayerPrefs::SetInt("b", 2);
  ASSERT_TRUE(eng::PlayerPrefs::Save());
  restartEngine();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("b"), 2);
}

TEST_F(PrefsTest, StoreThatCannotBeMovedAsideIsNeverOverwritten) {
  // Too large to read, and folders already at every aside name: the file
  // stays as it is and no save replaces it.
  auto file = dataDir() / "prefs.json";
  ASSERT_TRUE(eng::Files::WriteText(file, "{}"));
  // One byte over 32 MiB. Growing the file changes its size without writing that much data.
  std::filesystem::resize_file(file, (32u << 20) + 1);
  // The empty suffix stands for prefs.json.corrupt itself, so eight names are taken. The "taken"
  // folder inside keeps each of them non-empty, so none can be cleared by a plain remove.
  for (const char* aside : {"", ".1", ".2", ".3", ".4", ".5", ".6", ".7"})
    std::filesystem::create_directories(dataDir() / ("prefs.json.corrupt" + std::string(aside)) / "taken");
  restartEngine();
  EXPECT_TRUE(Logged("not overwritten"));
  eng::PlayerPrefs::SetInt("c", 3);
  EXPECT_FALSE(eng::PlayerPrefs::Save());
  // The second Save shows that the refusal lasts, and gives the message counted below a chance to
  // repeat.
  EXPECT_FALSE(eng::PlayerPrefs::Save());
  EXPECT_EQ(std::filesystem::file_size(file), (32u << 20) + 1);
  int untouched = 0;
  // Each comparison adds 0 or 1. One restart and two refused saves must together log the message
  // once.
  for (auto& m : logs_) untouched += m.find("left untouched") != std::string::npos;
  EXPECT_EQ(untouched, 1);
}

TEST_F(PrefsTest, NonFiniteFloatIsRefusedAndNeverWritten) {
  eng::PlayerPrefs::SetFloat("volume", 0.5f);
  // A refused value leaves the key as it was: "volume" keeps 0.5, and "fresh", which had no value,
  // is not created.
  eng::PlayerPrefs::SetFloat("volume", std::numeric_limits<float>::infinity());
  eng::PlayerPrefs::SetFloat("fresh", std::nanf(""));
  EXPECT_EQ(eng::PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("fresh"));
  EXPECT_TRUE(Logged("not finite"));
  eng::PlayerPrefs::SetInt("keep", 7);
  ASSERT_TRUE(eng::PlayerPrefs::Save());
  auto text = eng::Files::ReadText(dataDir() / "prefs.json");
  ASSERT_TRUE(text);
  // JSON has no infinity or NaN, so a null in the file would be the trace of one that got through.
  // No key used here contains that word.
  EXPECT_EQ(text->find("null"), std::string::npos) << *text;
  restartEngine();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("keep"), 7);
  EXPECT_EQ(eng::PlayerPrefs::GetFloat("volume"), 0.5f);
  // The restart found nothing to set aside in the file just saved.
  EXPECT_FALSE(eng::Files::Present(dataDir() / "prefs.json.corrupt"));
}

TEST_F(PrefsTest, OneBadValueIsSetAsideAndTheRestLoads) {
  // A hand edit: 1e300 is no float, "x" no integer, 3 no string, 2^40 no int.
  ASSERT_TRUE(eng::Files::WriteText(dataDir() / "prefs.json", R"({
    "ints": {"a": 1, "b": "x", "huge": 1099511627776},
    "floats": {"big": 1e300, "ok": 0.25, "nul": null},
    "strings": {"s": "t", "n": 3}})"));
  restartEngine();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(eng::PlayerPrefs::GetFloat("ok"), 0.25f);
  EXPECT_EQ(eng::PlayerPrefs::GetString("s"), "t");
  // A value that does not fit its group is dropped, not clamped or converted, so its key is
  // missing altogether.
  for (const char* k : {"b", "huge", "big", "nul", "n"}) EXPECT_FALSE(eng::PlayerPrefs::HasKey(k)) << k;
  EXPECT_TRUE(Logged("floats/big"));
  // The aside file holds the refused values under their original groups, and the accepted "a" is
  // not among them.
  auto aside = eng::Files::ReadText(dataDir() / "prefs.json.corrupt");
  ASSERT_TRUE(aside);
  eng::json j = eng::ParseJson(*aside);
  EXPECT_EQ(j["ints"]["b"], "x");
  // Read as double, since the point is that the refused number is kept in full.
  EXPECT_EQ(j["floats"]["big"].get<double>(), 1e300);
  EXPECT_EQ(j["strings"]["n"], 3);
  EXPECT_FALSE(j["ints"].contains("a"));
  // The good values survive the next save and start.
  ASSERT_TRUE(eng::PlayerPrefs::Save());
  restartEngine();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(eng::PlayerPrefs::GetString("s"), "t");
}

TEST_F(PrefsTest, UnreadableStoreIsLoggedAndMovedAside) {
  // Too large to read (sparse, so the test stays cheap), then a folder in its place.
  auto file = dataDir() / "prefs.json";
  ASSERT_TRUE(eng::Files::WriteText(file, "{}"));
  std::filesystem::resize_file(file, (32u << 20) + 1);
  restartEngine();
  EXPECT_TRUE(Logged("prefs.json.corrupt"));
  EXPECT_FALSE(eng::Files::Present(file));
  EXPECT_EQ(std::filesystem::file_size(dataDir() / "prefs.json.corrupt"), (32u << 20) + 1);
  // Frees the first aside name, so the folder in the second half lands under the same name.
  std::filesystem::remove(dataDir() / "prefs.json.corrupt");

  // This works only because the oversized file was moved away; prefs.json itself now becomes a
  // folder with content.
  std::filesystem::create_directories(file / "inner");
  // Without this, messages from the first restart would satisfy the next check.
  logs_.clear();
  restartEngine();
  EXPECT_TRUE(Logged("corrupt"));
  EXPECT_TRUE(std::filesystem::is_directory(dataDir() / "prefs.json.corrupt" / "inner"));
  // With the folder moved, the name is free for a real file again.
  eng::PlayerPrefs::SetInt("b", 2);
  ASSERT_TRUE(eng::PlayerPrefs::Save());
  restartEngine();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("b"), 2);
}

}  // namespace
