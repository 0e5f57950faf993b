// A new run in the real executable given up from the pause menu: four presses,
// the self-destruct and the end screen with the first death's achievement. The screenshots and
// the log stay in the build folder's "give-up".
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

TEST(GiveUpRunTest, FourGiveUpPressesEndTheRunThroughTheDeathScreen) {
  const apptest::ScriptedRun run = apptest::PlayScript("give-up", "give-up.txt", "give-up", 6000);
  const std::filesystem::path& out = run.dir;
  const std::string& log = run.log;
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << log << run.out;
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  EXPECT_NE(log.find("ok: achievement EXPECTEDOUTCOME"), std::string::npos) << log;
  for (const char* shot : {"10-last-chance.png", "12-blast.png", "13-end-screen-toast.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

}  // namespace
