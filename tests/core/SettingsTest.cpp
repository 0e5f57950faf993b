/*
 * Drives settings.json and keybinds.json through loading, saving, migration and failure inside the
 * fixture's data folder. Most tests put a file in place and then make a first static call such as
 * Settings::Get or KeyBinds::GetBind, which triggers the load, before checking values, log
 * messages and the bytes left on disk. restartEngine() plays the part of a new start, so files and
 * marks must be in place before the first call that follows it. The one-time migrations are
 * tracked by marks in ZQPrefs, and many tests set the auto-jump mark first to keep that migration
 * from rewriting the file under test.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "body/Body.h"
#include "core/ZQPrefs.h"
#include "items/Item.h"
#include "core/KeyBinds.h"
#include "core/LocaleInstallers.h"
#include "core/Settings.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/render/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "support/EngineFixture.h"

namespace {

// Binary mode keeps the bytes as they are, so two results can be compared for an untouched file. A
// file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}
// The temporary stream closes at the end of the statement, so the content is on disk before the
// next call reads it. An existing file is replaced.
void WriteFile(const std::filesystem::path& p, const std::string& t) { std::ofstream(p, std::ios::binary) << t; }

class SettingsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Only errors and warnings are kept, so an empty logs_ means a run without complaints,
    // whatever else was logged.
    logId_ = eng::Log::AddListener([this](const std::string& m, const std::string&, eng::LogType t) {
      if (t == eng::LogType::Error || t == eng::LogType::Warning) logs_.push_back(m);
    });
    // Replaces the target of this one entry with a recorder: applied_ grows by one value per
    // apply, which lets tests count applies as well as check values.
    Settings::RegisterTarget("musicvolume", [this](const Setting& s) {
      applied_.push_back(std::get<float>(s.GetValue()));
    });
  }
  void TearDown() override {
    // The listener and the target both capture this, so both have to go before the fixture is
    // destroyed.
    eng::Log::RemoveListener(logId_);
    Settings::RegisterTarget("musicvolume", {});
    // These are static values that outlive the test, so they are put back for the tests that
    // follow.
    eng::Application::SetFacts(eng::PlatformFacts{});
    Body::censorPain = Body::censorMood = false;
    Item::itemFloating = true;
    EngineTest::TearDown();
  }
  std::filesystem::path file() const { return dataDir() / "settings.json"; }
  // rfind with position 0 can match only at the start of the message, which makes this a prefix
  // test.
  bool Logged(const std::string& prefix) const {
    for (auto& l : logs_)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::vector<std::string> logs_;
  std::vector<float> applied_;
  int logId_ = 0;
};

TEST_F(SettingsTest, FirstStartWritesDefaultsThenMigratesOnce) {
  Settings::EnsureLoaded();
  // With no file present, the first call writes the defaults and stops there: nothing is applied
  // and the list does not yet count as initialized.
  EXPECT_FALSE(Settings::initialized());
  EXPECT_TRUE(applied_.empty());
  auto j = eng::ParseJson(ReadFile(file()));
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 56u);
  EXPECT_EQ(j[0]["name"], "reswidth");
  EXPECT_EQ(j[55]["name"], "marksmanunload");
  std::string text = ReadFile(file());
  // The text itself is checked, not the parsed number. 0.45f widened to double would print as
  // 0.44999998..., and whole floats must keep their ".0", as in 170.0.
  EXPECT_NE(text.find("\"value\": 0.45"), std::string::npos);
  EXPECT_NE(text.find("\"value\": 170.0"), std::string::npos);
  EXPECT_NE(text.find("\"value\": 1.0"), std::string::npos);

  // The next read loads the file, migrates auto-jump, applies and rewrites.
  ASSERT_NE(Settings::Get<SettingFloat>("musicvolume"), nullptr);
  EXPECT_TRUE(Settings::initialized());
  EXPECT_EQ(ZQPrefs::GetInt("zq13.autojump.defaulted"), 1);
  EXPECT_EQ(applied_, std::vector<float>{0.45f});
  // The migration mark has to survive the restart, or the second start would migrate again and
  // rewrite the file.
  ZQPrefs::Save();

  // A second start migrates nothing and leaves the file untouched.
  Settings::Get<SettingFloat>("musicvolume")->value = 0.3f;
  // 0.3 is not the default of 0.45, so finding it after the restart proves the value came from the
  // file.
  Settings::SaveSettings();
  std::string saved = ReadFile(file());
  restartEngine();
  EXPECT_FLOAT_EQ(Settings::Get<SettingFloat>("musicvolume")->value, 0.3f);
  EXPECT_EQ(ReadFile(file()), saved);
  EXPECT_TRUE(logs_.empty());
}

TEST_F(SettingsTest, PartialFileConversionsAndLimits) {
  // With the mark set, the auto-jump migration does not run. It would rewrite the file and break
  // the byte comparison further down.
  ZQPrefs::SetInt("zq13.autojump.defaulted", 1);
  // Each entry tests one conversion: 2.5 becomes 2 and 200.5 becomes 200 for integers, 5 and 9 are
  // cut to the upper limits 1 and 2, the number 0 becomes false, and the strings "30" and "99" are
  // read as numbers. The fullscreen entry is absent and keeps its default of true.
  WriteFile(file(), R"([{"name":"musicvolume","value":0.2},{"name":"nosuch","value":1},
    {"name":"framerate","value":2.5},{"name":"lineofsightcount","value":200.5},
    {"name":"screenshake","value":5},{"name":"units","value":9},{"name":"bloom","value":0},
    {"name":"trackinterval","value":"30"},{"name":"jump","value":"99"}])");
  std::string before = ReadFile(file());
  EXPECT_FLOAT_EQ(Settings::Get<SettingFloat>("musicvolume")->value, 0.2f);
  EXPECT_EQ(Settings::Get<SettingInt>("framerate")->value, 2);
  EXPECT_EQ(Settings::Get<SettingInt>("lineofsightcount")->value, 200);
  EXPECT_FLOAT_EQ(Settings::Get<SettingFloat>("screenshake")->value, 1.0f);  // clamped
  EXPECT_EQ(Settings::Get<SettingDropdown>("units")->value, 2);               // clamped
  EXPECT_FALSE(Settings::Get<SettingBool>("bloom")->value);
  EXPECT_FLOAT_EQ(Settings::Get<SettingFloat>("trackinterval")->value, 30.0f);
  EXPECT_EQ(Settings::Get<SettingKeybind>("jump")->value.code, 99);
  EXPECT_TRUE(Settings::Get<SettingBool>("fullscreen")->value);
  EXPECT_EQ(ReadFile(file()), before);  // no migration ran: not rewritten
  // Saving writes the list held in memory, so the unknown name, which never entered that list,
  // disappears from the file.
  Settings::SaveSettings();
  EXPECT_EQ(ReadFile(file()).find("nosuch"), std::string::npos);

  // Together with 2.5 giving 2 above, 3.5 giving 4 shows that halves go to the even neighbour.
  // Truncation would give 3 here, and rounding halves up would have given 3 above.
  WriteFile(file(), R"([{"name":"framerate","value":3.5}])");
  restartEngine();
  // Set again after the restart and before the first Get, since that Get performs the load.
  ZQPrefs::SetInt("zq13.autojump.defaulted", 1);
  EXPECT_EQ(Settings::Get<SettingInt>("framerate")->value, 4);
}

TEST_F(SettingsTest, BadValueKeepsEarlierEntriesAndTheFile) {
  ZQPrefs::SetInt("zq13.autojump.defaulted", 1);
  // "abc" cannot become an integer, so reading stops at the second entry. The 0.2 before it stays
  // in force, while the 0.5 for dronevolume after it is not taken and the default 1.0 remains.
  const std::string bad = R"([{"name":"musicvolume","value":0.2},{"name":"framerate","value":"abc"},
    {"name":"dronevolume","value":0.5}])";
  WriteFile(file(), bad);
  EXPECT_FLOAT_EQ(Settings::Get<SettingFloat>("musicvolume")->value, 0.2f);
  EXPECT_FLOAT_EQ(Settings::Get<SettingFloat>("dronevolume")->value, 1.0f);
  EXPECT_TRUE(Logged("Failed to load settings! "));
  EXPECT_TRUE(Settings::initialized());
  // A failed load still applies the list once, so the targets match the values that were kept.
  EXPECT_EQ(applied_.size(), 1u);
  EXPECT_EQ(ReadFile(dataDir() / "settings.json.corrupt"), bad);

  // Three ways to be unusable: text that is not JSON, an object where an array is expected, and an
  // array whose elements are not objects. In each case the default 0.45 holds.
  for (const char* corrupt : {"{not json", "{\"name\":1}", "[1,2]"}) {
    restartEngine();
    // Cleared so that a message from an earlier round cannot satisfy the check.
    logs_.clear();
    WriteFile(file(), corrupt);
    EXPECT_FLOAT_EQ(Settings::Get<SettingFloat>("musicvolume")->value, 0.45f) << corrupt;
    EXPECT_TRUE(Logged("Failed to load settings! ")) << corrupt;
  }
}

// Callers may hold on to an entry's pointer: the first write, the later load and a reset all
// change the entry in place and never replace it.
TEST_F(SettingsTest, EntriesKeepTheirAddressFromTheFirstCall) {
  // First start: the call that writes the defaults and the one that reads them
  // back hand out the same entry.
  auto* volume = Settings::Get<SettingFloat>("musicvolume");
  ASSERT_NE(volume, nullptr);
  EXPECT_FALSE(Settings::initialized());
  EXPECT_EQ(Settings::Get<SettingFloat>("musicvolume"), volume);
  EXPECT_TRUE(Settings::initialized());
  volume->value = 0.3f;
  Settings::ResetToDefaults();
  EXPECT_EQ(Settings::Get<SettingFloat>("musicvolume"), volume);
  EXPECT_FLOAT_EQ(volume->value, 0.45f);
}

TEST_F(SettingsTest, UnwritableFolderFailsOnceAndKeepsTheList) {
  // A regular file in the middle of the path makes it impossible to create the folder, whatever
  // rights the user running the test has.
  WriteFile(dataDir() / "blocker", "a file where a folder should be");
  eng::Files::SetDataDir(dataDir() / "blocker" / "data");
  auto* volume = Settings::Get<SettingFloat>("musicvolume");
  // Four lookups are made in all but only one failure is logged, so a failed write is not tried
  // again on each call.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Settings::Get<SettingFloat>("musicvolume"), volume);
  int failures = 0;
  for (auto& l : logs_) failures += l.rfind("Failed to save settings! ", 0) == 0;
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(Settings::initialized());
  eng::Files::SetDataDir(dataDir());
}

TEST_F(SettingsTest, EntryWithoutNameIsSkipped) {
  ZQPrefs::SetInt("zq13.autojump.defaulted", 1);
  // One entry has no name and one has a number for a name. Unlike a bad value, neither counts as a
  // failed load: the third entry is still read and nothing is set aside.
  WriteFile(file(), R"([{"value":3},{"name":7,"value":1},{"name":"musicvolume","value":0.2}])");
  EXPECT_FLOAT_EQ(Settings::Get<SettingFloat>("musicvolume")->value, 0.2f);
  EXPECT_FALSE(Logged("Failed to load settings! "));
  EXPECT_FALSE(eng::Files::Present(dataDir() / "settings.json.corrupt"));
}

TEST_F(SettingsTest, CorruptLinkIsMovedNotCopied) {
  // A link to a file outside the data folder moves aside as the link: the
  // outside file's content never lands in the data folder.
  test::TempDir outside;
  auto target = outside.path() / "secret.txt";
  WriteFile(target, "{not settings");
  std::filesystem::create_symlink(target, file());
  Settings::EnsureLoaded();
  EXPECT_TRUE(Logged("Failed to load settings! "));
  EXPECT_TRUE(std::filesystem::is_symlink(dataDir() / "settings.json.corrupt"));
  EXPECT_EQ(ReadFile(target), "{not settings");
  // Writing through the link would have changed the outside file. Its unchanged content shows that
  // the save stayed inside the data folder.
  Settings::SaveSettings();
  EXPECT_FALSE(std::filesystem::is_symlink(file()));
  EXPECT_EQ(ReadFile(target), "{not settings");
}

TEST_F(SettingsTest, KindMismatchAndDisplay) {
  // Asking for the wrong type returns null and logs both type names, and an unknown name gets a
  // message of its own. Callers have to expect null in either case.
  EXPECT_EQ(Settings::Get<SettingBool>("units"), nullptr);
  EXPECT_TRUE(Logged("Setting 'units' is of type SettingDropdown, not SettingBool"));
  EXPECT_EQ(Settings::Get<SettingBool>("nope"), nullptr);
  EXPECT_TRUE(Logged("Setting 'nope' not found."));
  // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties. They go to the even
  // neighbours, 12 and 38.
  EXPECT_EQ(SettingFloat::FormatPercent(0.125f), "12%");
  EXPECT_EQ(SettingFloat::FormatPercent(0.375f), "38%");
  EXPECT_EQ(SettingFloat::FormatPercent(0.45f), "45%");
  EXPECT_EQ(SettingFloat::FormatSeconds(170.0f), "170s");
  EXPECT_EQ(Settings::Get<SettingKeybind>("jump")->GetDisplayString(), "Space");
}

TEST_F(SettingsTest, EntriesReachTheirOptions) {
  ZQPrefs::SetInt("zq13.autojump.defaulted", 1);
  std::ofstream(file()) << R"([{"name":"vsync","value":false},{"name":"framerate","value":5},
    {"name":"fullscreen","value":false}])";
  Settings::EnsureLoaded();
  EXPECT_EQ(eng::Screen::vSyncCount(), 0);
  // The entry's number is not the frame rate itself: 5 sets a target of 10, and 0 below sets -1.
  EXPECT_EQ(eng::Application::targetFrameRate(), 10);
  EXPECT_FALSE(eng::Screen::fullScreen());
  Settings::Get<SettingInt>("framerate")->value = 0;
  Settings::Get<SettingBool>("censorpain")->value = true;
  Settings::Get<SettingBool>("itemfloating")->value = false;
  // Values are assigned first and pushed out together. censorMood staying false shows that
  // censorpain reaches its own flag only.
  Settings::ApplyAll();
  EXPECT_EQ(eng::Application::targetFrameRate(), -1);
  EXPECT_TRUE(Body::censorPain);
  EXPECT_FALSE(Body::censorMood);
  EXPECT_FALSE(Item::itemFloating);
}

TEST_F(SettingsTest, MobileLineOfSightMigration) {
  eng::PlatformFacts p;
  p.mobile = true;
  // The platform must be set before the first Get, because the migration is decided during that
  // load.
  eng::Application::SetFacts(p);
  ZQPrefs::SetInt("zq13.autojump.defaulted", 1);
  WriteFile(file(), R"([{"name":"lineofsightcount","value":512}])");
  EXPECT_EQ(Settings::Get<SettingInt>("lineofsightcount")->value, 256);
  EXPECT_EQ(ZQPrefs::GetInt("zq13.los.defaulted"), 1);
  // Choosing 512 again after the migration has to last: the saved mark stops the next start from
  // lowering it to 256 a second time.
  Settings::Get<SettingInt>("lineofsightcount")->value = 512;
  Settings::SaveSettings();
  ZQPrefs::Save();
  restartEngine();
  EXPECT_EQ(Settings::Get<SettingInt>("lineofsightcount")->value, 512);
}

// A start from an empty data folder, then a second start.
TEST_F(SettingsTest, StartWritesBothFilesAndRestartKeepsThem) {
  LocaleInstallBeforeFirstScene();
  LocaleInstallAfterFirstScene();
  ASSERT_TRUE(std::filesystem::exists(file()));
  ASSERT_TRUE(std::filesystem::exists(dataDir() / "keybinds.json"));
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "Lang" / "EN.json"));
  EXPECT_EQ(eng::ParseJson(ReadFile(file())).size(), 56u);
  ZQPrefs::Save();
  restartEngine();
  LocaleInstallBeforeFirstScene();
  LocaleInstallAfterFirstScene();  // loads, migrates auto-jump once, rewrites
  ZQPrefs::Save();
  // The snapshot is taken after the second start, since that one still rewrites settings.json for
  // the migration. Only from the third start on must both files stay identical.
  std::string settings = ReadFile(file()), binds = ReadFile(dataDir() / "keybinds.json");
  restartEngine();
  LocaleInstallBeforeFirstScene();
  LocaleInstallAfterFirstScene();
  EXPECT_EQ(ReadFile(file()), settings);  // nothing migrated again
  EXPECT_EQ(ReadFile(dataDir() / "keybinds.json"), binds);
  EXPECT_EQ(Settings::GetAllSettings().size(), 56u);
  EXPECT_TRUE(logs_.empty());
}

class KeyBindsTest : public test::EngineTest {
 protected:
  std::filesystem::path file() const { return dataDir() / "keybinds.json"; }
};

TEST_F(KeyBindsTest, DefaultsWrittenWhenMissing) {
  EXPECT_EQ(KeyBinds::GetBind("jump"), 32);
  EXPECT_EQ(KeyBinds::GetBind("attack"), 323);
  // An unknown action reads as 0, the same number an action without a key gives.
  EXPECT_EQ(KeyBinds::GetBind("nosuch"), 0);
  auto j = eng::ParseJson(ReadFile(file()));
  ASSERT_TRUE(j["binds"].is_object());
  EXPECT_EQ(j["binds"].size(), 22u);
  // "attack" would come first in alphabetical order, so "jump" in front shows that the binds keep
  // their own order in the file.
  EXPECT_EQ(j["binds"].begin().key(), "jump");
  // The file stores key names and GetBind returns numbers: "Alpha0" reads back as 48 after the
  // restart.
  EXPECT_EQ(j["binds"]["restart"], "Alpha0");
  restartEngine();
  EXPECT_EQ(KeyBinds::GetBind("restart"), 48);
}

TEST_F(KeyBindsTest, InvalidFileIsReplacedAndKept) {
  // The cases are a key name in the wrong case ("Space" is the accepted spelling), an array as
  // root, broken JSON, and a number in place of a name. One bad bind is enough to replace the
  // whole file with the 22 defaults.
  for (const char* bad : {R"({"binds":{"jump":"space"}})", "[]", "{oops", R"({"binds":{"jump":5}})"}) {
    restartEngine();
    WriteFile(file(), bad);
    EXPECT_EQ(KeyBinds::GetBind("jump"), 32) << bad;
    EXPECT_EQ(ReadFile(dataDir() / "keybinds.json.corrupt"), bad);
    EXPECT_EQ(eng::ParseJson(ReadFile(file()))["binds"].size(), 22u);
  }
}

TEST_F(KeyBindsTest, UnreadableFileIsNeverOverwritten) {
  // Too large to read, and a folder in its place: the defaults hold for the
  // run, the player's file stays as it is and nothing is set aside.
  for (bool folder : {false, true}) {
    restartEngine();
    // The first round leaves an oversized file at this path, and a folder could not be created
    // over it.
    std::filesystem::remove_all(file());
    std::vector<std::string> logs;
    int id = eng::Log::AddListener([&](const std::string& m, const std::string&, eng::LogType) { logs.push_back(m); });
    if (folder) {
      std::filesystem::create_directories(file() / "inner");
    } else {
      WriteFile(file(), R"({"binds":{"jump":"F5"}})");
      // Growing the file to one byte above the limit gives the smallest size that is refused. It
      // still begins with a valid bind to F5, so reading 32 for jump proves the content was not
      // used.
      std::filesystem::resize_file(file(), KeyBinds::kMaxFileBytes + 1);
    }
    EXPECT_EQ(KeyBinds::GetBind("jump"), 32) << folder;
    // The listener refers to logs, which ends with this round, so it must be removed before then.
    eng::Log::RemoveListener(id);
    EXPECT_FALSE(eng::Files::Present(dataDir() / "keybinds.json.corrupt")) << folder;
    if (folder) EXPECT_TRUE(std::filesystem::is_directory(file() / "inner"));
    else EXPECT_EQ(std::filesystem::file_size(file()), KeyBinds::kMaxFileBytes + 1);
    bool logged = false;
    for (auto& m : logs) logged |= m.find("[KeyBinds] keybinds.json cannot be read") != std::string::npos;
    EXPECT_TRUE(logged) << folder;
  }
}

TEST_F(KeyBindsTest, InvalidLinkIsMovedNotCopied) {
  test::TempDir outside;
  auto target = outside.path() / "elsewhere.json";
  WriteFile(target, "{oops");
  std::filesystem::create_symlink(target, file());
  EXPECT_EQ(KeyBinds::GetBind("jump"), 32);
  EXPECT_TRUE(std::filesystem::is_symlink(dataDir() / "keybinds.json.corrupt"));
  EXPECT_FALSE(std::filesystem::is_symlink(file()));
  // The defaults land in a new regular file in place of the link, while the outside file keeps its
  // broken text.
  EXPECT_EQ(eng::ParseJson(ReadFile(file()))["binds"].size(), 22u);
  EXPECT_EQ(ReadFile(target), "{oops");
}

TEST_F(KeyBindsTest, SettingsOverwriteBindsInMemory) {
  WriteFile(file(), R"({"binds":{"jump":"Space","restart":"F5"}})");
  // A valid file is taken as it is: actions it does not list stay unset and are not filled in from
  // the defaults.
  EXPECT_EQ(KeyBinds::GetBind("console"), 0);
  EXPECT_EQ(KeyBinds::GetBindName("console"), "Not set");
  ZQPrefs::SetInt("zq13.autojump.defaulted", 1);
  WriteFile(dataDir() / "settings.json", R"([{"name":"console","value":96}])");
  Settings::EnsureLoaded();
  // Neither file mentions altview, so 306 comes from the default of its settings entry. restart
  // keeps 286, the F5 from keybinds.json.
  EXPECT_EQ(KeyBinds::GetBind("altview"), 306);
  EXPECT_EQ(KeyBinds::GetBind("console"), 96);
  EXPECT_EQ(KeyBinds::GetBindName("console"), "BackQuote");
  EXPECT_EQ(KeyBinds::GetBind("restart"), 286);
  // The file keeps its own content.
  EXPECT_EQ(eng::ParseJson(ReadFile(file()))["binds"].size(), 2u);
}

}  // namespace
