/*
 * Builds ZIP packages in memory, writes them to an "incoming" folder inside the test's data folder
 * and runs them through the package scanner and the installer. Refused packages are judged by the
 * message and by what is left on disk; accepted ones by the name of the new folder and its exact
 * list of files. Some tests call the scanner directly, where a refusal is an exception or a false
 * result, and others go through the installer, which reports the same refusals as text. The last
 * test feeds damaged copies of a valid package to the scanner's fuzz entry point.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/io/Zip.h"
#include "mods/ZQModInstaller.h"
#include "mods/ZQModManager.h"
#include "mods/ZQModPackageScanner.h"
#include "mods/ZipFixture.h"
#include "support/EngineFixture.h"

// Called here as an ordinary function, so it is declared by hand; the C linkage has to match its
// definition or the link fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string. Binary mode keeps line ends as they were
// written.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Everything under a folder, as relative paths.
std::vector<std::string> Tree(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // A missing folder sets ec and gives an empty list, so a tree may be asked for before anything
  // has created it.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
    out.push_back(fs::relative(it->path(), dir).string());
  // Directory iteration has no fixed order; sorting lets the result be compared with a literal
  // list.
  std::sort(out.begin(), out.end());
  return out;
}

class ModInstallTest : public test::EngineTest {
 protected:
  fs::path zip(const std::string& name) { return dataDir() / "incoming" / name; }
  void SetUp() override {
    EngineTest::SetUp();
    fs::create_directories(dataDir() / "incoming");
  }
  // The file name matters as well as the contents: a package without a usable id takes its name
  // from the ZIP, as "Cool Mod.zip" becomes the folder "Cool Mod".
  bool Install(const test::ZipFixture& z, const std::string& file, std::string& installed, std::string& msg) {
    z.Write(zip(file));
    return ZQModInstaller::Install(zip(file).string(), installed, msg);
  }
  std::vector<std::string> DataTreeWithoutIncoming() {
    std::vector<std::string> t;
    // The packages themselves lie under the data folder, so they are left out; whatever remains
    // was written by the installer.
    for (auto& p : Tree(dataDir()))
      if (p.rfind("incoming", 0) != 0) t.push_back(p);
    return t;
  }
};

TEST_F(ModInstallTest, HostileEntriesAreRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    test::ZipFixture::Entry entry;
    const char* message;
  };
  // The third field of an entry is a Unix mode. 0120777 carries the symlink type and 0020644 the
  // character device type, while the path rows leave the mode at its default and fail on their
  // names alone.
  std::vector<Case> cases = {
      {"parent", {"../x", "evil"}, "Unsafe ZIP path: ../x"},
      {"inner parent", {"a/../b", "evil"}, "Unsafe ZIP path: a/../b"},
      {"backslashes", {"x\\..\\y", "evil"}, "Unsafe ZIP path: x\\..\\y"},
      {"drive", {"C:/x", "evil"}, "Unsafe ZIP path: C:/x"},
      {"lone parent", {"..", "evil"}, "Unsafe ZIP path: .."},
      {"trailing parent", {"x/..", "evil"}, "Unsafe ZIP path: x/.."},
      {"absolute", {"/tmp/x", "evil"}, "Unsafe ZIP path: /tmp/x"},
      {"symlink", {"link", "../../outside", 0120777}, "not a regular file"},
      {"device", {"dev", "", 0020644}, "not a regular file"},
  };
  // The parent folder is not the test's own and may already hold an "x", so the check is that
  // nothing changed, not that nothing is there.
  const bool outsideBefore = fs::exists(dataDir().parent_path() / "x");
  for (auto& c : cases) {
    test::ZipFixture z;
    // A valid manifest goes in first, so only the bad entry can be the reason for the refusal.
    z.Add("pack/mod.json", R"({"id":"evil"})").Add(c.entry);
    std::string installed, msg;
    EXPECT_FALSE(Install(z, "evil.zip", installed, msg)) << c.what;
    EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
    EXPECT_EQ(msg.rfind("모드 ZIP 검사 실패: ", 0), 0u) << msg;
    EXPECT_TRUE(installed.empty());
    // Stricter than looking for the one file: not even an empty mod folder may remain.
    EXPECT_TRUE(DataTreeWithoutIncoming().empty()) << c.what;
    EXPECT_EQ(fs::exists(dataDir().parent_path() / "x"), outsideBefore);
    EXPECT_FALSE(fs::exists(dataDir() / "x"));
  }
}

TEST_F(ModInstallTest, SizesAreCheckedOnDeclaredAndOnWrittenBytes) {
  // Declared sizes: one byte past the entry limit, one past the total.
  {
    test::ZipFixture z;
    // The fourth field is the size the ZIP declares. One real byte is stored, so the limit can be
    // tested without building a huge file.
    z.Add({"big.bin", "x", 0100644, ZQModPackageScanner::MaxSingleFileBytes + 1});
    std::string installed, msg;
    EXPECT_FALSE(Install(z, "big.zip", installed, msg));
    EXPECT_NE(msg.find("단일 파일이 48MB 제한을 초과합니다: big.bin"), std::string::npos) << msg;
  }
  {
    test::ZipFixture z;
    // Five entries at the single file limit plus the remainder add up to MaxTotalBytes exactly, so
    // both limits are touched and neither is passed.
    for (int i = 0; i < 5; ++i) z.Add({"f" + std::to_string(i), "x", 0100644, ZQModPackageScanner::MaxSingleFileBytes});
    z.Add({"rest", "x", 0100644, ZQModPackageScanner::MaxTotalBytes - 5 * ZQModPackageScanner::MaxSingleFileBytes});
    std::string err;
    auto a = eng::ZipArchive::OpenMemory(z.Bytes(), &err);
    ASSERT_TRUE(a) << err;
    auto scan = ZQModPackageScanner::Scan(a.get(), "");  // exactly at both limits: passes the scan
    EXPECT_EQ(scan.totalUncompressedBytes, ZQModPackageScanner::MaxTotalBytes);
    // One more declared byte tips the total. The bytes are built and opened again because the
    // archive already open knows nothing of the added entry.
    z.Add({"one", "x", 0100644, 1});
    a = eng::ZipArchive::OpenMemory(z.Bytes(), &err);
    ASSERT_TRUE(a);
    EXPECT_THROW(ZQModPackageScanner::Scan(a.get(), ""), ZQInvalidData);
    // The declared sizes lie about the data: installing aborts and removes its folder.
    std::string installed, msg;
    test::ZipFixture small;
    small.Add({"f0", "x", 0100644, ZQModPackageScanner::MaxSingleFileBytes});
    EXPECT_FALSE(Install(small, "liar.zip", installed, msg));
    // fs::is_empty throws for a missing path, so this also requires that the root exists after the
    // aborted install.
    EXPECT_TRUE(fs::is_empty(ZQModManager::Root()));
  }
  {
    // Real data larger than declared.
    test::ZipFixture z;
    // Declares 16 bytes but holds 4096, which a scan of declared sizes accepts; the mismatch has
    // to be caught while unpacking.
    z.Add("mod.json", R"({"id":"liar"})").Add({"data.bin", std::string(4096, 'a'), 0100644, 16});
    std::string installed, msg;
    EXPECT_FALSE(Install(z, "liar2.zip", installed, msg)) << msg;
    std::error_code ec;
    EXPECT_TRUE(!fs::exists(ZQModManager::Root()) || fs::is_empty(ZQModManager::Root()));
  }
}

TEST_F(ModInstallTest, EntryCountLimit) {
  test::ZipFixture z;
  // There is no manifest among these entries, so the count is the only thing that decides; the
  // installer adds a mod.json outside "f".
  for (int i = 0; i < ZQModPackageScanner::MaxFiles; ++i) z.Add("f/" + std::to_string(i), "");
  std::string installed, msg;
  ASSERT_TRUE(Install(z, "many.zip", installed, msg)) << msg;
  EXPECT_EQ(Tree(fs::path(installed) / "f").size(), 5000u);
  // The same fixture grows by one entry, from 5000 to 5001.
  z.Add("f/extra", "");
  EXPECT_FALSE(Install(z, "toomany.zip", installed, msg));
  EXPECT_NE(msg.find("ZIP 파일 수가 5000개를 초과합니다."), std::string::npos) << msg;
  EXPECT_FALSE(fs::exists(ZQModManager::Root() / fs::path("toomany")));
}

TEST_F(ModInstallTest, ValidPackageInstallsWithPrefixStripped) {
  test::ZipFixture z;
  // Two manifests compete and the deeper one is listed first. The shallower pack/mod.json wins: it
  // gives the id "cool" and makes "pack/" the prefix to strip, so the other ends up as
  // docs/mod.json. Files outside the prefix keep their path, and the empty folder entry creates
  // nothing.
  z.Add("pack/docs/mod.json", R"({"id":"docs"})")
      .Add("pack/mod.json", R"({"id":"cool","name":"Cool","version":"1.0","extra":5})")
      .Add("pack/Items/a.json", "{}")
      .Add("other/readme.txt", "hi")
      .Add("pack/empty/", "");
  std::string installed, msg;
  ASSERT_TRUE(Install(z, "pkg.zip", installed, msg)) << msg;
  EXPECT_EQ(fs::path(installed).filename(), "cool");
  EXPECT_EQ(msg, "모드 ZIP을 설치했습니다: Cool");
  EXPECT_EQ(Tree(installed), (std::vector<std::string>{"Items", "Items/a.json", "docs", "docs/mod.json", "mod.json",
                                                       "other", "other/readme.txt"}));
  // Installing again does not overwrite: the taken name "cool" gets a numbered suffix.
  ASSERT_TRUE(Install(z, "pkg.zip", installed, msg)) << msg;
  EXPECT_EQ(fs::path(installed).filename(), "cool_2");
}

TEST_F(ModInstallTest, PackageWithoutManifestGetsOne) {
  test::ZipFixture z;
  z.Add("Items/bandage.json", "{}");
  std::string installed, msg;
  ASSERT_TRUE(Install(z, "Cool Mod.zip", installed, msg)) << msg;
  EXPECT_EQ(fs::path(installed).filename(), "Cool Mod");
  auto m = ZQModManifest::Parse(ReadFile(fs::path(installed) / "mod.json"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->id, "Cool Mod");
  EXPECT_EQ(m->type, "Bark/Data");
  // The generated manifest is written indented, one key to a line.
  EXPECT_NE(ReadFile(fs::path(installed) / "mod.json").find("\n  \"id\""), std::string::npos);
}

TEST_F(ModInstallTest, ScanClassificationAndNames) {
  test::ZipFixture z;
  // One package that fits two kinds: the DLL decides the format and the name, yet the language
  // file is still counted.
  z.Add("mod.json", R"({"id":"a/b:c"})").Add("plugins/Foo.dll", "MZ").Add("ko.json",
      R"({"name":"Korean","main":{},"other":{}})");
  z.Write(zip("dll.zip"));
  std::unique_ptr<ZQModPackageScan> scan;
  std::string msg;
  ASSERT_TRUE(ZQModPackageScanner::TryScan(zip("dll.zip").string(), scan, msg)) << msg;
  EXPECT_EQ(scan->format, "RuntimeAdapterRequired");
  EXPECT_EQ(scan->name, "PC runtime mod");
  EXPECT_FALSE(scan->supported);
  EXPECT_TRUE(scan->isLanguagePack);
  EXPECT_EQ(scan->languageCount, 1);
  std::string installed;
  // Unsupported does not mean refused; the package installs, with the separators of its id "a/b:c"
  // turned into underscores.
  ASSERT_TRUE(ZQModInstaller::Install(zip("dll.zip").string(), installed, msg)) << msg;
  EXPECT_EQ(fs::path(installed).filename(), "a_b_c");

  test::ZipFixture reserved;
  reserved.Add("mod.json", R"({"id":"ZQ.Builtin.x"})");
  reserved.Write(zip("r.zip"));
  EXPECT_FALSE(ZQModPackageScanner::TryScan(zip("r.zip").string(), scan, msg));
  EXPECT_EQ(msg, "모드 ZIP 검사 실패: Reserved built-in mod ID.");
  test::ZipFixture badManifest;
  // An id of the wrong type spoils the manifest but not the package: the scan succeeds with a
  // warning and takes the id from the file name.
  badManifest.Add("mod.json", R"({"id":5})");
  badManifest.Write(zip("bm.zip"));
  ASSERT_TRUE(ZQModPackageScanner::TryScan(zip("bm.zip").string(), scan, msg));
  EXPECT_EQ(scan->id, "bm");
  ASSERT_EQ(scan->warnings.size(), 1u);
  EXPECT_EQ(scan->warnings[0].rfind("mod.json을 읽지 못했습니다: ", 0), 0u);
  EXPECT_FALSE(ZQModPackageScanner::TryScan((dataDir() / "none.zip").string(), scan, msg));
  EXPECT_EQ(msg, "ZIP 파일을 찾을 수 없습니다.");

  // Names that are blank or only dots would point at the mods root or its parent, so they become
  // "mod"; separators turn into underscores and outer spaces go.
  const std::pair<const char*, const char*> safe[] = {
      {"", "mod"}, {"..", "mod"}, {".", "mod"}, {"  ", "mod"}, {"a/b:c", "a_b_c"}, {" x ", "x"}, {"a\\b", "a_b"}};
  for (auto [in, out] : safe) EXPECT_EQ(ZQModInstaller::Safe(in), out) << in;
  // The root matches without regard to case, with or without a trailing slash; a path outside it
  // comes back unchanged.
  EXPECT_EQ(ZQModInstaller::StripRoot("Pack/x", "pack"), "x");
  EXPECT_EQ(ZQModInstaller::StripRoot("other/x", "pack/"), "other/x");
}

// A short run of the scanner's fuzz target over mutations of a valid package.
TEST_F(ModInstallTest, FuzzTargetShortRun) {
  test::ZipFixture z;
  z.Add("pack/mod.json", R"({"id":"f","dependencies":["a@1"]})").Add("pack/en.json",
      R"({"name":"E","main":{},"other":{}})").Add("pack/Body/x.png", "png");
  std::string base = z.Bytes();
  // A fixed seed repeats the same mutations on each run, so a failure can be reproduced.
  eng::RandomGenerator rng(7);
  for (int i = 0; i < 3000; ++i) {
    std::string b = base;
    int edits = 1 + rng.Range(0, 8);
    for (int e = 0; e < edits; ++e) b[static_cast<size_t>(rng.Range(0, static_cast<int>(b.size())))] = static_cast<char>(rng.NextUInt());
    // Each seventh input is also cut short. A ZIP keeps its central directory at the end, so a cut
    // usually removes it.
    if (i % 7 == 0) b.resize(static_cast<size_t>(rng.Range(0, static_cast<int>(b.size()))));
    // Nothing is asserted about the result: the test passes when the target returns for each input
    // without a crash or an escaping exception.
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.data()), b.size());
  }
}

}  // namespace
