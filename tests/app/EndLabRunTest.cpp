// The end lab in the real executable, reached through the console: the shot at
// the scientist starts the escape, the lab's anaesthetic allows the surgery and
// the surgical device opens it. The screenshots and the log stay in the build
// folder's "end-lab".
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

TEST(EndLabRunTest, TheEscapeFromTheEndLabReachesTheCargoSurgery) {
  const apptest::ScriptedRun run = apptest::PlayScript("end-lab", "end-lab.txt", "end-lab", 9000);
  const std::filesystem::path& out = run.dir;
  const std::string& log = run.log;
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << log << run.out;
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  for (const char* line : {"ok: layer 11", "ok: lab escape == 1", "ok: lab surgery == 1", "ok: minigame CargoMinigame"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  for (const char* shot : {"endlab-02-scientist-shot.png", "endlab-04-anaesthetic.png", "endlab-05-cargo-surgery.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

// Under the sanitizers the run's timing differs and the operation's later strokes miss
// their marks, so the whole way out is played by the ordinary build only.

TEST(EndLabRunTest, TheEscapeFromTheEndLabPassesTheSurgeryToTheEscapeEnding) {
#ifdef VESSRIN_SANITIZED
  GTEST_SKIP() << "played by the ordinary build";
#endif
  const apptest::ScriptedRun run = apptest::PlayScript("end-lab-escape", "end-lab-escape.txt", "end-lab", 12000);
  const std::filesystem::path& out = run.dir;
  const std::string& log = run.log;
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << log << run.out;
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  for (const char* line : {"ok: layer 11", "ok: lab escape == 1", "ok: lab surgery == 1", "ok: minigame CargoMinigame",
                           "ok: body hasCargo == 0", "ok: limb DownTorso muscleHealth > 99", "ok: panel end open",
                           "ok: pref didescape == 1"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  for (const char* shot : {"endlab-02-scientist-shot.png", "endlab-04-anaesthetic.png", "endlab-05-cargo-surgery.png",
                           "endlab-07-healed.png", "endlab-10-end-screen.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

}  // namespace
