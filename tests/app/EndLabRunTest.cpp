// The end lab in the real executable, reached through the console: the shot at
// the scientist starts the escape, the lab's anaesthetic allows the surgery and
// the surgical device opens it. The screenshots and the log stay in the build
// folder's "end-lab".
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

TEST(EndLabRunTest, TheEscapeFromTheEndLabReachesTheCargoSurgery) {
  const std::filesystem::path out = std::filesystem::path(VESSRIN_BUILD_DIR) / "end-lab";
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(out / "data");
  std::ofstream(out / "data" / "prefs.json")
      << R"({"ints":{"didbasiccourse":1,"ZQSevenTutorialBasicDone":1},"floats":{},"strings":{}})" << "\n";
  const std::string cmd = "cd " + out.string() + " && " + VESSRIN_BINARY +
                          " --headless --seed 7 --data-dir data --frames 9000 --input-script " + VESSRIN_SOURCE_DIR +
                          "/tests/app/end-lab.txt --script-log end-lab.log > end-lab.out 2>&1";
  const int rc = std::system(cmd.c_str());
  const std::string log = Read(out / "end-lab.log");
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << log << Read(out / "end-lab.out").substr(0, 4000);
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  for (const char* line : {"ok: layer 11", "ok: lab escape == 1", "ok: lab surgery == 1", "ok: minigame CargoMinigame"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  for (const char* shot : {"endlab-02-scientist-shot.png", "endlab-04-anaesthetic.png", "endlab-05-cargo-surgery.png"})
    EXPECT_TRUE(std::filesystem::exists(out / shot)) << shot;
}

}  // namespace
