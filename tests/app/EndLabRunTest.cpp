// The run's last stage in the real executable, reached through the console: in the
// end lab the shot at the scientist starts the escape, the lab's anaesthetic allows
// the surgery and the surgical device opens it, and a chipped run walks out to the
// biopod instead; a body carrying the mercenaries' scarf over the ascent's top edge
// ends the run with them. The screenshots and the logs stay in the build folder's
// "end-lab", "end-lab-biopod", "end-lab-free" and "ascent-merc".
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

TEST(EndLabRunTest, TheEscapeFromTheEndLabReachesTheCargoSurgery) {
  const apptest::ScriptedRun run = apptest::PlayScript("end-lab", "end-lab.txt", "end-lab", 9000);
  const std::filesystem::path& out = run.dir;
  const std::string& log = run.log;
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << log << run.out;
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  for (const char* line : {"ok: layer 11", "ok: lab escape == 1", "ok: lab surgery == 1", "ok: minigame CargoMinigame"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  for (const char* shot : {"endlab-02-scientist-shot.png", "endlab-04-anaesthetic.png", "endlab-05-cargo-surgery.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

// Under the sanitizers the run's timing differs and the operation's later strokes miss
// their marks, so the whole way out is played by the ordinary build only.

TEST(EndLabRunTest, TheEscapeFromTheEndLabPassesTheSurgeryToTheEscapeEnding) {
#ifdef VESSRIN_SANITIZED
  GTEST_SKIP() << "played by the ordinary build";
#endif
  const apptest::ScriptedRun run = apptest::PlayScript("end-lab-escape", "end-lab-escape.txt", "end-lab", 12000);
  const std::filesystem::path& out = run.dir;
  const std::string& log = run.log;
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << log << run.out;
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  for (const char* line : {"ok: layer 11", "ok: lab escape == 1", "ok: lab surgery == 1", "ok: minigame CargoMinigame",
                           "ok: body hasCargo == 0", "ok: limb DownTorso muscleHealth > 99", "ok: panel end open",
                           "ok: pref didescape == 1"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  for (const char* shot : {"endlab-02-scientist-shot.png", "endlab-04-anaesthetic.png", "endlab-05-cargo-surgery.png",
                           "endlab-07-healed.png", "endlab-10-end-screen.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

// A chipped run cannot shoot the scientist: it walks out to the biopod ending. The whole
// run's last stage, from the lab's arrival on, played after a console way there.
TEST(EndLabRunTest, AChippedRunWalksOutOfTheEndLabIntoTheBiopodEnding) {
#ifdef VESSRIN_SANITIZED
  GTEST_SKIP() << "played by the ordinary build";  // three layers generated: too slow there
#endif
  const apptest::ScriptedRun run = apptest::PlayScripts(
      "end-lab-biopod", {"end-lab-arrival.txt", "whole-run/end-lab-to-ending.txt"}, "end-lab-biopod", 9000);
  const std::filesystem::path& out = run.dir;
  const std::string& log = run.log;
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << log << run.out;
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  for (const char* line : {"ok: layer 11", "ok: lab items == 0", "ok: player x < 8", "ok: lab scientist Subject, the exit.",
                           "ok: panel end open", "ok: pref didbiopod == 1", "ok: pref wonchar0 == 1", "ok: save missing",
                           "ok: receipt CASE RESOLVED", "ok: menu ending biopod shown", "ok: menu character 1 unlocked"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  for (const char* shot : {"whole-11-speech.png", "whole-11-biopod-story.png", "whole-11-end-screen.png", "whole-11-new-run.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

// From the lab's arrival to the menu with no console line: up the steps onto the
// scientist's gallery, the shot at him there, the side door, the lab's syringe, the
// two guards shot with the found pistol, the cargo surgery on the surgical device,
// the way out, the escape's story and end screen, and the menu with its mark.
// The arrival itself is still the console's.
TEST(EndLabRunTest, AnUnchippedRunShootsItsWayOutOfTheEndLabIntoTheEscapeEndingWithoutTheConsole) {
#ifdef VESSRIN_SANITIZED
  GTEST_SKIP() << "played by the ordinary build";  // the guards' timing decides how steady the hand is
#endif
  const apptest::ScriptedRun run = apptest::PlayScripts(
      "end-lab-free", {"end-lab-armed-arrival.txt", "whole-run/end-lab-to-escape.txt"}, "end-lab-free", 12000);
  const std::filesystem::path& out = run.dir;
  const std::string& log = run.log;
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << log << run.out;
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  // The console is used only before the lab: nothing after the arrival types into it.
  const std::string script =
      apptest::ReadFile(std::filesystem::path(VESSRIN_SOURCE_DIR) / "tests/app/whole-run/end-lab-to-escape.txt");
  for (const char* line : {"BackQuote", " type "}) EXPECT_EQ(script.find(line), std::string::npos) << line;
  for (const char* line : {"ok: layer 11", "ok: player y > 7", "ok: lab items == 1", "ok: lab escape == 1",
                           "ok: player x > 95", "ok: creature dead", "ok: lab guards == 0", "ok: lab surgery == 1",
                           "ok: minigame CargoMinigame", "ok: lab stage == 1", "ok: body hasCargo == 0",
                           "ok: limb DownTorso muscleHealth > 99", "ok: pref didescape == 1", "ok: menu ending escape shown",
                           "ok: save missing"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  for (const char* shot : {"endlab-free-02-gallery.png", "endlab-free-05a-guards.png", "endlab-free-07-clamps.png",
                           "endlab-free-08-cargo-out.png", "endlab-free-12-end-screen.png", "endlab-free-14-menu.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

// The mercenaries' ending with no console line from below the ascent's top edge to the
// menu: the walk up the last slope, the three stories and the truck's picture, what the
// ending records (its mark, the character's win, no save) and the menu that shows it.
// The scarf and the way to the top are still the console's.
TEST(EndLabRunTest, AScarfCarriedOverTheAscentsTopEdgeEndsTheRunWithTheMercenariesWithoutTheConsole) {
  const apptest::ScriptedRun run = apptest::PlayScripts(
      "ascent-merc", {"ascent-top-merc-arrival.txt", "whole-run/ascent-top-to-mercenary.txt"}, "ascent-merc", 6000);
  const std::filesystem::path& out = run.dir;
  const std::string& log = run.log;
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << log << run.out;
  EXPECT_EQ(log.find("FAIL step"), std::string::npos) << log;  // the receipt reads "CASE FAILED"
  const std::string script =
      apptest::ReadFile(std::filesystem::path(VESSRIN_SOURCE_DIR) / "tests/app/whole-run/ascent-top-to-mercenary.txt");
  for (const char* line : {"BackQuote", " type "}) EXPECT_EQ(script.find(line), std::string::npos) << line;
  for (const char* line : {"ok: cutscene begun", "ok: player peak > 250", "ok: story mercnote1", "ok: cutscene picture shown",
                           "ok: story mercnote2", "ok: music playing == 0", "ok: story mercnote3", "ok: panel end open",
                           "ok: pref didmerc == 1", "ok: pref wonchar0 == 1", "ok: save missing",
                           "ok: receipt CONTRACT VOIDED", "ok: menu ending merc shown", "ok: menu character 1 unlocked"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  for (const char* shot : {"merc-01-ascent-top.png", "merc-03-truck.png", "merc-06-end-screen.png", "merc-08-menu.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

}  // namespace
