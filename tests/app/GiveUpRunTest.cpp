// A new run in the real executable given up from the pause menu: four presses,
// the self-destruct and the end screen with the first death's achievement. The screenshots and
// the log stay in the build folder's "give-up".
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(GiveUpRunTest, FourGiveUpPressesEndTheRunThroughTheDeathScreen) {
  const std::filesystem::path out = std::filesystem::path(VESSRIN_BUILD_DIR) / "give-up";
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(out / "data");
  // A player who has done the basic course: the menu lets a new run start.
  std::ofstream(out / "data" / "prefs.json")
      << R"({"ints":{"didbasiccourse":1,"ZQSevenTutorialBasicDone":1},"floats":{},"strings":{}})" << "\n";
  const std::string cmd = "cd " + out.string() + " && " + VESSRIN_BINARY +
                          " --headless --seed 7 --data-dir data --frames 6000 --input-script " + VESSRIN_SOURCE_DIR +
                          "/tests/app/give-up.txt --script-log give-up.log > give-up.out 2>&1";
  const int rc = std::system(cmd.c_str());
  const std::string log = Read(out / "give-up.log");
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << log << Read(out / "give-up.out").substr(0, 4000);
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  EXPECT_NE(log.find("ok: achievement EXPECTEDOUTCOME"), std::string::npos) << log;
  for (const char* shot : {"10-last-chance.png", "12-blast.png", "13-end-screen-toast.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

}  // namespace
