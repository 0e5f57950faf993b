// The tutorial's courses played in the real game by scripts of keys and mouse
// moves, headless, from the menu with a new player's data folder. The scripts
// check the game's state as they go (`check` lines) and fail the run with
// status 3 at the first check that does not hold.
//
// The basic course: walking, the ladders and the shelf, eating, the rake, the
// obstacle's cable, the game speed, the cut arm bandaged through the health
// panel and its minigame, the infection disinfected, a trash bag and a small
// pack filled and worn, rope, canvas and a foliage bag crafted, a workout and a
// nap; then the menu, where the finished course lets a new run start.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/EngineFixture.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct CourseRun {
  int status = -1;
  std::string log;    // the console log of the run
  std::string prefs;  // the preference store it left
};

// Plays a script of tests/app from the menu in a data folder that holds only `prefs`
// (nothing when empty).
CourseRun PlayScript(const std::string& script, int frames, const std::string& prefs = {}) {
  test::TempDir dir;
  const auto data = dir.path() / "data";
  std::filesystem::create_directories(data);
  if (!prefs.empty()) std::ofstream(data / "prefs.json") << prefs;
  const std::string path = std::string(VESSRIN_APP_TEST_DIR) + "/" + script;
  // Bounded, so a run that stops making progress ends as a failure well inside ctest's limit.
  std::string cmd = "timeout -k 5 900 " + std::string(VESSRIN_BINARY) + " --headless --scene PreGen --frames " + std::to_string(frames) +
                    " --frame-time 0.05 --seed 7 --data-dir " + data.string() + " --input-script " + path +
                    " --script-log " + (dir.path() / "script.log").string() + " >/dev/null 2>&1";
  CourseRun run;
  int rc = std::system(cmd.c_str());
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  run.log = ReadAll(data / "Logs" / "vessrin-console.log");
  run.prefs = ReadAll(data / "prefs.json");
  if (run.status != 0) ADD_FAILURE() << script << ":\n" << ReadAll(dir.path() / "script.log");
  return run;
}

bool Logged(const CourseRun& run, const std::string& line) { return run.log.find(line + "\n") != std::string::npos; }

}  // namespace

TEST(TutorialPlaythroughTest, TheScriptedPlayerFinishesTheBasicCourseAndThenStartsARun) {
  const CourseRun run = PlayScript("basic-course.script", 30000);
  EXPECT_EQ(run.status, 0);
  for (int step : {8, 14, 21, 23, 30, 33, 38, 44, 46, 50, 52, 53, 57, 58, 59, 60, 65, 66, 67, 68, 70, 74, 76, 79, 82, 83, 86, 87, 88, 89, 96,
                   97, 100, 101, 104, 105})
    EXPECT_TRUE(Logged(run, "[Tutorial] basicscourse step " + std::to_string(step))) << step;
  EXPECT_EQ(run.log.find("[Tutorial] escape attempt"), std::string::npos);

  // What the course leaves in the preferences: the menu's unlock, the course's
  // completion (written without a save of its own, so on closing) and the
  // front-end's record.
  for (const char* key : {"\"didbasiccourse\": 1", "\"tutcomplete0\": 1", "\"ZQSevenTutorialBasicDone\": 1"})
    EXPECT_NE(run.prefs.find(key), std::string::npos) << key << " in " << run.prefs;
}

// The sandbox, open to a new player: out of the facility, the terminal
// dropped beside the body, its console opened; no escape outside the bounds.
TEST(TutorialPlaythroughTest, TheSandboxDropsATerminalThatOpensTheConsole) {
  const CourseRun run = PlayScript("sandbox-course.script", 3000);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(Logged(run, "[Tutorial] sandbox step 5"));
  EXPECT_EQ(run.log.find("[Tutorial] escape attempt"), std::string::npos);
  EXPECT_EQ(run.prefs.find("tutcomplete4"), std::string::npos) << run.prefs;
}

// The escape: the player leaves the facility during the basic course; the claw
// seizes the body, the body is wounded and knocked out, the breach is recorded
// and the menu comes back, with the basic course not completed.
TEST(TutorialPlaythroughTest, LeavingTheFacilityDuringACoursePlaysTheEscapeBackToTheMenu) {
  const CourseRun run = PlayScript("escape-course.script", 4000);
  EXPECT_EQ(run.status, 0);
  for (int step = 1; step <= 9; ++step)
    EXPECT_TRUE(Logged(run, "[Tutorial] escapecourse step " + std::to_string(step))) << step;
  EXPECT_NE(run.prefs.find("\"zq.ach.LEVELONEBREACH\": 1"), std::string::npos) << run.prefs;
  EXPECT_EQ(run.prefs.find("\"tutcomplete0\": 1"), std::string::npos) << run.prefs;
}

// The movement course, for a player who has been down to layer 2: the climb,
// the ladders down the ledges, the mini barrel carried down into the pocket,
// the run; its completion recorded and the menu back.
TEST(TutorialPlaythroughTest, TheMovementCourseIsRunToItsEndAndRecorded) {
  const CourseRun run = PlayScript("movement-course.script", 9000, R"({"ints": {"deepestlayer": 2}})");
  EXPECT_EQ(run.status, 0);
  for (int step = 1; step <= 20; ++step)
    EXPECT_TRUE(Logged(run, "[Tutorial] movementcourse step " + std::to_string(step))) << step;
  EXPECT_NE(run.prefs.find("\"tutcomplete3\": 1"), std::string::npos) << run.prefs;
  EXPECT_EQ(run.log.find("[Tutorial] escape attempt"), std::string::npos);
}

// The first-aid course, for a player who has been down to layer 1: the tour
// skipped, the cut bandaged, the fibrillating heart shocked with the AED and
// then with the manual defibrillator, the arrest ended with epinephrine, the
// embolism and the torn chest treated, the dislocated hand set in its minigame,
// the broken one splinted, the other hand made active, the opium given; its
// completion recorded and the menu back.
TEST(TutorialPlaythroughTest, TheFirstAidCourseIsPlayedThroughItsTreatments) {
  const CourseRun run = PlayScript("firstaid-course.script", 20000, R"({"ints": {"deepestlayer": 1}})");
  EXPECT_EQ(run.status, 0);
  for (int step : {1, 2, 19, 22, 26, 27, 31, 35, 38, 39, 42, 43, 45, 48, 49, 50, 51, 52, 54, 58, 59, 64, 65, 69, 70, 76, 77,
                   79, 80, 81, 82, 86, 87, 91, 92, 96, 97, 98, 99, 102, 103, 104})
    EXPECT_TRUE(Logged(run, "[Tutorial] firstaidcourse step " + std::to_string(step))) << step;
  EXPECT_EQ(run.log.find("[Tutorial] escape attempt"), std::string::npos);
  EXPECT_NE(run.prefs.find("\"tutcomplete1\": 1"), std::string::npos) << run.prefs;
}

// The crafting course, for a player who has been down to layer 2: the first
// layout's glow plants and geotrees harvested by hand, three ropes, canvas and
// the foliage bag crafted through the crafting screen from what lies in reach;
// the bag's second colour label given in its customizer, the bark key; on the
// rebuilt layout canvas and biochem for a bandage, and the knife's recipe pinned;
// wood and overhead scrap broken by hand for sticks and scrap panels, the knife
// made and marked as a favourite; the next layout's bandage sterilized with soap;
// wood and scrap broken by hand for a wood cube and scrap panels, and the machete
// made with the knife and the wrench as tools; in the water lesson stairs broken into
// the wood wall, a firestarter and a campfire made, the canteen filled in the pit where
// the pool spills over, and its groundwater boiled into water; fat rendered and pemmican
// cooked over a campfire of charcoal; on the drill layout the jump pads, the copper and the
// ilmenite broken with the multitool, processed copper, wires, a titanium slab, flexiglass
// from the floor's plastic and the mini laser drill made; its completion recorded and the
// menu back.
TEST(TutorialPlaythroughTest, TheCraftingCourseIsPlayedThroughItsLessons) {
  const CourseRun run = PlayScript("crafting-course.script", 40000, R"({"ints": {"deepestlayer": 2}})");
  EXPECT_EQ(run.status, 0);
  for (int step = 1; step <= 46; ++step)
    EXPECT_TRUE(Logged(run, "[Tutorial] craftingcourse step " + std::to_string(step))) << step;
  EXPECT_NE(run.prefs.find("\"tutcomplete2\": 1"), std::string::npos) << run.prefs;
  EXPECT_EQ(run.log.find("[Tutorial] escape attempt"), std::string::npos);
}
