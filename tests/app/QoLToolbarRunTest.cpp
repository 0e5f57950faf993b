// A new run in the real executable with the quality-of-life mod on: a small pack is opened
// from its inventory cell with the item-interact button, the container toolbar shows above
// its panel clear of the top right corner's readouts.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

TEST(QoLToolbarRunTest, APackOpenedFromItsCellShowsTheToolbarClearOfTheCorner) {
  const apptest::ScriptedRun run = apptest::PlayScripts("qol-toolbar", {"qol-toolbar.txt"}, "qol", 3000,
                                                       R"(,"ZQMod.Enabled.zq.builtin.qol.mobile":1)");
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << run.log << run.out;
  EXPECT_EQ(run.log.find("FAIL"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("ok: apart Take all / x1"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("ok: stored bandage"), std::string::npos) << run.log;
  EXPECT_TRUE(std::filesystem::exists(run.dir / "qol-toolbar.png"));
}

}  // namespace
