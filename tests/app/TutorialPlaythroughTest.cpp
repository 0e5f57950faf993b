// The basic course played in the real game by a script of keys and mouse
// moves, headless, synchronised on the course's step log lines: walking, the
// ladders and the shelf, eating, the rake, the obstacle's cable, the game
// speed, the cut arm bandaged through the health panel and its minigame, the
// infection disinfected, a trash bag and a small pack filled and worn, rope,
// canvas and a foliage bag crafted, a workout and a nap; then the menu, where
// the finished course lets a new run start.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/EngineFixture.h"

TEST(TutorialPlaythroughTest, TheScriptedPlayerFinishesTheBasicCourseAndThenStartsARun) {
  test::TempDir dir;
  const auto data = dir.path() / "data";
  std::filesystem::create_directories(data);
  const std::string script = std::string(VESSRIN_APP_TEST_DIR) + "/basic-course.script";
  std::string cmd = std::string(VESSRIN_BINARY) + " --headless --scene PreGen --frames 30000 --frame-time 0.05" +
                    " --seed 7 --data-dir " + data.string() + " --input-script " + script + " >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  std::ifstream in(data / "Logs" / "vessrin-console.log");
  std::stringstream log;
  log << in.rdbuf();
  const std::string text = log.str();
  for (int step : {8, 14, 21, 23, 30, 33, 38, 44, 46, 50, 52, 53, 57, 58, 59, 60, 65, 66, 67, 68, 70, 74, 76, 79, 82, 83, 86, 87, 88, 89, 96,
                   97, 100, 101, 104, 105})
    EXPECT_NE(text.find("[Tutorial] basicscourse step " + std::to_string(step) + "\n"), std::string::npos) << step;
  EXPECT_EQ(text.find("[Tutorial] escape attempt"), std::string::npos);

  // What the course leaves in the preferences: the menu's unlock, the course's
  // completion (written without a save of its own, so on closing) and the
  // front-end's record.
  std::ifstream prefs(data / "prefs.json");
  std::stringstream p;
  p << prefs.rdbuf();
  for (const char* key : {"\"didbasiccourse\": 1", "\"tutcomplete0\": 1", "\"ZQSevenTutorialBasicDone\": 1"})
    EXPECT_NE(p.str().find(key), std::string::npos) << key << " in " << p.str();
}
