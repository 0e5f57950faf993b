// The whole run played in the real executable: a new run from the menu, a wound
// treated in the health panel, every layer dug through to its bottom, a save at
// the bottom of layer 4 and the quit, a second start of the game that continues
// the run on layer 5 and goes on down to layer 9. Each start of the game is bounded
// by `timeout` in scripts/playthrough.sh, both together by 900 s. The screenshots
// and logs of the last run stay in the build folder's "whole-run".
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
#define VESSRIN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESSRIN_SANITIZED 1
#endif
#endif

TEST(WholeRunTest, ANewRunIsDugDownThroughTheLayersSavedAndContinued) {
#ifdef VESSRIN_SANITIZED
  // Ten layers generated and dug through take far longer than the stage's limit there.
  GTEST_SKIP() << "played by the ordinary build";
#endif
  const fs::path out = fs::path(VESSRIN_BUILD_DIR) / "whole-run";
  fs::remove_all(out);
  const std::string cmd = "PLAYTHROUGH_TIMEOUT=450 " + std::string(VESSRIN_SOURCE_DIR) +
                          "/scripts/playthrough.sh --whole --binary " + VESSRIN_BINARY + " " + out.string() +
                          " >/dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  const std::string part1 = apptest::ReadFile(out / "whole1.log"), part2 = apptest::ReadFile(out / "whole2.log");
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << part1 << part2;
  EXPECT_EQ(part1.find("FAIL"), std::string::npos) << part1;
  EXPECT_EQ(part2.find("FAIL"), std::string::npos) << part2;
  for (const char* ok : {"ok: minigame BandageMinigame", "ok: limb DownArmF bleeding <= 0", "ok: layer 4",
                         "ok: save exists", "the game closed"})
    EXPECT_NE(part1.find(ok), std::string::npos) << ok << "\n" << part1;
  // Every layer's bottom was reached with the body awake, the last by the continued run.
  for (int layer = 0; layer <= 8; ++layer) {
    const std::string& log = layer <= 4 ? part1 : part2;
    const size_t at = log.find("step \"layer " + std::to_string(layer) + "\"");
    ASSERT_NE(at, std::string::npos) << layer << "\n" << log;
    EXPECT_NE(log.find("ok: player y < -240", at), std::string::npos) << layer << "\n" << log;
    EXPECT_TRUE(fs::exists(out / ("whole-0" + std::to_string(layer) + "-bottom.png"))) << layer;
  }
  EXPECT_NE(part2.find("ok: layer 5"), std::string::npos) << part2;
  EXPECT_NE(part2.find("ok: layer 9"), std::string::npos) << part2;
  EXPECT_TRUE(fs::exists(out / "whole-09-layer.png"));
}

}  // namespace
