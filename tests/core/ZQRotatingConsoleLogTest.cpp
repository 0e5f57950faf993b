/*
 * Checks the three places log messages go: the rotating log file, the diagnostics file that keeps
 * only selected events, and the console sink. Each is driven both directly and, for the two files,
 * through the engine's own logging. The file tests compare exact bytes, so they depend on a fixed
 * clock or on the known header length. Both files share one size limit and move the full file
 * aside to a numbered archive. The sinks keep static state, which is why the fixture resets the
 * clock and the write hook after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/CoreInstallers.h"
#include "core/ZQConsoleLogSink.h"
#include "core/ZQPortDiagnostics.h"
#include "core/ZQRotatingConsoleLog.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using eng::LogType;

namespace {

// A file that cannot be opened reads as an empty string, so a missing log fails the text checks
// instead of throwing.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::chrono::system_clock::time_point May1Noon() {
  // 2024-05-01 12:00:00.123 UTC
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(1714564800123LL));
}

class LogSinkTest : public test::EngineTest {
 protected:
  // The fixed clock and the hook are static and would carry over into the next test; the hook may
  // also hold references to locals of the test that set it.
  void TearDown() override {
    eng::Clock::ClearFixed();
    ZQRotatingConsoleLog::duringWrite = nullptr;
    test::EngineTest::TearDown();
  }
  ZQRotatingConsoleLog* Install() {
    ZQRotatingConsoleLog::Install();
    auto* log = ZQRotatingConsoleLog::instance;
    if (log) fs::remove(log->path());  // start without the line naming the file
    return log;
  }
};

TEST(RotatingLogFormat, EntriesByType) {
  struct Row { LogType type; const char* stack; const char* expected; };
  // Log and Warning leave the stack out. Error, Assert and Exception add it on its own line, even
  // when it is empty, which gives the blank line in the Error row.
  const Row rows[] = {
      {LogType::Log, "ignored", "2024-05-01 12:00:00.123Z [Log] hello\n"},
      {LogType::Warning, "ignored", "2024-05-01 12:00:00.123Z [Warning] hello\n"},
      {LogType::Exception, "at A()", "2024-05-01 12:00:00.123Z [Exception] hello\nat A()\n"},
      {LogType::Error, "", "2024-05-01 12:00:00.123Z [Error] hello\n\n"},
      {LogType::Assert, "s", "2024-05-01 12:00:00.123Z [Assert] hello\ns\n"},
  };
  for (const auto& r : rows) EXPECT_EQ(ZQRotatingConsoleLog::FormatEntry(May1Noon(), "hello", r.stack, r.type), r.expected);
}

TEST(RotatingLogFormat, CutAtSixteenThousandCharacters) {
  std::string e = ZQRotatingConsoleLog::FormatEntry(May1Noon(), std::string(20000, 'x'), "", LogType::Log);
  EXPECT_EQ(e.size(), 16013u);  // 16,000 + " [truncated]" + newline
  EXPECT_EQ(e.substr(0, 34), "2024-05-01 12:00:00.123Z [Log] xxx");
  EXPECT_EQ(e.substr(16000), " [truncated]\n");
  // Exactly 16,000 characters are written whole (the header is 31 characters).
  std::string whole = ZQRotatingConsoleLog::FormatEntry(May1Noon(), std::string(16000 - 31, 'y'), "", LogType::Log);
  EXPECT_EQ(whole.size(), 16001u);
  // Characters count as text units, not bytes: a cut never splits one.
  std::string ko;
  for (int i = 0; i < 17000; ++i) ko += "한";
  std::string cut = ZQRotatingConsoleLog::FormatEntry(May1Noon(), ko, "", LogType::Log);
  // The header takes 31 of the 16,000 characters, which leaves 15,969 syllables of 3 bytes each in
  // UTF-8. With the 13 bytes of the cut mark and newline that makes 31 + 47,907 + 13 = 47,951
  // bytes.
  EXPECT_EQ(cut.size(), 31 + (16000 - 31) * 3 + 13u);
}

TEST_F(LogSinkTest, WritesEveryMessageAndRotatesAtTheBoundary) {
  // The exact comparison below needs a known time stamp.
  eng::Clock::SetFixed(May1Noon());
  auto* log = Install();
  ASSERT_NE(log, nullptr);
  ASSERT_FALSE(log->path().empty());
  EXPECT_EQ(fs::path(log->path()).parent_path(), dataDir() / "Logs");
  eng::Log::Info("hello");
  EXPECT_EQ(Slurp(log->path()), "2024-05-01 12:00:00.123Z [Log] hello\n");

  // Current file of 1,048,000 bytes: an entry of 576 bytes fits, 577 rotates.
  const std::string header = "2024-05-01 12:00:00.123Z [Log] ";
  // Gives a message whose finished entry has the wanted size: for 576 bytes, 576 - 31 for the
  // header - 1 for the newline = 544 letters.
  auto entryOf = [&](size_t bytes) { return std::string(bytes - header.size() - 1, 'm'); };
  {
    std::ofstream(log->path(), std::ios::binary | std::ios::trunc) << std::string(1048000, 'a');
  }
  // 1,048,000 + 576 = 1,048,576, exactly the limit, which still fits. One byte more moves the old
  // file to .1 first, and the entry then starts a new file of 577 bytes.
  log->OnLog(entryOf(576), "", LogType::Log);
  EXPECT_EQ(fs::file_size(log->path()), 1048576u);
  EXPECT_FALSE(fs::exists(log->path() + ".1"));
  {
    std::ofstream(log->path(), std::ios::binary | std::ios::trunc) << std::string(1048000, 'a');
  }
  log->OnLog(entryOf(577), "", LogType::Log);
  EXPECT_EQ(fs::file_size(log->path()), 577u);
  EXPECT_EQ(fs::file_size(log->path() + ".1"), 1048000u);
}

TEST_F(LogSinkTest, UnusableLogsFolderDisablesTheSink) {
  // A plain file takes the folder's name, so the folder cannot be created. The sink object still
  // exists, and its empty path marks it as disabled.
  std::ofstream(dataDir() / "Logs") << "a file where the folder should be";
  auto* log = Install();
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->path().empty());
  log->OnLog("nowhere", "", LogType::Log);  // no error, nothing written
  eng::Log::Info("still fine");
}

TEST_F(LogSinkTest, PlantedLinksAreNeverFollowed) {
  // Links at both log names and at the folder point outside the data folder;
  // no write may reach their targets.
  test::TempDir outside;
  auto victim = outside.path() / "victim.txt";
  std::ofstream(victim) << "keep";
  fs::create_directories(dataDir() / "Logs");
  auto* log = Install();
  ASSERT_NE(log, nullptr);
  // Creating a link fails if the name is taken; Install has already removed the log file, so the
  // name is free.
  fs::create_symlink(victim, log->path());
  fs::create_symlink(victim, ZQPortDiagnostics::LogPath());
  log->OnLog("to the link", "", LogType::Log);
  ZQPortDiagnostics::WriteLine("to the link");
  EXPECT_EQ(Slurp(victim), "keep");
  // The link is left as it was, neither written through nor replaced by a regular file.
  EXPECT_TRUE(fs::is_symlink(log->path()));

  // The sink settles its path when it is installed, so the linked folder needs a fresh engine and
  // a new Install.
  restartEngine();
  fs::remove_all(dataDir() / "Logs");
  fs::create_directories(outside.path() / "elsewhere");
  fs::create_directory_symlink(outside.path() / "elsewhere", dataDir() / "Logs");
  log = Install();
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->path().empty());
  eng::Log::Info("not through the folder link");
  EXPECT_TRUE(fs::is_empty(outside.path() / "elsewhere"));
}

TEST_F(LogSinkTest, RotationShiftsArchivesAndDropsTheOldest) {
  auto* log = Install();
  const std::string p = log->path();
  // Each file's text names its starting place, so the checks below can tell which one moved where.
  for (const char* s : {"", ".1", ".2", ".3"}) std::ofstream(p + s) << "file" << s;
  log->Rotate();
  EXPECT_FALSE(fs::exists(p));
  EXPECT_EQ(Slurp(p + ".1"), "file");
  EXPECT_EQ(Slurp(p + ".2"), "file.1");
  EXPECT_EQ(Slurp(p + ".3"), "file.2");
  for (const char* s : {".1", ".2", ".3"}) fs::remove(p + s);
  // With no archives present, the gaps are skipped: the current file becomes .1 and no empty .2
  // appears.
  std::ofstream(p) << "only";
  log->Rotate();
  EXPECT_EQ(Slurp(p + ".1"), "only");
  EXPECT_FALSE(fs::exists(p + ".2"));
}

TEST_F(LogSinkTest, MessageRaisedDuringAWriteIsDroppedAndTheEntryCompletes) {
  auto* log = Install();
  // The hook runs in the middle of writing an entry and logs again from the same thread. The
  // writing flag makes that inner call return without output, so it can neither recurse nor break
  // into the outer entry.
  ZQRotatingConsoleLog::duringWrite = [&] {
    EXPECT_TRUE(log->writing());
    log->OnLog("nested", "", LogType::Warning);
  };
  log->OnLog("outer", "", LogType::Log);
  ZQRotatingConsoleLog::duringWrite = nullptr;
  std::string text = Slurp(log->path());
  EXPECT_NE(text.find("[Log] outer\n"), std::string::npos);
  EXPECT_EQ(text.find("nested"), std::string::npos);
  EXPECT_FALSE(log->writing());
}

TEST_F(LogSinkTest, TwoThreadsWriteWholeEntries) {
  auto* log = Install();
  // 600 entries of 31 + 200 + 1 = 232 bytes come to 139,200 bytes, far below the size limit, so no
  // rotation takes lines out of the file being counted.
  const int n = 300;
  auto run = [](char c) {
    for (int i = 0; i < n; ++i) eng::Log::Info(std::string(200, c));
  };
  std::thread a(run, 'a'), b(run, 'b');
  a.join();
  b.join();
  std::ifstream in(log->path());
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    ASSERT_GT(line.size(), 31u);
    // The body starts after the 31-character header. It must be 200 copies of one letter; entries
    // mixed between the threads would show both letters or a wrong length.
    std::string body = line.substr(31);
    ASSERT_EQ(body.size(), 200u);
    EXPECT_EQ(body.find_first_not_of(body[0]), std::string::npos);
  }
  EXPECT_EQ(lines, 2 * n);
}

TEST_F(LogSinkTest, DiagnosticsKeepsOnlyProblemsScenesAndBanner) {
  eng::PlatformFacts f;
  f.appVersion = "9.9.9";
  f.deviceModel = "Bench";
  f.operatingSystem = "TestOS";
  f.graphicsDeviceName = "SoftGPU";
  f.systemMemoryMB = 2048;
  // The facts are set before Bootstrap because the banner lists them.
  eng::Application::SetFacts(f);
  ZQPortDiagnostics::Bootstrap();
  // The second call must not add another object, or events would be recorded twice.
  ZQPortDiagnostics::Bootstrap();
  EXPECT_EQ(eng::Engine::FindObjectsOfType<ZQPortDiagnostics>().size(), 1u);
  eng::Log::Info("plain");
  eng::Log::Warning("careful");
  eng::Log::Error("broken");
  eng::Engine::RegisterScene("DiagScene", [](eng::Scene&) {});
  engine().LoadSceneNow("DiagScene");
  eng::Application::RaiseLowMemory();
  std::string text = Slurp(ZQPortDiagnostics::LogPath());
  const char* expected[] = {"=== Vessrin Drift Android port started ===", "Version: 9.9.9", "Platform: LinuxPlayer",
                            "Device: Bench / TestOS", "GPU: SoftGPU", "RAM: 2048 MB", "Gamepads: 0",
                            "Error: broken\n", "Scene loaded: DiagScene (Single)", "LOW MEMORY warning received"};
  for (const char* e : expected) EXPECT_NE(text.find(e), std::string::npos) << e;
  EXPECT_EQ(text.find("plain"), std::string::npos);
  EXPECT_EQ(text.find("careful"), std::string::npos);
  // Lines carry a local time stamp "yyyy-MM-dd HH:mm:ss.fff ".
  EXPECT_EQ(text[4], '-');
  // The stamp fills positions 0 to 22, as in 2024-05-01 12:00:00.123, so the separating blank is
  // at 23.
  EXPECT_EQ(text[23], ' ');
}

TEST_F(LogSinkTest, DiagnosticsRotatesInsteadOfGrowing) {
  std::string path = ZQPortDiagnostics::LogPath();
  { std::ofstream(path, std::ios::binary) << std::string(ZQRotatingConsoleLog::MaxFileBytes - 10, 'd'); }
  ZQPortDiagnostics::WriteLine("one more line");
  EXPECT_TRUE(fs::exists(path + ".1"));
  EXPECT_LT(fs::file_size(path), 100u);
}

TEST_F(LogSinkTest, ConsoleSinkColoursAndDropsRepeats) {
  ZQConsoleLogSink::Install();
  std::vector<std::string> lines;
  ZQConsoleLogSink::OnLog("before console", "", LogType::Log);
  ZQConsoleLogSink::AttachConsole([&](const std::string& l) { lines.push_back(l); });
  ZQConsoleLogSink::OnLog("a", "", LogType::Log);
  // A repeat is judged by its text, not its type, so this warning is dropped after the same plain
  // message.
  ZQConsoleLogSink::OnLog("a", "", LogType::Warning);
  ZQConsoleLogSink::OnLog("w", "st", LogType::Warning);
  ZQConsoleLogSink::OnLog("e", "st", LogType::Exception);
  // Only a message equal to the one just before it is a repeat; the exception came between, so
  // this warning is printed again.
  ZQConsoleLogSink::OnLog("w", "st", LogType::Warning);
  // Despite its name, the switch silences plain messages too.
  ZQConsoleLogSink::logErrors = false;
  ZQConsoleLogSink::OnLog("off", "", LogType::Log);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "<color=yellow>w; st</color>", "<color=red>e; st</color>",
                                             "<color=yellow>w; st</color>"}));
}

TEST_F(LogSinkTest, CoreInstallersWriteBothLogsAtBoot) {
  // The installers have to be registered before Boot, which is what sets up the folders and both
  // logs here.
  RegisterCoreInstallers();
  eng::Engine::RegisterScene("BootScene", [](eng::Scene&) {});
  engine().Boot("BootScene");
  eng::Log::Info("after boot");
  EXPECT_TRUE(fs::is_directory(dataDir() / "Lang"));
  EXPECT_TRUE(fs::is_directory(dataDir() / "custommusic"));
  EXPECT_NE(Slurp(dataDir() / "Logs" / ZQRotatingConsoleLog::kFileName).find("[Log] after boot"), std::string::npos);
  EXPECT_NE(Slurp(ZQPortDiagnostics::LogPath()).find(ZQPortDiagnostics::kBannerTitle), std::string::npos);
  EXPECT_NE(eng::GameObject::Find(ZQRotatingConsoleLog::kObjectName), nullptr);
}

}  // namespace
