// A new run in the real executable: the items around the player labelled in
// the alternate view, and a PDA read from the inventory ring. The screenshots
// and the log stay in the build folder's "devices-run".
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

TEST(DevicesRunTest, TheAlternateViewLabelsTheItemsAroundAndAPdaIsRead) {
  const apptest::ScriptedRun run = apptest::PlayScript("devices-run", "labels-pda.txt", "devices", 6000);
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << run.log << run.out;
  EXPECT_EQ(run.log.find("FAIL"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("ok: labels == 0"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("ok: alert Reading taught you"), std::string::npos) << run.log;
  for (const char* shot : {"01-labels.png", "02-pda.png", "03-read.png"})
    EXPECT_TRUE(std::filesystem::exists(run.dir / shot)) << shot;
}

}  // namespace
