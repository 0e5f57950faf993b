// The whole run played in the real executable: a new run from the menu, a wound
// treated in the health panel, every layer dug through to its bottom, a save at
// the bottom of layer 4 and the quit; a second start of the game that continues
// the run on layer 5 down to a save at the bottom of layer 8; a third that finds
// the blue heart on layer 9, takes it as the cargo, rides the drill pod to the
// ascent layer and climbs there through the floating rock (veins, shafts and stepped
// tunnels blasted into the rock, walls climbed), in the same start: the game keeps no
// save from layer 9 on. Each start of the game is bounded by `timeout` in
// scripts/playthrough.sh, all three together by 900 s. The screenshots and logs
// of the last run stay in the build folder's "whole-run".
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

namespace fs = std::filesystem;


TEST(WholeRunTest, ANewRunIsDugDownToTheBlueHeartAndClimbsTheAscentLayerWithTwoSavesOnTheWay) {
#ifdef VESSRIN_SANITIZED
  // Ten layers generated and dug through take far longer than the stage's limit there.
  GTEST_SKIP() << "played by the ordinary build";
#endif
  const fs::path out = fs::path(VESSRIN_BUILD_DIR) / "whole-run";
  fs::remove_all(out);
  const std::string cmd = "PLAYTHROUGH_TIMEOUT=300 " + std::string(VESSRIN_SOURCE_DIR) +
                          "/scripts/playthrough.sh --whole --binary " + VESSRIN_BINARY + " " + out.string() +
                          " >/dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  const std::string part1 = apptest::ReadFile(out / "whole1.log"), part2 = apptest::ReadFile(out / "whole2.log"),
                    part3 = apptest::ReadFile(out / "whole3.log");
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << part1 << part2 << part3;
  EXPECT_EQ(part1.find("FAIL"), std::string::npos) << part1;
  EXPECT_EQ(part2.find("FAIL"), std::string::npos) << part2;
  EXPECT_EQ(part3.find("FAIL"), std::string::npos) << part3;
  for (const char* ok : {"ok: minigame BandageMinigame", "ok: limb DownArmF bleeding <= 0", "ok: layer 4",
                         "ok: save exists", "the game closed"})
    EXPECT_NE(part1.find(ok), std::string::npos) << ok << "\n" << part1;
  // Every layer's bottom was reached with the body awake, the last by the continued run.
  for (int layer = 0; layer <= 8; ++layer) {
    const std::string& log = layer <= 4 ? part1 : part2;
    const size_t at = log.find("step \"layer " + std::to_string(layer) + "\"");
    ASSERT_NE(at, std::string::npos) << layer << "\n" << log;
    EXPECT_NE(log.find("ok: population waiting == 0", at), std::string::npos) << layer << "\n" << log;
    EXPECT_NE(log.find("ok: player y < -240", at), std::string::npos) << layer << "\n" << log;
    EXPECT_TRUE(fs::exists(out / ("whole-0" + std::to_string(layer) + "-bottom.png"))) << layer;
  }
  EXPECT_NE(part2.find("ok: layer 5"), std::string::npos) << part2;
  EXPECT_NE(part2.find("ok: save exists"), std::string::npos) << part2;
  // Layer 9: the heart reached, embedded as the cargo, and the drill pod to the ascent layer.
  for (const char* ok : {"ok: layer 9", "ok: body hasCargo == 0", "ok: heart dy >= 2", "ok: cargo",
                         "ok: body hasCargo == 1", "ok: near highpowereddrillpod < 9.8", "ok: layer 10"})
    EXPECT_NE(part3.find(ok), std::string::npos) << ok << "\n" << part3;
  // Layer 10: the climb up through its rock with the cargo, veins climbed to their tops and
  // shafts dug up through the islands, to above the layer's top, where the surface breach
  // begins; the end lab follows where its script is joined on.
  const size_t ascent = part3.find("step \"the ascent\"");
  ASSERT_NE(ascent, std::string::npos) << part3;
  for (const char* ok : {"ok: climb on == 1", "ok: climb left < 1.5", "ok: grounded"})
    EXPECT_NE(part3.find(ok, ascent), std::string::npos) << ok << "\n" << part3;
  const size_t end = part3.find("step \"the ascent's end\"", ascent);
  ASSERT_NE(end, std::string::npos) << part3;
  for (const char* ok : {"ok: alive", "ok: player peak > 251", "ok: panel story open"})
    EXPECT_NE(part3.find(ok, end), std::string::npos) << ok << "\n" << part3;
  for (const char* shot : {"whole-10-top.png", "whole-10-high.png"})
    EXPECT_TRUE(fs::exists(out / shot)) << shot;
  const size_t lab = part3.find("step \"the end lab\"", end);
  if (lab != std::string::npos) {
    for (const char* ok : {"ok: layer 11", "ok: alive", "ok: cargo"})
      EXPECT_NE(part3.find(ok, lab), std::string::npos) << ok << "\n" << part3;
    EXPECT_TRUE(fs::exists(out / "whole-11-arrival.png"));
  }
  for (const char* shot : {"whole-09-arrival.png", "whole-09-cargo.png", "whole-10-arrival.png", "whole-10-ascent.png"})
    EXPECT_TRUE(fs::exists(out / shot)) << shot;
  // With the ascent, the fourth start ends the chipped run in the end lab's biopod ending.
  if (fs::exists(out / "whole4.log")) {
    const std::string part4 = apptest::ReadFile(out / "whole4.log");
    EXPECT_EQ(part4.find("FAIL"), std::string::npos) << part4;
    const size_t lab = part4.find("step \"the end lab\"");
    ASSERT_NE(lab, std::string::npos) << part4;
    for (const char* ok : {"ok: layer 11", "ok: lab items == 0", "ok: player x < 8", "ok: panel end open",
                           "ok: pref didbiopod == 1", "ok: pref wonchar0 == 1", "ok: save missing",
                           "ok: menu ending biopod shown", "ok: menu character 1 unlocked"})
      EXPECT_NE(part4.find(ok, lab), std::string::npos) << ok << "\n" << part4;
    for (const char* shot : {"whole-11-speech.png", "whole-11-end-screen.png", "whole-11-new-run.png"})
      EXPECT_TRUE(fs::exists(out / shot)) << shot;
  }
}

}  // namespace
