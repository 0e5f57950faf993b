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

}  // namespace
