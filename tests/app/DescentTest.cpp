// The descent played in the real executable: the bottom of the first layer,
// its panel, Continue to the second layer; and Save and exit there, then the
// run continued from the menu on the next layer. Screenshots and logs stay in
// the build folder's "descent/<test>".
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class DescentTest : public ::testing::Test {
 protected:
  fs::path out;
  void SetUp() override {
    // Each test plays in its own folder: the suite runs them side by side.
    out = fs::path(VESSRIN_BUILD_DIR) / "descent" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(out / "data");
    fs::create_directories(out / "data");
    // A player who has done the basic course: the menu lets a new run start.
    std::ofstream(out / "data" / "prefs.json")
        << "{\"ints\":{\"didbasiccourse\":1,\"ZQSevenTutorialBasicDone\":1},\"floats\":{},\"strings\":{}}\n";
  }
  // Plays one start of the game; returns its script log.
  std::string Play(const std::string& script) {
    const fs::path log = out / (script + ".log");
    const std::string cmd = "cd " + out.string() + " && " + VESSRIN_BINARY +
                            " --headless --seed 7 --data-dir data --frames 8000 --input-script " +
                            VESSRIN_APP_TEST_DIR + "/descent/" + script + ".txt --script-log " + log.string() +
                            " >" + (out / (script + ".out")).string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    const std::string text = Read(log);
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << script << ":\n" << text;
    EXPECT_EQ(text.find("FAIL"), std::string::npos) << text;
    return text;
  }
};

TEST_F(DescentTest, TheBottomOfTheFirstLayerContinuesToTheSecond) {
  const std::string log = Play("bottom-continue");
  EXPECT_NE(log.find("ok: panel layerend open"), std::string::npos) << log;
  EXPECT_NE(log.find("ok: layer 1"), std::string::npos) << log;
  for (const char* shot : {"descent-01-panel.png", "descent-02-layer2.png"})
    EXPECT_TRUE(fs::exists(out / shot)) << shot;
}

TEST_F(DescentTest, SaveAndExitAtTheBottomContinuesOnTheNextLayer) {
  const std::string first = Play("save-exit");
  EXPECT_NE(first.find("ok: save exists"), std::string::npos) << first;
  const std::string second = Play("continue-saved");
  EXPECT_NE(second.find("ok: layer 1"), std::string::npos) << second;
  EXPECT_TRUE(fs::exists(out / "descent-04-continued-layer2.png"));
}

}  // namespace
