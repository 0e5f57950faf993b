// A new run in the real executable: a retained panel over the world (here the item
// customizer over the life pod) takes the pointer where it lies, so the world behind it is
// neither named in a tooltip nor used or picked up by a press on the panel.
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

TEST(PanelsOverWorldRunTest, TheCustomizerTakesThePointerFromThePodBehindIt) {
  const apptest::ScriptedRun run = apptest::PlayScript("panels-over-world", "panels-over-world.txt", "panels", 3000);
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << run.log << run.out;
  EXPECT_EQ(run.log.find("FAIL"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("ok: not text Life Pod Console"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("ok: not alert in the way"), std::string::npos) << run.log;
}

}  // namespace
