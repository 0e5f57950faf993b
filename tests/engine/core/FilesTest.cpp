/*
 * Exercises file access on a real disk, then number formatting, UTF-16 text limits and float
 * output in JSON. Most file tests work in a temporary folder of their own, set up a state such as
 * a symlink, a leftover temporary or a FIFO, call one Files function and then look at what is on
 * disk. The cleanup of leftovers is checked twice: when a target is next written, and when an
 * engine starts on a data folder. The text tests need no set-up and compare exact strings or
 * counts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/TextUtil.h"
#include "support/EngineFixture.h"

namespace {

TEST(FilesTest, SafeJoinRefusesEscapes) {
  test::TempDir dir;
  // Parent steps, absolute paths, drive letters, backslashes and "." segments are refused outright
  // rather than normalised, so even "a/../b", which would stay inside, is turned down.
  const char* bad[] = {"..", "../x", "a/../b", "/etc/passwd", "C:/x", "x\\..\\y", "a/./b", ""};
  for (const char* b : bad) {
    if (std::string(b).empty()) continue;
    EXPECT_FALSE(eng::Files::SafeJoin(dir.path(), b).has_value()) << b;
  }
  // The explicit length keeps the zero byte in the string; built from the literal alone it would
  // end after "a".
  EXPECT_FALSE(eng::Files::SafeJoin(dir.path(), std::string("a\0b", 3)).has_value());
  auto ok = eng::Files::SafeJoin(dir.path(), "Lang/en.json");
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(*ok, dir.path() / "Lang" / "en.json");
  // "link/x" looks harmless as text, so the refusal shows that SafeJoin also takes account of
  // links on disk.
  std::filesystem::create_symlink("/tmp", dir.path() / "link");
  EXPECT_FALSE(eng::Files::SafeJoin(dir.path(), "link/x").has_value());
}

TEST(FilesTest, AtomicWriteReplacesWhole) {
  test::TempDir dir;
  // The folder "sub" does not exist yet, so WriteAtomic has to create it.
  auto p = dir.path() / "sub" / "f.txt";
  ASSERT_TRUE(eng::Files::WriteAtomic(p, "one"));
  ASSERT_TRUE(eng::Files::WriteAtomic(p, "two"));
  EXPECT_EQ(eng::Files::ReadText(p).value(), "two");
  // The single name shows that no temporary stays behind after a successful write.
  EXPECT_EQ(eng::Files::List(dir.path() / "sub"), (std::vector<std::string>{"f.txt"}));
  // A file of three bytes against a limit of two gives no value, not a shortened text.
  EXPECT_FALSE(eng::Files::ReadText(p, 2).has_value());  // over the cap
}

TEST(FilesTest, StaleTemporariesOfTheTargetAreRemoved) {
  // Left by a write that was killed: one of this process (not in flight), one
  // of a process that is gone, an old one; others' names are not ours to touch.
  test::TempDir dir;
  auto p = dir.path() / "prefs.json";
  // The simulated crash makes the write fail after its temporary was created and before the
  // rename, so one leftover file is in the folder and the target does not exist.
  eng::Files::SimulateCrashBeforeRename(true);
  EXPECT_FALSE(eng::Files::WriteAtomic(p, "lost"));
  eng::Files::SimulateCrashBeforeRename(false);
  ASSERT_EQ(eng::Files::List(dir.path()).size(), 1u);
  // The first two names must go; 4294967296 is 2^32, which would wrap to 0 in a 32-bit process id.
  // The other three stay: one belongs to another target, one has no numeric id and one lacks the
  // number after the dash.
  for (const char* name : {"prefs.json.tmp9999999-3", "prefs.json.tmp4294967296-1", "other.json.tmp2147480000-3", "prefs.json.tmpx-1",
                           "prefs.json.tmp1-"})
    ASSERT_TRUE(eng::Files::WriteText(dir.path() / name, "x"));
  // Process 1 is alive, but a temporary an hour old is stale all the same.
  ASSERT_TRUE(eng::Files::WriteText(dir.path() / "prefs.json.tmp1-9", "x"));
  std::filesystem::last_write_time(dir.path() / "prefs.json.tmp1-9",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  // This write does the cleanup as well as storing "kept". The exact list below also relies on
  // List returning names in sorted order.
  ASSERT_TRUE(eng::Files::WriteAtomic(p, "kept"));
  EXPECT_EQ(eng::Files::List(dir.path()),
            (std::vector<std::string>{"other.json.tmp2147480000-3", "prefs.json", "prefs.json.tmp1-",
                                      "prefs.json.tmpx-1"}));
  EXPECT_EQ(eng::Files::ReadText(p).value(), "kept");
}

TEST(FilesTest, SetAsideRenamesAndAppendRefusesLinks) {
  test::TempDir dir, outside;
  auto target = outside.path() / "big.bin";
  ASSERT_TRUE(eng::Files::WriteText(target, "outside"));
  auto p = dir.path() / "settings.json";
  std::filesystem::create_symlink(target, p);
  // SetAside renames the link itself. Following it would move or copy the file outside the folder.
  auto aside = eng::Files::SetAside(p);
  ASSERT_TRUE(aside);
  EXPECT_EQ(*aside, dir.path() / "settings.json.corrupt");
  EXPECT_TRUE(std::filesystem::is_symlink(*aside));
  EXPECT_FALSE(eng::Files::Present(p));
  EXPECT_FALSE(eng::Files::SetAside(p));  // nothing there

  // The path is now a symlink, so the append must fail and the file it leads to must keep its
  // text.
  EXPECT_FALSE(eng::Files::AppendNoFollow(*aside, "more"));
  EXPECT_EQ(eng::Files::ReadText(target).value(), "outside");
  // The first append creates the file and the second adds to its end.
  EXPECT_TRUE(eng::Files::AppendNoFollow(dir.path() / "log.txt", "a"));
  EXPECT_TRUE(eng::Files::AppendNoFollow(dir.path() / "log.txt", "b"));
  EXPECT_EQ(eng::Files::ReadText(dir.path() / "log.txt").value(), "ab");
}

TEST(FilesTest, EveryCopySetAsideIsKeptNewestFirstUpToEight) {
  test::TempDir dir;
  auto p = dir.path() / "prefs.json";
  // Each round moves the file away, so p is free for the next write. The newest copy takes the
  // plain .corrupt name and older ones shift up by one number.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(eng::Files::WriteText(p, "whole " + std::to_string(i)));
    ASSERT_TRUE(eng::Files::SetAside(p));
  }
  // The values set aside from a later start join them instead of replacing them.
  ASSERT_TRUE(eng::Files::WriteAside(p, "one value"));
  EXPECT_EQ(eng::Files::ReadText(dir.path() / "prefs.json.corrupt").value(), "one value");
  EXPECT_EQ(eng::Files::ReadText(dir.path() / "prefs.json.corrupt.1").value(), "whole 9");
  // Eleven copies were set aside and eight are kept: "one value", then "whole 9" down to "whole
  // 3". The oldest three, 0 to 2, have dropped off the end.
  EXPECT_EQ(eng::Files::ReadText(dir.path() / "prefs.json.corrupt.7").value(), "whole 3");
  EXPECT_EQ(eng::Files::List(dir.path()).size(), 8u);
}

// A FIFO (or any file that is not a regular one) at a data or log path is
// refused at once instead of blocking the game forever.
TEST(FilesTest, FifoAtAPathIsRefusedWithoutWaiting) {
  test::TempDir dir;
  auto fifo = dir.path() / "Player.log";
  // Nobody opens the other end, so a plain blocking open of this FIFO would wait without limit.
  // The time check at the end guards against a slow refusal.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(eng::Files::ReadText(fifo).has_value());
  EXPECT_FALSE(eng::Files::AppendNoFollow(fifo, "entry\n"));
  // A device that never reaches end of file, so reading it to the end would not finish.
  EXPECT_FALSE(eng::Files::ReadText("/dev/zero").has_value());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// Temporaries left by processes that died are removed at start, anywhere in
// the data folder; those of a running process and other names stay.
TEST(FilesTest, StaleTemporariesOfTheDataFolderAreRemovedAtStart) {
  test::TempDir dir;
  // The child leaves through _exit, which skips the exit handlers and output buffers copied from
  // the test process. Its id is free only after waitpid, since an exited child keeps it until it
  // is reaped.
  pid_t child = ::fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // a process id that is gone
  // The parent process is certain to have been running when its id was read and is not this
  // process, so it stands for another program still writing.
  const std::string dead = std::to_string(child), alive = std::to_string(::getppid());
  // The second path lies two folders deep, so the cleanup has to descend into subfolders.
  const std::vector<std::string> stale = {"save.sv.tmp" + dead + "-0", "ZQMods/a/mod.json.tmp" + dead + "-7"};
  const std::vector<std::string> kept = {"settings.json.tmp" + alive + "-1", "notes.tmp", "x.tmpy-1"};
  for (const auto& n : stale) ASSERT_TRUE(eng::Files::WriteText(dir.path() / n, "x"));
  for (const auto& n : kept) ASSERT_TRUE(eng::Files::WriteText(dir.path() / n, "x"));
  {
    eng::EngineConfig cfg;
    cfg.dataDir = dir.path();
    cfg.headless = true;
    // Constructing the engine is what triggers the cleanup. The block ends its life before the
    // folder is inspected.
    eng::Engine engine(cfg);
  }
  for (const auto& n : stale) EXPECT_FALSE(eng::Files::Present(dir.path() / n)) << n;
  for (const auto& n : kept) EXPECT_TRUE(eng::Files::Present(dir.path() / n)) << n;
}

TEST(TextUtilTest, RoundingAndFormats) {
  struct Case { double v; const char* fmt; const char* out; };
  // Ties go to the even digit: 2.5 gives 2, 3.5 gives 4 and 0.125 gives 0.12. These values are
  // exact in binary, so they are true ties. A negative number that rounds to zero loses its sign,
  // and "P0" multiplies by 100.
  const Case cases[] = {
      {2.5, "F0", "2"}, {3.5, "F0", "4"}, {0.125, "F2", "0.12"}, {1.25, "0.0", "1.2"},
      {120, "0", "120"}, {0.45, "0.##", "0.45"}, {1.0, "0.##", "1"}, {1.5, "0.##", "1.5"},
      {7, "D2", "07"}, {1234567.891, "N0", "1,234,568"}, {-0.001, "F1", "0.0"}, {0.5, "P0", "50 %"},
  };
  for (auto& c : cases) EXPECT_EQ(eng::FormatNumber(c.v, c.fmt), c.out) << c.v << " " << c.fmt;
  EXPECT_EQ(eng::RoundHalfEven(0.5), 0.0);
  EXPECT_EQ(eng::RoundHalfEven(1.5), 2.0);
  EXPECT_EQ(eng::RoundHalfEven(-2.5), -2.0);
}

TEST(TextUtilTest, Utf16CountingNeverSplitsPairs) {
  std::string emoji = "\xF0\x9F\x98\x80";  // one astral code point: 2 UTF-16 units
  EXPECT_EQ(eng::Utf16Length("abc"), 3u);
  EXPECT_EQ(eng::Utf16Length("한국"), 2u);
  EXPECT_EQ(eng::Utf16Length(emoji), 2u);
  // "a" takes one unit and the emoji two, so a limit of 2 would cut the pair in half. The whole
  // character is dropped and the result is shorter than the limit.
  EXPECT_EQ(eng::TruncateUtf16("a" + emoji, 2), "a");
  EXPECT_EQ(eng::TruncateUtf16("a" + emoji, 3), "a" + emoji);
  EXPECT_EQ(eng::TruncateUtf16("한국어", 2), "한국");
  EXPECT_TRUE(eng::IsValidUtf8("한국어"));
  // An overlong form: two bytes for code point 0, which UTF-8 allows only as a single byte.
  EXPECT_FALSE(eng::IsValidUtf8("\xC0\x80"));
}

TEST(JsonTest, FloatsKeepShortestFormWithPoint) {
  // Widened to double, 0.45f would print as 0.4499999…; JsonFloat keeps the short digits, and a
  // whole number keeps ".0" so that it still reads as a float.
  eng::json j = eng::json::array({eng::JsonFloat(0.45f), eng::JsonFloat(100.0f), eng::JsonFloat(0.1f)});
  EXPECT_EQ(eng::DumpJson(j), "[0.45,100.0,0.1]");
}

}  // namespace
