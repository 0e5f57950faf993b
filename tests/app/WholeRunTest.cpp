// The whole run played in the real executable: a new run from the menu, a wound
// treated in the health panel, every layer dug through to its bottom, a save at
// the bottom of layer 4 and the quit; a second start of the game that continues
// the run on layer 5 down to a save at the bottom of layer 8; a third that finds
// the blue heart on layer 9, takes it as the cargo, rides the drill pod to the
// ascent layer and climbs there through the floating rock (veins, shafts and stepped
// tunnels blasted into the rock, walls climbed) to its top, where the surface breach
// takes it to the end lab and the chipped run walks out into the biopod ending, in the
// same start: the game keeps no save from layer 9 on. Each start of the game is bounded by `timeout` in
// scripts/playthrough.sh, all three together by 900 s. The screenshots and logs
// of the last run stay in the build folder's "whole-run".
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

namespace fs = std::filesystem;

// A stage's log is long: its first failure and the lines before it, or its end when none failed.
std::string Failure(const std::string& log) {
  const size_t fail = log.find("FAIL");
  const size_t end = fail == std::string::npos ? log.size() : std::min(log.size(), log.find('\n', fail));
  size_t from = end;
  for (int lines = 0; lines < 30 && from > 0; ++lines) {
    const size_t nl = log.rfind('\n', from - 1);
    from = nl == std::string::npos ? 0 : nl;
  }
  return log.substr(from, end - from);
}


TEST(WholeRunTest, ANewRunIsPlayedFromTheMenuThroughEveryLayerToTheBiopodEndingWithTwoSavesOnTheWay) {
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
  EXPECT_EQ(WEXITSTATUS(rc), 0) << Failure(part1) << Failure(part2) << Failure(part3);
  EXPECT_EQ(part1.find("FAIL"), std::string::npos) << Failure(part1);
  EXPECT_EQ(part2.find("FAIL"), std::string::npos) << Failure(part2);
  EXPECT_EQ(part3.find("FAIL"), std::string::npos) << Failure(part3);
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
  // Layer 10: the climb up through its rock with the cargo: a vein climbed to its top on the
  // way, the climb's best height above the layer's top edge, where the surface breach begins.
  const size_t ascent = part3.find("step \"the ascent\"");
  ASSERT_NE(ascent, std::string::npos) << part3;
  for (const char* ok : {"ok: climb on == 1", "ok: climb left < 1.5", "ok: grounded"})
    EXPECT_NE(part3.find(ok, ascent), std::string::npos) << ok << "\n" << Failure(part3);
  for (const char* shot : {"whole-09-arrival.png", "whole-09-cargo.png", "whole-10-arrival.png", "whole-10-ascent.png"})
    EXPECT_TRUE(fs::exists(out / shot)) << shot;
  // The ascent's end stands above the layer's top with the breach's first page shown.
  const size_t top = part3.find("step \"the ascent's end\"", ascent);
  ASSERT_NE(top, std::string::npos) << Failure(part3);
  for (const char* ok : {"ok: alive", "ok: player peak > 251", "ok: panel story open"})
    EXPECT_NE(part3.find(ok, top), std::string::npos) << ok << "\n" << Failure(part3);
  for (const char* shot : {"whole-10-top.png", "whole-10-high.png"})
    EXPECT_TRUE(fs::exists(out / shot)) << shot;
  // The breach's cutscene, followed by its state: its story, the picture the attack key ends,
  // the second story, the end lab made. A climb short of the top fails its first check.
  const size_t breach = part3.find("step \"the surface breach\"", ascent);
  if (part3.find("ok: cutscene begun", ascent) != std::string::npos) {
    for (const char* ok : {"ok: player peak > 251", "ok: cutscene picture shown", "ok: story labenternote",
                           "ok: layer 11", "ok: cutscene idle"})
      EXPECT_NE(part3.find(ok, breach), std::string::npos) << ok << "\n" << Failure(part3);
  }
  const size_t lab = part3.find("step \"the end lab\"", ascent);
  ASSERT_NE(lab, std::string::npos) << "the run did not come to the end lab:\n" << Failure(part3);
  // The chipped run walks out of the lab past the scientist into the biopod ending: what it
  // records (the ending, the character's win), the save it deletes, the menu's mark of the
  // ending and the next character unlocked.
  for (const char* ok : {"ok: layer 11", "ok: cargo", "ok: lab items == 0", "ok: player x < 8", "ok: panel end open",
                         "ok: pref didbiopod == 1", "ok: pref wonchar0 == 1", "ok: pref didescape == 0",
                         "ok: save missing", "ok: receipt CASE RESOLVED", "ok: menu ending biopod shown",
                         "ok: menu character 1 unlocked", "ok: menu character 2 locked"})
    EXPECT_NE(part3.find(ok, lab), std::string::npos) << ok << "\n" << Failure(part3);
  for (const char* shot : {"whole-10-breach.png", "whole-11-end-lab.png", "whole-11-speech.png",
                           "whole-11-end-screen.png", "whole-11-new-run.png"})
    EXPECT_TRUE(fs::exists(out / shot)) << shot;
}

}  // namespace
