// Two real executables on loopback, in one Internet room of the relay server
// or one hosting and one joining directly: each sees the other's puppet and
// both chat lines, and they play one layer together. The screenshots and logs
// stay in the build folder ("relay-run", "relay-session", "hosted-session", ...).
// Two more meet over the direct device link on loopback ("direct-link").
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/ScriptedRun.h"

namespace {

namespace fs = std::filesystem;

// Ann's and Bob's data folders, with the basic course done; `dir` starts empty.
void PrepareFolders(const fs::path& dir) {
  fs::remove_all(dir);
  for (const char* who : {"ann", "bob"}) {
    fs::create_directories(dir / who);
    std::ofstream(dir / who / "prefs.json")
        << R"({"ints":{"didbasiccourse":1,"ZQSevenTutorialBasicDone":1},"floats":{},"strings":{}})" << "\n";
  }
}

// One game of the pair with its script tests/app/relay/<prefix><who>.txt and
// `how` it meets the other. Every process is bounded in time, so that a peer
// that failed never leaves the other waiting out its frames.
std::string Game(const std::string& who, const std::string& name, const std::string& how, const std::string& prefix) {
  const std::string scripts = std::string(VESSRIN_SOURCE_DIR) + "/tests/app/relay/";
  return "timeout -k 5 420 " + std::string(VESSRIN_BINARY) + " --headless --seed 7 --data-dir " + who +
         " --frames 400000 " + how + " --name " + name + " --input-script " + scripts + prefix + who +
         ".txt --script-log " + who + ".log > " + who + ".out 2>&1";
}

// Bob's game, then Ann's end: Ann stays until Bob has left, so when Bob fails
// she is stopped. True when both ended well.
const char* kBobThenAnn = "; BOB=$?; test $BOB -eq 0 || kill $ANN; wait $ANN; ANNRC=$?; ";

// Runs the relay and Ann's and Bob's games with `where` ("--room Cave" or
// "--plaza") and the scripts tests/app/relay/<prefix>ann.txt and <prefix>bob.txt;
// true when all three ended well. Logs and screenshots stay in `dir`.
bool PlayPairOnce(const fs::path& dir, const std::string& where, const std::string& prefix) {
  PrepareFolders(dir);
  const std::string how = "--relay 127.0.0.1:$PORT " + where;
  // The relay listens on a port of the system's choosing and says which; Ann
  // opens the room before Bob starts.
  const std::string cmd = "cd " + dir.string() + " && { timeout -k 5 480 " + VESSRIN_RELAY_BINARY +
                          " --port 0 --data relay-data > relay.out 2>&1 & RELAY=$!; "
                          "for i in $(seq 400); do grep -q listening relay.out && break; sleep 0.05; done; "
                          "PORT=$(sed -n 's/.*listening on 127.0.0.1:\\([0-9]*\\).*/\\1/p' relay.out); " +
                          Game("ann", "Ann", how, prefix) +
                          // Bob starts once Ann is in: a loaded machine may start him first otherwise,
                          // and the first one in simulates the room.
                          " & ANN=$!; for i in $(seq 4000); do grep -q '(1 there)' relay.out && break; sleep 0.1; done; " +
                          Game("bob", "Bob", how, prefix) + kBobThenAnn +
                          "kill $RELAY; wait $RELAY; test $BOB -eq 0 && test $ANNRC -eq 0; }";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

// The session script (scripts/session.sh) with `how` ("" or "--relay"): both
// games and the relay bounded in time, each started on the other's state.
bool PlaySessionOnce(const fs::path& dir, const std::string& how) {
  const std::string cmd = "SESSION_TIMEOUT=420 " + std::string(VESSRIN_SOURCE_DIR) + "/scripts/session.sh " + how +
                          " --binary " + VESSRIN_BINARY + " --relay-binary " + VESSRIN_RELAY_BINARY + " " +
                          dir.string() + " > " + dir.string() + ".out 2>&1";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

bool PlayPair(const fs::path& dir, const std::string& where, const std::string& prefix) {
  return PlayPairOnce(dir, where, prefix);
}
bool PlaySession(const fs::path& dir, const std::string& how) { return PlaySessionOnce(dir, how); }

// The game's own account of its session from a player's console log: the grid's
// transfers, what was refused and the warnings, which the script log does not show.
std::string SessionLines(const fs::path& dir, const char* who) {
  std::istringstream in(apptest::ReadFile(dir / who / "Logs" / "vessrin-console.log"));
  std::string out = std::string("--- ") + who + "'s session log\n", line;
  while (std::getline(in, line))
    if (line.find("World sync") != std::string::npos || line.find("[Warning]") != std::string::npos ||
        line.find("[Error]") != std::string::npos || line.find("Relay") != std::string::npos)
      out += line.substr(0, 300) + "\n";
  return out;
}

// What both sides of a played layer must have seen: the same grid when Bob came
// in, after both dug and after the revive; the thrown candy bar once on each;
// Bob dead and alive again. The pictures: both players, and the revive button.
void ExpectOneLayerPlayedTogether(const fs::path& dir, bool ok) {
  const std::string annLog = apptest::ReadFile(dir / "ann.log"), bobLog = apptest::ReadFile(dir / "bob.log");
  EXPECT_TRUE(ok) << apptest::ReadFile(dir.string() + ".out") << annLog << bobLog
                  << apptest::ReadFile(dir / "ann.out").substr(0, 3000) << apptest::ReadFile(dir / "bob.out").substr(0, 3000)
                  << SessionLines(dir, "ann") << SessionLines(dir, "bob") << apptest::ReadFile(dir / "relay.out");
  for (const std::string* log : {&annLog, &bobLog}) EXPECT_EQ(log->find("FAIL"), std::string::npos) << *log;
  for (const char* line : {"ok: chat Bob: grid ", "ok: chat Bob: dug grid ", "ok: dug 1", "ok: loose candybar",
                           "ok: team-mates dead == 1", "ok: team-mates dead == 0", "ok: chat Bob: revived grid "})
    EXPECT_NE(annLog.find(line), std::string::npos) << line << "\n" << annLog;
  for (const char* line : {"ok: chat Ann: grid ", "ok: dug 1", "ok: chat Ann: after digging grid ", "ok: proxies loose == 1",
                           "ok: chat Ann: thrown 1", "ok: dead", "ok: alive"})
    EXPECT_NE(bobLog.find(line), std::string::npos) << line << "\n" << bobLog;
  for (const char* shot : {"ann-together.png", "ann-revive.png", "bob-revived.png"})
    EXPECT_TRUE(fs::exists(dir / shot)) << shot;
  // Bob built the layer from the session's seed as Ann did: his first report agrees
  // with her grid, and the whole grid never has to go to him.
  const std::string annConsole = apptest::ReadFile(dir / "ann" / "Logs" / "vessrin-console.log");
  const size_t report = annConsole.find("World sync: player ");
  ASSERT_NE(report, std::string::npos) << SessionLines(dir, "ann");
  EXPECT_NE(annConsole.substr(report, annConsole.find('\n', report) - report).find("the terrain agrees"),
            std::string::npos) << SessionLines(dir, "ann");
  EXPECT_EQ(annConsole.find("World sync: the grid went to player"), std::string::npos) << SessionLines(dir, "ann");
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

TEST(RelayRunTest, TwoPlayersPlayOneLayerTogetherInARelayRoom) {
  const fs::path dir = fs::path(VESSRIN_BUILD_DIR) / "relay-session";
  ExpectOneLayerPlayedTogether(dir, PlaySession(dir, "--relay"));
}

TEST(HostedRunTest, TwoPlayersPlayOneLayerTogetherInAHostedSession) {
  const fs::path dir = fs::path(VESSRIN_BUILD_DIR) / "hosted-session";
  ExpectOneLayerPlayedTogether(dir, PlaySession(dir, ""));
  // Bob's join by address probed Ann's path first, and her game answered.
  EXPECT_NE(apptest::ReadFile(dir / "bob" / "Logs" / "vessrin-console.log")
                .find("the host answered the Internet path probe"),
            std::string::npos) << SessionLines(dir, "bob");
}

// A UDP port on loopback that was free a moment ago.
int FreeUdpPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  int port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0) close(fd);
  return port;
}

// What a game typed of its layer: "grid HASH open N me X,Y puppet X,Y".
struct LayerSeen {
  std::string grid, open;
  double meY = 0, puppetY = 0;
  bool ok = false;
};
LayerSeen ReadLayerSeen(const std::string& log) {
  LayerSeen s;
  const size_t at = log.find("typed: grid ");
  if (at == std::string::npos) return s;
  std::istringstream in(log.substr(at + 7, log.find('\n', at) - at - 7));
  std::string word, me, puppet;
  in >> word >> s.grid >> word >> s.open >> word >> me >> word >> puppet;
  auto y = [](const std::string& xy) { return std::stod(xy.substr(xy.find(',') + 1)); };
  if (me.find(',') == std::string::npos || puppet.find(',') == std::string::npos) return s;
  s.meY = y(me);
  s.puppetY = y(puppet);
  s.ok = true;
  return s;
}

// Both games start in the menu, joined only by the direct link, with random
// generators seeded apart as two devices' are. Ann's device id sorts first, so
// she hosts. With no grid over the link, Bob's layer is his own: it is the same
// as hers only when he made it from her seed, and then each stands where the
// other's puppet stands.
TEST(DirectLinkRunTest, TwoGamesStartedFromTheMenuMakeOneLayerAndStandOnTheSameGround) {
  const fs::path dir = fs::path(VESSRIN_BUILD_DIR) / "direct-link";
  fs::remove_all(dir);
  const std::map<std::string, std::string> ids = {{"ann", "0f000000000000000000000000000000"},
                                                  {"bob", "a3000000000000000000000000000000"}};
  for (const auto& [who, id] : ids) {
    fs::create_directories(dir / who);
    std::ofstream(dir / who / "prefs.json")
        << R"({"ints":{"didbasiccourse":1,"ZQSevenTutorialBasicDone":1},"floats":{},"strings":{"zq.direct.v107.device":")"
        << id << "\"}}\n";
  }
  const int annPort = FreeUdpPort(), bobPort = FreeUdpPort();
  ASSERT_GT(annPort, 0);
  ASSERT_GT(bobPort, 0);
  const std::string scripts = std::string(VESSRIN_SOURCE_DIR) + "/tests/app/relay/";
  auto game = [&](const char* who, const char* name, int seed, int own, int peer) {
    return "VESSRIN_LOCAL_NETWORK=loopback VESSRIN_DIRECT_LINK=" + std::to_string(own) + ":" + std::to_string(peer) +
           " timeout -k 5 300 " + VESSRIN_BINARY + " --headless --seed " + std::to_string(seed) + " --data-dir " + who +
           " --frames 400000 --name " + name + " --input-script " + scripts + "direct-" + who + ".txt --script-log " +
           who + ".log > " + who + ".out 2>&1";
  };
  const std::string cmd = "cd " + dir.string() + " && { " + game("ann", "Ann", 7, annPort, bobPort) + " & ANN=$!; " +
                          game("bob", "Bob", 11, bobPort, annPort) + kBobThenAnn +
                          "test $BOB -eq 0 && test $ANNRC -eq 0; }";
  const int rc = std::system(cmd.c_str());
  const std::string annLog = apptest::ReadFile(dir / "ann.log"), bobLog = apptest::ReadFile(dir / "bob.log");
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0)
      << annLog << bobLog << apptest::ReadFile(dir / "ann.out").substr(0, 3000)
      << apptest::ReadFile(dir / "bob.out").substr(0, 3000);
  const LayerSeen ann = ReadLayerSeen(annLog), bob = ReadLayerSeen(bobLog);
  ASSERT_TRUE(ann.ok && bob.ok) << annLog << bobLog;
  EXPECT_EQ(bob.grid, ann.grid) << "Bob's layer is not Ann's\n" << annLog << bobLog;
  EXPECT_EQ(bob.open, ann.open);
  // Both stand in the pod where they started: the puppet is no higher or lower than its player.
  EXPECT_NEAR(bob.meY, ann.meY, 1.0);
  EXPECT_NEAR(ann.puppetY, bob.meY, 1.0);
  EXPECT_NEAR(bob.puppetY, ann.meY, 1.0);
  for (const char* shot : {"direct-ann.png", "direct-bob.png"}) EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

}  // namespace
