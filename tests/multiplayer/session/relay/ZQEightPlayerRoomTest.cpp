// Eight players in one Internet room of the relay, each a game process of its
// own on loopback, and a second room beside it: they join (one late), see each
// other's puppets under their names, dig, chat, one dies and a neighbour
// revives it, one leaves and comes back, and at the end every one of the eight
// holds the same grid, dead list and chat, while the other room saw none of it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Statics.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/SessionRig.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "relay/RelayServer.h"
#include "world/WorldGeneration.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using R = ZQMultiplayerRuntime;
using X = ZQMultiplayerExtensions;
using Clock = std::chrono::steady_clock;

constexpr int kRow = 55;        // the row every player digs one cell of
constexpr int kFirstCell = 20;  // player i digs kFirstCell + i

void Say(int fd, const std::string& line) {
  std::string l = line + "\n";
  (void)!write(fd, l.data(), l.size());
}

[[noreturn]] void RelayProcess(uint16_t port, int readyFd) {
  {
    RelayConfig cfg;
    cfg.port = port;
    RelayServer relay(cfg);
    if (!relay.Start()) {
      Say(readyFd, "F");
      _exit(1);
    }
    Say(readyFd, "R");
    const auto start = Clock::now();
    // Bounded: the test ends it long before.
    while (Clock::now() - start < std::chrono::seconds(150)) {
      relay.Poll(std::chrono::duration<float>(Clock::now() - start).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  _exit(0);
}

// One player's game: the session wiring of the game scene, a bare layer (the
// same on every game) and a body standing `index` blocks along the floor. It
// does what the coordinator's lines say and reports what it sees whenever that
// changes: its id (I), the names of the puppets it shows (P), the dug cells of
// the row and the grid's hash (G), the players it holds dead (X) and each chat
// line (L). It ends on "quit", when the coordinator goes, or after 120 s.
[[noreturn]] void Player(const std::string& name, const std::string& room, int index, uint16_t relayPort,
                         int cmdFd, int outFd) {
  eng::Statics::ResetAll();
  int code = 1;
  {
    test::TempDir dir;
    eng::Engine engine(Config(dir));
    R::SetBindAddress("127.0.0.1");
    S::SetRelayHosts("127.0.0.1", "127.0.0.1");
    S::SetRelayPorts({relayPort});
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    X::Install();
    R* rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<R>();
    engine.LoadScene("SampleScene");
    for (int i = 0; i < 2; ++i) engine.Step(1.0f / 60.0f);
    WorldGeneration* w = sync_rig::MakeLayer(2, 2, 3);
    for (int x = 0; x < 128; ++x)
      for (int y = 0; y < 64; ++y) w->Cell(x, y) = static_cast<uint16_t>(1 + (x + y) % 4);
    eng::GameObject* body = rig::MakeBody(0, "PlayerBody");
    eng::Vector2 at = w->BlockToWorldPos({10 + index, 58});
    body->transform().SetPosition({at.x, at.y, 0});
    if (!rt->StartDedicatedInternetRoomClient(room, name)) {
      Say(outFd, "F start " + S::LastError);
      _exit(1);
    }
    fcntl(cmdFd, F_SETFL, O_NONBLOCK);
    std::string said[5], pending;
    size_t chatSeen = 0;
    auto report = [&](int slot, const std::string& line) {
      if (said[slot] != line) Say(outFd, said[slot] = line);
    };
    auto idOf = [&](const std::string& who) {
      for (int32_t id : rt->GetConnectedPlayerIds())
        if (rt->GetPlayerNamePublic(id) == who) return id;
      return 0;
    };
    const auto until = Clock::now() + std::chrono::seconds(120);
    auto last = Clock::now();
    bool quit = false;
    while (!quit && Clock::now() < until) {
      auto now = Clock::now();
      engine.Step(std::clamp(std::chrono::duration<float>(now - last).count(), 0.001f, 0.1f));
      last = now;
      const bool in = rt->IsRunning() && rt->clientWelcomed && S::LocalPlayerId > 0;
      report(0, "I " + (in ? std::to_string(S::LocalPlayerId) : std::string("-")));
      // A puppet with its name over it: the visual, and the name its label shows.
      std::set<std::string> shown;
      for (int32_t id : rt->GetConnectedPlayerIds())
        if (id != S::LocalPlayerId && rt->RemotePlayer(id)) shown.insert(rt->GetPlayerNamePublic(id));
      std::string names;
      for (const std::string& n : shown) names += (names.empty() ? "" : ",") + n;
      report(1, "P " + names);
      std::string cells;
      for (int x = kFirstCell; x < kFirstCell + 8; ++x) cells += w->Cell(x, kRow) == 0 ? '1' : '0';
      report(2, "G " + cells + " " + ZQWorldStateSync::HashText(ZQWorldStateSync::ComputeTerrainHash(*w)));
      std::set<std::string> dead;
      for (int32_t id : rt->GetConnectedPlayerIds())
        if (X::IsPlayerDead(id)) dead.insert(rt->GetPlayerNamePublic(id));
      if (in && X::IsPlayerDead(S::LocalPlayerId)) dead.insert(name);
      std::string deadNames;
      for (const std::string& n : dead) deadNames += (deadNames.empty() ? "" : ",") + n;
      report(3, "X " + deadNames);
      const auto& lines = X::ChatLines();
      if (lines.size() < chatSeen) chatSeen = 0;
      for (; chatSeen < lines.size(); ++chatSeen) Say(outFd, "L " + lines[chatSeen]);

      char buf[256];
      ssize_t n = read(cmdFd, buf, sizeof buf);
      if (n == 0) break;
      if (n > 0) pending.append(buf, static_cast<size_t>(n));
      for (size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
        const std::string cmd = pending.substr(0, eol);
        pending.erase(0, eol + 1);
        if (cmd.rfind("dig", 0) == 0) {
          // Its own cell of the row, or the column given. A client asks the room's
          // authority, as the world's edit hook does for a body.
          const int x = cmd.size() > 4 ? std::stoi(cmd.substr(4)) : kFirstCell + index;
          if (rt->IsSimulationAuthority()) w->SetBlock(eng::Vector2Int{x, kRow}, 0);
          else rt->SendExtensionToServer("WBR|" + std::to_string(x) + "|" + std::to_string(kRow) + "|0");
        } else if (cmd.rfind("say ", 0) == 0) {
          X::SubmitChat(cmd.substr(4));
        } else if (cmd == "die") {
          // What the runtime sends when the local body dies (the stand-in has no vitals).
          rt->SendExtensionToServer("PDEAD|1");
        } else if (cmd.rfind("revive ", 0) == 0) {
          X::RequestReviveInteraction(idOf(cmd.substr(7)));
        } else if (cmd == "leave") {
          rt->Shutdown();
        } else if (cmd == "join") {
          if (!rt->StartDedicatedInternetRoomClient(room, name)) Say(outFd, "F rejoin " + S::LastError);
        } else if (cmd == "quit") {
          code = 0;
          quit = true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    rt->Shutdown();
  }
  _exit(code);
}

struct Proc {
  std::string name;
  pid_t pid = -1;
  int cmd = -1, out = -1;
  std::string log, partial;
  std::map<char, std::string> now;  // the last report of each kind
  void Drain() {
    char buf[1024];
    ssize_t n;
    while ((n = read(out, buf, sizeof buf)) > 0) partial.append(buf, static_cast<size_t>(n));
    for (size_t eol; (eol = partial.find('\n')) != std::string::npos;) {
      const std::string line = partial.substr(0, eol);
      partial.erase(0, eol + 1);
      log += line + "\n";
      if (line.size() >= 2 && line[1] == ' ' && line[0] != 'L') now[line[0]] = line.substr(2);
    }
  }
  void Do(const std::string& line) { (void)!write(cmd, (line + "\n").data(), line.size() + 1); }
  // The chat lines it has shown that hold `mark`, in order.
  std::vector<std::string> Chat(const std::string& mark) const {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("L ", 0) == 0 && line.find(mark) != std::string::npos) out.push_back(line.substr(2));
    return out;
  }
  // Every chat line it has shown from the first (or the last) one that holds `mark` on.
  std::vector<std::string> ChatSince(const std::string& mark, bool last = false) const {
    std::vector<std::string> all = Chat("");
    auto holds = [&](const std::string& l) { return l.find(mark) != std::string::npos; };
    auto from = last ? std::find_if(all.rbegin(), all.rend(), holds).base() - 1 : std::find_if(all.begin(), all.end(), holds);
    if (from < all.begin() || from == all.end()) return {};
    return {from, all.end()};
  }
};

Proc StartPlayer(const std::string& name, const std::string& room, int index, uint16_t relayPort) {
  int cmd[2], out[2];
  if (pipe(cmd) != 0 || pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(cmd[1]);
    close(out[0]);
    Player(name, room, index, relayPort, cmd[0], out[1]);
  }
  close(cmd[0]);
  close(out[1]);
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  Proc p;
  p.name = name;
  p.pid = pid;
  p.cmd = cmd[1];
  p.out = out[0];
  return p;
}

bool WaitFor(std::vector<Proc>& procs, const std::function<bool()>& done, int seconds) {
  auto until = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < until) {
    for (Proc& p : procs) p.Drain();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (Proc& p : procs) p.Drain();
  return done();
}

// The names of `all` but `self`, as the puppet report lists them.
std::string OthersOf(const std::vector<std::string>& all, const std::string& self) {
  std::string out;
  std::vector<std::string> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  for (const std::string& n : sorted)
    if (n != self) out += (out.empty() ? "" : ",") + n;
  return out;
}

TEST(EightPlayerRoom, EightPlayersShareOneRoomAndTheRoomBesideItSharesNothing) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const uint16_t relayPort = FreePort();
  pid_t relay = fork();
  if (relay == 0) {
    close(ready[0]);
    RelayProcess(relayPort, ready[1]);
  }
  close(ready[1]);
  char r = 0;
  ASSERT_EQ(read(ready[0], &r, 1), 1);
  ASSERT_EQ(r, 'R') << "the relay did not start";
  close(ready[0]);

  const std::vector<std::string> cave{"Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "Gus", "Hal"};
  const std::vector<std::string> mine{"Ivy", "Jon"};
  std::vector<Proc> ps;
  auto report = [&] {
    std::string out;
    for (Proc& p : ps) out += "--- " + p.name + "\n" + p.log;
    return out;
  };
  auto at = [&](const std::string& name) -> Proc& {
    for (Proc& p : ps)
      if (p.name == name) return p;
    return ps.front();
  };
  auto every = [&](const std::vector<std::string>& who, const std::function<bool(Proc&)>& f) {
    for (const std::string& n : who)
      if (!f(at(n))) return false;
    return true;
  };
  auto in = [](Proc& p) { return !p.now['I'].empty() && p.now['I'] != "-"; };

  // Ann is first in and simulates the room; six more follow, and two go to the other room.
  ps.push_back(StartPlayer("Ann", "Cave", 0, relayPort));
  ASSERT_TRUE(WaitFor(ps, [&] { return in(ps[0]); }, 20)) << report();
  for (int i = 1; i < 7; ++i) ps.push_back(StartPlayer(cave[i], "Cave", i, relayPort));
  for (int i = 0; i < 2; ++i) ps.push_back(StartPlayer(mine[i], "Mine", i, relayPort));
  const std::vector<std::string> first7(cave.begin(), cave.begin() + 7);
  ASSERT_TRUE(WaitFor(ps, [&] {
    return every(first7, [&](Proc& p) { return p.now['P'] == OthersOf(first7, p.name); }) &&
           every(mine, [&](Proc& p) { return p.now['P'] == OthersOf(mine, p.name); });
  }, 40)) << report();

  // Hal joins late: everyone sees him, he sees everyone.
  ps.push_back(StartPlayer("Hal", "Cave", 7, relayPort));
  ASSERT_TRUE(WaitFor(ps, [&] { return every(cave, [&](Proc& p) { return p.now['P'] == OthersOf(cave, p.name); }); },
                      30)) << report();

  // Each digs its cell of the row; every game sees all eight dug.
  for (const std::string& n : cave) at(n).Do("dig");
  ASSERT_TRUE(WaitFor(ps, [&] {
    return every(cave, [&](Proc& p) { return p.now['G'].rfind("11111111 ", 0) == 0; });
  }, 20)) << report();
  for (const std::string& n : cave) at(n).Do("say first round from " + n);

  // Cid dies, Dee beside him revives him: everyone saw him dead and sees him alive.
  at("Cid").Do("die");
  ASSERT_TRUE(WaitFor(ps, [&] { return every(cave, [&](Proc& p) { return p.now['X'] == "Cid"; }); }, 20)) << report();
  at("Dee").Do("revive Cid");
  ASSERT_TRUE(WaitFor(ps, [&] {
    return every(cave, [&](Proc& p) { return p.now['X'].empty() && !p.Chat("Dee revived Cid.").empty(); });
  }, 20)) << report();

  // Eve leaves; the others lose her puppet. While she is away Ann fills her cell
  // again, and Eve, back in, gets the room's grid.
  at("Eve").Do("leave");
  std::vector<std::string> withoutEve;
  for (const std::string& n : cave)
    if (n != "Eve") withoutEve.push_back(n);
  ASSERT_TRUE(WaitFor(ps, [&] {
    return every(withoutEve, [&](Proc& p) { return p.now['P'] == OthersOf(withoutEve, p.name); });
  }, 20)) << report();
  const std::string eveGrid = at("Eve").now['G'];
  at("Ann").Do("dig 40");
  ASSERT_TRUE(WaitFor(ps, [&] {
    return every(withoutEve, [&](Proc& p) { return p.now['G'] != eveGrid && p.now['G'] == at("Ann").now['G']; });
  }, 20)) << report();
  EXPECT_EQ(at("Eve").now['G'], eveGrid);
  at("Eve").Do("join");
  ASSERT_TRUE(WaitFor(ps, [&] { return every(cave, [&](Proc& p) { return p.now['P'] == OthersOf(cave, p.name); }); },
                      30)) << report();

  // The last round of chat, once all eight are in again.
  for (const std::string& n : cave) at(n).Do("say last round from " + n);
  ASSERT_TRUE(WaitFor(ps, [&] {
    return every(cave, [&](Proc& p) { return p.Chat("last round from").size() == cave.size(); });
  }, 20)) << report();

  // All eight agree: one grid, nobody dead, the same chat in the same order,
  // each line once: since the first round for those who stayed, since her
  // return for Eve.
  const std::string grid = at("Ann").now['G'];
  const std::vector<std::string> chat = at("Ann").ChatSince("first round from");
  ASSERT_FALSE(chat.empty()) << report();
  const std::vector<std::string> sinceEveCame(
      std::find(chat.begin(), chat.end(), "[SYSTEM] Eve joined the game."), chat.end());
  for (const std::string& n : cave) {
    Proc& p = at(n);
    EXPECT_EQ(p.now['G'], grid) << n;
    EXPECT_EQ(p.now['X'], "") << n;
    EXPECT_EQ(n == "Eve" ? p.ChatSince("[SYSTEM] Eve joined the game.", true) : p.ChatSince("first round from"),
              n == "Eve" ? sinceEveCame : chat) << n << "\n" << p.log;
    EXPECT_EQ(p.log.find("F "), std::string::npos) << n << "\n" << p.log;
  }
  EXPECT_EQ(std::count(chat.begin(), chat.end(), "[SYSTEM] Eve left the game."), 1) << report();
  EXPECT_EQ(std::count_if(chat.begin(), chat.end(), [](const std::string& l) {
              return l.find("first round from") != std::string::npos;
            }), 8);
  EXPECT_EQ(sinceEveCame.size(), 9u);  // her return and the last round
  // The other room: only its own two, an untouched row, and none of the Cave's lines.
  for (const std::string& n : mine) {
    Proc& p = at(n);
    EXPECT_EQ(p.now['P'], OthersOf(mine, n));
    EXPECT_EQ(p.now['G'].substr(0, 8), "00000000") << n;
    EXPECT_TRUE(p.Chat("round from").empty()) << p.log;
    EXPECT_TRUE(p.Chat("revived").empty()) << p.log;
  }
  for (Proc& p : ps) p.Do("quit");
  for (Proc& p : ps) {
    int status = 0;
    waitpid(p.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << p.name << "\n" << p.log;
    close(p.cmd);
    close(p.out);
  }
  kill(relay, SIGKILL);
  waitpid(relay, nullptr, 0);
}

}  // namespace
