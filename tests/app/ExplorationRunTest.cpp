// The exploration world of the relay server on loopback with the real
// executables, twice with the same data folders: the first visit uploads the
// run, the relay is stopped and started again on its data folder, and the
// second visit gets the run back. Logs and screenshots stay in the build
// folder's "exploration-run".
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

namespace fs = std::filesystem;

TEST(ExplorationRunTest, ARunUploadedOnTheFirstVisitComesBackOnTheNextAfterARelayRestart) {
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
  auto relay = [](const std::string& out) {
    return "timeout -k 5 1200 " + std::string(VESSRIN_RELAY_BINARY) + " --port 0 --data relay-data > " + out +
           " 2>&1 & RELAY=$!; for i in $(seq 100); do grep -q listening " + out +
           " && break; sleep 0.05; done; PORT=$(sed -n 's/.*listening on 127.0.0.1:\\([0-9]*\\).*/\\1/p' " + out +
           "); ";
  };
  const std::string cmd = "cd " + dir.string() + " && { " + relay("relay.out") + game("first") +
                          "; FIRST=$?; kill $RELAY; wait $RELAY; " + relay("relay2.out") + game("return") +
                          "; BACK=$?; kill $RELAY; wait $RELAY; test $FIRST -eq 0 && test $BACK -eq 0; }";
  const int rc = std::system(cmd.c_str());
  const std::string first = apptest::ReadFile(dir / "first.log"), back = apptest::ReadFile(dir / "return.log");
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0)
      << first << back << apptest::ReadFile(dir / "relay.out") << apptest::ReadFile(dir / "relay2.out");
  EXPECT_EQ(first.find("FAIL"), std::string::npos) << first;
  EXPECT_EQ(back.find("FAIL"), std::string::npos) << back;
  EXPECT_NE(back.find("ok: save missing"), std::string::npos) << back;
  EXPECT_NE(apptest::ReadFile(dir / "relay.out").find("joined exploration (1 there)"), std::string::npos);
  EXPECT_NE(apptest::ReadFile(dir / "relay2.out").find("exploration store: 1 run(s)"), std::string::npos)
      << "the restarted relay read the run from its data folder";
  EXPECT_EQ(apptest::ReadFile(dir / "relay2.out").find("refused"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "return.png"));
}

// A relay that keeps smaller runs than the game's: the upload is refused and the player is told on screen.
TEST(ExplorationRunTest, AnUploadTheRelayWillNotKeepIsToldOnScreen) {
  const fs::path dir = fs::path(VESSRIN_BUILD_DIR) / "exploration-refused";
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "prefs.json")
      << R"({"ints":{"didbasiccourse":1,"ZQSevenTutorialBasicDone":1},"floats":{},"strings":{}})" << "\n";
  const std::string cmd =
      "cd " + dir.string() + " && { timeout -k 5 600 " + VESSRIN_RELAY_BINARY +
      " --port 0 --data relay-data --exploration-run-bytes 100 > relay.out 2>&1 & RELAY=$!; "
      "for i in $(seq 100); do grep -q listening relay.out && break; sleep 0.05; done; "
      "PORT=$(sed -n 's/.*listening on 127.0.0.1:\\([0-9]*\\).*/\\1/p' relay.out); timeout -k 5 500 " +
      VESSRIN_BINARY + " --headless --seed 7 --data-dir data --frames 20000 --relay 127.0.0.1:$PORT --exploration" +
      " --name Scout --input-script " + VESSRIN_SOURCE_DIR + "/tests/app/exploration/refused.txt" +
      " --script-log refused.log > refused.out 2>&1; GAME=$?; kill $RELAY; wait $RELAY; test $GAME -eq 0; }";
  const int rc = std::system(cmd.c_str());
  const std::string log = apptest::ReadFile(dir / "refused.log"), relay = apptest::ReadFile(dir / "relay.out");
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << log << relay;
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  EXPECT_NE(relay.find("refused an exploration upload"), std::string::npos) << relay;
  EXPECT_TRUE(fs::exists(dir / "refused.png"));
}

}  // namespace
