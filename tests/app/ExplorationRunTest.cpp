// The exploration world of the relay server on loopback with the real
// executable, twice with the same data folder: the first visit uploads the run,
// the second gets it back. Logs and screenshots stay in the build folder's
// "exploration-run".
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

namespace fs = std::filesystem;

TEST(ExplorationRunTest, ARunUploadedOnTheFirstVisitComesBackOnTheNext) {
  const fs::path dir = fs::path(VESSRIN_BUILD_DIR) / "exploration-run";
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "prefs.json")
      << R"({"ints":{"didbasiccourse":1,"ZQSevenTutorialBasicDone":1},"floats":{},"strings":{}})" << "\n";
  const std::string scripts = std::string(VESSRIN_SOURCE_DIR) + "/tests/app/exploration/";
  auto game = [&](const std::string& script) {
    return "timeout -k 5 500 " + std::string(VESSRIN_BINARY) + " --headless --seed 7 --data-dir data --frames 20000" +
           " --relay 127.0.0.1:$PORT --exploration --name Scout --input-script " + scripts + script +
           ".txt --script-log " + script + ".log > " + script + ".out 2>&1";
  };
  // The relay says which port the system gave it; each game is bounded by its own time-out.
  const std::string cmd = "cd " + dir.string() + " && { timeout -k 5 1200 " + VESSRIN_RELAY_BINARY +
                          " --port 0 > relay.out 2>&1 & RELAY=$!; "
                          "for i in $(seq 100); do grep -q listening relay.out && break; sleep 0.05; done; "
                          "PORT=$(sed -n 's/.*listening on 127.0.0.1:\\([0-9]*\\).*/\\1/p' relay.out); " +
                          game("first") + "; FIRST=$?; " + game("return") +
                          "; BACK=$?; kill $RELAY; wait $RELAY; test $FIRST -eq 0 && test $BACK -eq 0; }";
  const int rc = std::system(cmd.c_str());
  const std::string first = apptest::ReadFile(dir / "first.log"), back = apptest::ReadFile(dir / "return.log");
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << first << back << apptest::ReadFile(dir / "relay.out");
  EXPECT_EQ(first.find("FAIL"), std::string::npos) << first;
  EXPECT_EQ(back.find("FAIL"), std::string::npos) << back;
  EXPECT_NE(back.find("ok: save missing"), std::string::npos) << back;
  EXPECT_NE(apptest::ReadFile(dir / "relay.out").find("joined exploration (1 there)"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "return.png"));
}

}  // namespace
