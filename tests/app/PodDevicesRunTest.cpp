// A new run in the real executable: the start pod's heat button stepped through
// its three settings, the disinfection shower switched on, and a scaffolding
// pack held to show the placement ghost. The screenshots and the log stay in
// the build folder's "pod-devices".
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

TEST(PodDevicesRunTest, TheStartPodsButtonsRunTheHeaterAndShowerAndAHeldPackShowsItsGhost) {
  const apptest::ScriptedRun run = apptest::PlayScript("pod-devices", "pod-devices.txt", "pod", 3000);
  const std::filesystem::path& out = run.dir;
  const std::string& log = run.log;
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << log << run.out;
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  EXPECT_NE(log.find("ok: lifepod heat == 2"), std::string::npos) << log;
  EXPECT_NE(log.find("ok: ghost shown"), std::string::npos) << log;
  for (const char* shot : {"02-heat-cool.png", "04-shower.png", "06-ghost.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

}  // namespace
