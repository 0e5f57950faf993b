// A new run in the real executable: a modal surface takes the keyboard from the world
// beneath it. While a note is read, a held movement key moves no body and the console
// key opens nothing; over the pause menu, the settings window keeps the console and
// inventory keys, and its closing Escape does not also close the pause menu.
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

TEST(StackingKeysRunTest, TheWorldGetsNoKeysWhileAModalIsUp) {
  const apptest::ScriptedRun run = apptest::PlayScript("stacking-keys", "keys-under-modal.txt", "keys", 4000);
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << run.log << run.out;
  EXPECT_EQ(run.log.find("FAIL"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("ok: not moved 0.3"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("ok: panel inventory closed"), std::string::npos) << run.log;
}

}  // namespace
