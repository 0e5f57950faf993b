// Two real executables in one Internet room of the relay server on loopback:
// each sees the other's puppet and both chat lines. The screenshots and logs
// stay in the build folder's "relay-run".
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

namespace fs = std::filesystem;

// Runs the relay and Ann's and Bob's games with `where` ("--room Cave" or
// "--plaza") and the scripts tests/app/relay/<prefix>ann.txt and <prefix>bob.txt;
// true when all three ended well. Logs and screenshots stay in `dir`.
bool PlayPair(const fs::path& dir, const std::string& where, const std::string& prefix) {
  fs::remove_all(dir);
  for (const char* who : {"ann", "bob"}) {
    fs::create_directories(dir / who);
    std::ofstream(dir / who / "prefs.json")
        << R"({"ints":{"didbasiccourse":1,"ZQSevenTutorialBasicDone":1},"floats":{},"strings":{}})" << "\n";
  }
  const std::string scripts = std::string(VESSRIN_SOURCE_DIR) + "/tests/app/relay/";
  // Every process is bounded in time, so that a peer that failed never leaves the
  // other waiting out its frames.
  auto game = [&](const std::string& who, const std::string& name) {
    return "timeout -k 5 420 " + std::string(VESSRIN_BINARY) + " --headless --seed 7 --data-dir " + who +
           " --frames 400000 --relay 127.0.0.1:$PORT " + where + " --name " + name + " --input-script " + scripts +
           prefix + who + ".txt --script-log " + who + ".log > " + who + ".out 2>&1";
  };
  // The relay listens on a port of the system's choosing and says which; Ann
  // opens the room before Bob starts. Ann stays until Bob has left, so when Bob
  // fails she is stopped.
  const std::string cmd = "cd " + dir.string() + " && { timeout -k 5 480 " + VESSRIN_RELAY_BINARY +
                          " --port 0 > relay.out 2>&1 & RELAY=$!; "
                          "for i in $(seq 400); do grep -q listening relay.out && break; sleep 0.05; done; "
                          "PORT=$(sed -n 's/.*listening on 127.0.0.1:\\([0-9]*\\).*/\\1/p' relay.out); " +
                          game("ann", "Ann") +
                          // Bob starts once Ann is in: a loaded machine may start him first otherwise,
                          // and the first one in simulates the room.
                          " & ANN=$!; for i in $(seq 4000); do grep -q '(1 there)' relay.out && break; sleep 0.1; done; " +
                          game("bob", "Bob") +
                          "; BOB=$?; test $BOB -eq 0 || kill $ANN; wait $ANN; ANNRC=$?; kill $RELAY; wait $RELAY; "
                          "test $BOB -eq 0 && test $ANNRC -eq 0; }";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

TEST(RelayRunTest, TwoPlayersInARelayRoomSeeEachOtherAndChat) {
  const fs::path dir = fs::path(VESSRIN_BUILD_DIR) / "relay-run";
  const bool ok = PlayPair(dir, "--room Cave", "");
  const std::string annLog = apptest::ReadFile(dir / "ann.log"), bobLog = apptest::ReadFile(dir / "bob.log");
  EXPECT_TRUE(ok)
      << annLog << bobLog << apptest::ReadFile(dir / "relay.out") << apptest::ReadFile(dir / "ann.out").substr(0, 3000);
  for (const std::string* log : {&annLog, &bobLog}) {
    EXPECT_EQ(log->find("FAIL"), std::string::npos) << *log;
    EXPECT_NE(log->find("ok: chat Bob: hi Ann"), std::string::npos) << *log;
  }
  EXPECT_NE(annLog.find("ok: chat Ann: hello from Ann"), std::string::npos) << annLog;
  EXPECT_NE(bobLog.find("ok: puppets == 1"), std::string::npos) << bobLog;
  const std::string relayLog = apptest::ReadFile(dir / "relay.out");
  EXPECT_NE(relayLog.find("player 2 simulates room:Cave"), std::string::npos) << relayLog;
  for (const char* shot : {"ann.png", "bob.png"}) EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

TEST(RelayRunTest, TwoPlayersMeetAndChatInThePlaza) {
  const fs::path dir = fs::path(VESSRIN_BUILD_DIR) / "relay-plaza";
  const bool ok = PlayPair(dir, "--plaza", "plaza-");
  const std::string annLog = apptest::ReadFile(dir / "ann.log"), bobLog = apptest::ReadFile(dir / "bob.log");
  EXPECT_TRUE(ok) << annLog << bobLog << apptest::ReadFile(dir / "relay.out");
  EXPECT_NE(annLog.find("ok: chat Bob: yo"), std::string::npos) << annLog;
  EXPECT_NE(bobLog.find("ok: puppets == 1"), std::string::npos) << bobLog;
  EXPECT_NE(bobLog.find("ok: player y"), std::string::npos) << bobLog;
  EXPECT_NE(apptest::ReadFile(dir / "relay.out").find("joined plaza (2 there)"), std::string::npos);
}

TEST(RelayRunTest, OnePlayerThrowsAnItemAndTheOtherSeesItFly) {
  const fs::path dir = fs::path(VESSRIN_BUILD_DIR) / "relay-throw";
  const bool ok = PlayPair(dir, "--room Cave", "throw-");
  const std::string annLog = apptest::ReadFile(dir / "ann.log"), bobLog = apptest::ReadFile(dir / "bob.log");
  EXPECT_TRUE(ok) << annLog << bobLog << apptest::ReadFile(dir / "relay.out");
  for (const std::string* log : {&annLog, &bobLog}) EXPECT_EQ(log->find("FAIL"), std::string::npos) << *log;
  EXPECT_NE(annLog.find("ok: loose candybar"), std::string::npos) << annLog;
  EXPECT_NE(bobLog.find("ok: proxies loose == 1"), std::string::npos) << bobLog;
  for (const char* shot : {"ann.png", "bob.png"}) EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

}  // namespace
