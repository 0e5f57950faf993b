// A new run in the real executable with scripted keys and pointer: a pistol
// loaded by dropping a magazine on it, racked on the gun panel and fired into
// the rock, then a grappling hook shot upward and pulled. The screenshots and
// the log stay in the build folder's "gear-run".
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

TEST(GearRunTest, APistolIsLoadedRackedAndFiredAndTheHookSwingsTheBody) {
  const std::filesystem::path out = std::filesystem::path(VESSRIN_BUILD_DIR) / "gear-run";
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(out / "data");
  // A player who has done the basic course: the menu lets a new run start.
  std::ofstream(out / "data" / "prefs.json")
      << R"({"ints":{"didbasiccourse":1,"ZQSevenTutorialBasicDone":1},"floats":{},"strings":{}})" << "\n";
  const std::string cmd = "cd " + out.string() + " && " + VESSRIN_BINARY +
                          " --headless --seed 7 --data-dir data --frames 6000 --input-script " + VESSRIN_SOURCE_DIR +
                          "/tests/app/gear-run.txt --script-log gear.log > gear.out 2>&1";
  const int rc = std::system(cmd.c_str());
  const std::string log = Read(out / "gear.log");
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << log << Read(out / "gear.out").substr(0, 4000);
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  EXPECT_NE(log.find("ok: rose 1"), std::string::npos) << log;
  for (const char* shot : {"20-loaded.png", "21-fired.png", "22-hook-out.png", "24-after-swing.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

}  // namespace
