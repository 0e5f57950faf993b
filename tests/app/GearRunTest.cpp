// A new run in the real executable with scripted keys and pointer: a pistol
// loaded by dropping a magazine on it, racked on the gun panel and fired into
// the rock, then a grappling hook shot upward and pulled. The screenshots and
// the log stay in the build folder's "gear-run".
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

TEST(GearRunTest, APistolIsLoadedRackedAndFiredAndTheHookSwingsTheBody) {
  const apptest::ScriptedRun run = apptest::PlayScript("gear-run", "gear-run.txt", "gear", 6000);
  const std::filesystem::path& out = run.dir;
  const std::string& log = run.log;
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << log << run.out;
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  EXPECT_NE(log.find("ok: rose 1"), std::string::npos) << log;
  for (const char* shot : {"20-loaded.png", "21-fired.png", "22-hook-out.png", "25-rising.png", "24-after-swing.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

}  // namespace
