/*
 * Checks the folders and save path under the data folder, and the one-time cleanup of old language
 * files. EnsureDirectories creates the folders, compares the version marker in Lang with the
 * current one, removes legacy files when they differ and then writes the new marker. It acts once
 * per engine run, so a test that needs a second pass restarts the engine in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ZQPlatformPaths.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

class ZQPlatformPathsTest : public test::EngineTest {
 protected:
  fs::path lang() const { return dataDir() / "Lang"; }
  // Creates the parent folders first, because an ofstream does not. Binary mode keeps newlines as
  // given, and the temporary stream closes at the end of the statement, so the text is on disk
  // before the next call.
  void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
};

TEST_F(ZQPlatformPathsTest, PathsSitUnderTheDataFolder) {
  EXPECT_EQ(fs::path(ZQPlatformPaths::LanguageDirectory()), dataDir() / "Lang");
  EXPECT_EQ(fs::path(ZQPlatformPaths::CustomMusicDirectory()), dataDir() / "custommusic");
  EXPECT_EQ(fs::path(ZQPlatformPaths::SaveFilePath()), dataDir() / "save.sv");
  EXPECT_FALSE(fs::exists(dataDir() / "Lang"));  // reading a path creates nothing
}

TEST_F(ZQPlatformPathsTest, LegacyLanguageFilesByTheirPauseQuotes) {
  struct Row { const char* text; bool deleted; };
  // A file is legacy when the quoted key pauseQuotes has an array as its value, with blanks, tabs
  // or newlines allowed before the bracket. An object, a string or a text that ends early keeps
  // the file.
  const Row rows[] = {
      {R"({"main":{},"pauseQuotes":  ["a","b"]})", true},
      {"{\"pauseQuotes\":\n\t [\"a\"]}", true},
      {R"({"pauseQuotes": {"0":"a"}})", false},
      {R"({"pauseQuotes": "a"})", false},
      {R"({"note": "pauseQuotes: [1]"})", false},  // the word without its quotes
      {R"({"pauseQuotes":   )", false},            // ends before a value
  };
  for (const auto& r : rows) {
    fs::path f = lang() / "XX.json";
    Write(f, r.text);
    ZQPlatformPaths::RemoveLegacyLanguage(f.string());
    EXPECT_EQ(!fs::exists(f), r.deleted) << r.text;
  }
  ZQPlatformPaths::RemoveLegacyLanguage((lang() / "missing.json").string());  // no error
}

TEST_F(ZQPlatformPathsTest, CleanupOncePerVersionAndOnlyTheFourCodes) {
  const std::string legacy = R"({"pauseQuotes": ["x"]})";
  // ES gets the same legacy text as the others, so its survival shows that the code decides, not
  // the content.
  for (const char* c : {"EN", "KO", "en-US", "ko-KR", "ES"}) Write(lang() / (std::string(c) + ".json"), legacy);
  ZQPlatformPaths::EnsureDirectories();
  for (const char* c : {"EN", "KO", "en-US", "ko-KR"}) EXPECT_FALSE(fs::exists(lang() / (std::string(c) + ".json"))) << c;
  EXPECT_TRUE(fs::exists(lang() / "ES.json"));
  EXPECT_TRUE(fs::is_directory(dataDir() / "custommusic"));
  std::ifstream m(lang() / ".zq_locale_version", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(m), {}), "zq-1.0.1-lang101-v1");

  // A second call in the same process does nothing, even with the folders gone.
  fs::remove_all(dataDir() / "custommusic");
  ZQPlatformPaths::EnsureDirectories();
  EXPECT_FALSE(fs::exists(dataDir() / "custommusic"));
}

TEST_F(ZQPlatformPathsTest, MarkerIsTrimmedAndAnotherVersionTriggersCleanup) {
  // The trailing newline must not make the marker look like another version.
  Write(lang() / ".zq_locale_version", "zq-1.0.1-lang101-v1\n");
  Write(lang() / "EN.json", R"({"pauseQuotes": ["x"]})");
  ZQPlatformPaths::EnsureDirectories();
  EXPECT_TRUE(fs::exists(lang() / "EN.json"));  // current marker: no cleanup

  restartEngine();
  Write(lang() / ".zq_locale_version", "zq-0.9-old");
  ZQPlatformPaths::EnsureDirectories();
  EXPECT_FALSE(fs::exists(lang() / "EN.json"));
  std::ifstream m(lang() / ".zq_locale_version", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(m), {}), "zq-1.0.1-lang101-v1");
}

}  // namespace
