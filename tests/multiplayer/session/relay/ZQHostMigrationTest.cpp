// Host migration: the roster, the election and its failures against raw peers
// in this process, and a whole migration with three game processes on
// loopback whose host is killed while a player digs.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "support/ForkedGame.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/SessionRig.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using R = ZQMultiplayerRuntime;
using Clock = std::chrono::steady_clock;
using sync_rig::RawHost;

TEST(HostMigrationElection, EveryClientComputesTheSameGeneratorAndIndex) {
  // 12345 ^ (2 * 397) ^ 0x51F15EED
  EXPECT_EQ(R::ElectionGeneratorSeed(12345, 2), 1374776782);
  EXPECT_EQ(R::ElectionGeneratorSeed(-7, 2), -1374772722);
  // The first draws of the shared generator for those seeds, scaled to n.
  EXPECT_EQ(R::ElectionIndex(12345, 2), 0);
  EXPECT_EQ(R::ElectionIndex(-7, 2), 1);
  EXPECT_EQ(R::ElectionIndex(2147483647, 5), 4);
  EXPECT_EQ(R::ElectionIndex(0, 1), 0);
  for (int32_t seed : {1, -1, 99999, INT32_MIN, INT32_MAX})
    for (int n = 1; n <= 6; ++n) {
      int i = R::ElectionIndex(seed, n);
      EXPECT_TRUE(i >= 0 && i < n) << seed << " " << n;
    }
}

class HostMigration : public sync_rig::SessionTest {};

TEST_F(HostMigration, TheHostSendsItsRosterAndAClientKeepsTheLastGoodOne) {
  RawPeer c;
  HostWithRawClient(c);
  const std::string expected = "MIGROSTER|" + std::to_string(S::SessionSeed) + "|" + std::to_string(S::Port()) +
                               "|1|2,Digger,127.0.0.1";
  ASSERT_TRUE(Pump([&] { return c.GotText(expected); }, {&c})) << (c.Texts().empty() ? "" : c.Texts().back());
  // And again every 1.75 s.
  c.frames.clear();
  ASSERT_TRUE(Pump([&] { return c.GotText(expected); }, {&c}));
}

TEST_F(HostMigration, AClientParsesTheRosterAndLeavesOutBadEntries) {
  RawHost host;
  JoinRawHost(host);
  host.SendText("MIGROSTER|12345|70000|1|3,B%C3%A9a,127.0.0.1;1,Host,10.0.0.1;x,Bad,1.1.1.1;4,Four;;2,Me,127.0.0.1;3,"
                "Again,127.0.0.2|ignored");
  ASSERT_TRUE(Pump([&] { return !rt->migrationRoster.empty(); }, {&host}));
  EXPECT_EQ(rt->migrationSeed, 12345);
  EXPECT_EQ(rt->migrationPort, 65535);
  EXPECT_EQ(rt->migrationMode, 1);
  ASSERT_EQ(rt->migrationRoster.size(), 2u);
  EXPECT_EQ(rt->migrationRoster.at(3).name, "Again");  // the later entry wins
  EXPECT_EQ(rt->migrationRoster.at(3).address, "127.0.0.2");
  EXPECT_EQ(rt->migrationRoster.at(2).name, "Me");

  // Malformed rosters leave the last good one in place; port 0 is stored as 1.
  host.SendText("MIGROSTER|x|7790|1|5,E,1.2.3.4");
  host.SendText("MIGROSTER|1|7790|1");
  host.SendText("MIGROSTER|-9|0|2|5,Five,127.0.0.5");
  ASSERT_TRUE(Pump([&] { return rt->migrationRoster.count(5) == 1; }, {&host}));
  EXPECT_EQ(rt->migrationRoster.size(), 1u);
  EXPECT_EQ(rt->migrationSeed, -9);
  EXPECT_EQ(rt->migrationPort, 1);
  EXPECT_EQ(rt->migrationMode, 2);
}

TEST_F(HostMigration, WithoutARosterTheClientReportsTheClosedConnection) {
  RawHost host;
  JoinRawHost(host);
  host.net.Stop();
  ASSERT_TRUE(Pump([&] { return eng::StartsWith(S::LastError, "서버 연결 종료: "); }, {}));
  EXPECT_FALSE(rt->MigrationInProgress());
}

TEST_F(HostMigration, AnElectedPlayerWithoutAnAddressLeavesTheOthersWithoutAHost) {
  RawHost host;
  JoinRawHost(host);
  // Seed 12345 with two candidates elects index 0, player 2; this client is 3
  // here, and the elected player has no address.
  S::LocalPlayerId = 3;
  host.SendText("MIGROSTER|12345|7790|1|2,Elected,;3,Me,127.0.0.1");
  ASSERT_TRUE(Pump([&] { return rt->migrationRoster.size() == 2; }, {&host}));
  host.net.Stop();
  ASSERT_TRUE(Pump([&] { return S::LastError == "새 방장의 주소를 찾을 수 없습니다."; }, {}));
  EXPECT_FALSE(rt->MigrationInProgress());
}

TEST_F(HostMigration, TheElectedClientBecomesTheHostOnTheOldPortAndTakesTheOthersBack) {
  RawHost host;
  uint16_t sessionPort = net_rig::FreePort();
  JoinRawHost(host);
  // This client is player 2 and, with seed 12345 and two candidates, the elected one.
  host.SendText("MIGROSTER|12345|" + std::to_string(sessionPort) + "|1|2,Client,127.0.0.1;3,Other,127.0.0.1");
  ASSERT_TRUE(Pump([&] { return rt->migrationRoster.size() == 2; }, {&host}));
  host.net.Stop();
  ASSERT_TRUE(Pump([&] { return S::Status == "방장 이전 중…"; }, {}));
  ASSERT_TRUE(Pump([&] { return S::Role == ZQMultiplayerRole::Host && rt->IsRunning(); }, {}));
  EXPECT_EQ(S::Status, "새 방장이 되었습니다.");
  EXPECT_EQ(S::LocalPlayerId, 1);
  EXPECT_EQ(S::SessionSeed, 12345);
  EXPECT_EQ(S::Port(), sessionPort);
  EXPECT_TRUE(ZQMultiplayerExtensions::LocalIsAdmin());
  EXPECT_FALSE(rt->MigrationInProgress());
  // The other survivor reconnects; the new host sends its roster at once.
  RawPeer other;
  other.server = other.net.Connect("127.0.0.1", sessionPort, S::ConnectionKey());
  ASSERT_TRUE(Pump([&] { return other.connected; }, {&other}));
  other.Send(ZQSessionFrames::BuildHello(Hello("Other")));
  ASSERT_TRUE(Pump([&] {
    for (const std::string& t : other.Texts())
      if (eng::StartsWith(t, "MIGROSTER|12345|" + std::to_string(sessionPort) + "|1|2,Other,127.0.0.1")) return true;
    return false;
  }, {&other}));
}

// --- Three game processes ----------------------------------------------------------

constexpr int kDigY = 55;
constexpr int kDigFrom = 27, kDigTo = 37;  // within reach of the digger's body

void Say(int fd, const std::string& line) {
  std::string l = line + "\n";
  (void)!write(fd, l.data(), l.size());
}

// One game: the session wiring of the game scene, a bare layer and a body.
// role 'H' hosts; 'A' digs the row once told; 'B' watches. Each reports what
// it sees on `out` and stops on 'Q', when the coordinator goes or after 90 s.
[[noreturn]] void Game(char role, int cmdFd, int outFd, uint16_t port) {
  eng::Statics::ResetAll();
  int code = 1;
  {
    test::TempDir dir;
    eng::Engine engine(Config(dir));
    R::SetBindAddress("127.0.0.1");
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    ZQMultiplayerExtensions::Install();
    R* rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<R>();
    engine.LoadScene("SampleScene");
    for (int i = 0; i < 2; ++i) engine.Step(1.0f / 60.0f);
    WorldGeneration* w = sync_rig::MakeLayer(2, 2, 3);
    for (int x = 0; x < 128; ++x)
      for (int y = 0; y < 64; ++y) w->Cell(x, y) = static_cast<uint16_t>(1 + (x + y) % 4);
    // The layer's things, the same on every game, and one of the clients' own
    // that the host does not have (their generation placed it), which stays unbound.
    auto thing = [&](const char* name, int bx) {
      eng::GameObject* go = eng::GameObject::Create(name);
      BuildingEntity* e = go->AddComponent<BuildingEntity>();
      e->id = eng::ToLower(name);
      eng::Vector2 p = w->BlockToWorldPos({bx, 58});
      go->transform().SetPosition({p.x, p.y, 0});
      return e;
    };
    std::vector<BuildingEntity*> things{thing("Tree", 10), thing("PodConsole", 14), thing("PodLight", 18)};
    std::vector<eng::Vector3> thingsAt;
    for (BuildingEntity* t : things) thingsAt.push_back(t->transform().position());
    if (role != 'H') thing("Crate", 100);
    bool shifted = false;
    int thingsShifted = -1;
    eng::GameObject* body = rig::MakeBody(0, "PlayerBody");
    eng::Vector2 at = w->BlockToWorldPos({32, kDigY + 3});
    body->transform().SetPosition({at.x, at.y, 0});
    bool ok = role == 'H' ? rt->StartHost(port, "Host") : rt->StartClient("127.0.0.1", port, std::string("Player") + role);
    if (!ok) {
      Say(outFd, "F start " + S::LastError);
      _exit(1);
    }
    Say(outFd, "R");
    fcntl(cmdFd, F_SETFL, O_NONBLOCK);
    bool digging = false, joined = false, resumed = false;
    Clock::time_point lostAt{};
    std::set<int> seen;
    int frame = 0;
    std::string lastStatus;
    auto until = Clock::now() + std::chrono::seconds(90);
    // Frames advance by the wall time they took, so the session's real-time
    // waits last what they would in the game.
    auto last = Clock::now();
    while (Clock::now() < until) {
      auto now = Clock::now();
      engine.Step(std::clamp(std::chrono::duration<float>(now - last).count(), 0.001f, 0.1f));
      last = now;
      ++frame;
      if (S::Status != lastStatus) {
        lastStatus = S::Status;
        Say(outFd, "S " + lastStatus);
      }
      if (!joined && role == 'H' && rt->playerNames.count(2) && rt->playerNames.count(3)) {
        joined = true;
        Say(outFd, "J");
      }
      if (!joined && role != 'H' && rt->clientWelcomed && rt->HasLocalBody()) {
        joined = true;
        Say(outFd, "J " + std::to_string(S::LocalPlayerId));
      }
      for (int x = kDigFrom; x <= kDigTo; ++x)
        if (w->Cell(x, kDigY) == 0 && seen.insert(x).second) Say(outFd, "C " + std::to_string(x));
      if (digging && frame % 12 == 0) {
        // The next cell still standing; requests to a lost host are lost with it.
        for (int x = kDigFrom; x <= kDigTo; ++x)
          if (w->Cell(x, kDigY) != 0) {
            // The stand-in body has no Body component for the world's edit hook
            // to measure, so a client sends the request that hook sends.
            if (rt->IsSimulationAuthority()) w->SetBlock(eng::Vector2Int{x, kDigY}, 0);
            else if (!rt->MigrationInProgress()) rt->SendExtensionToServer("WBR|" + std::to_string(x) + "|55|0");
            break;
          }
      }
      // From the election to a whole session again: the new host has taken its
      // player back, the other has been welcomed by it.
      if (lostAt.time_since_epoch().count() == 0 && S::Status == "방장 이전 중…") lostAt = Clock::now();
      if (!resumed && lostAt.time_since_epoch().count() != 0 && rt->IsRunning() &&
          (S::Role == ZQMultiplayerRole::Host ? rt->playerNames.size() >= 2 : rt->clientWelcomed)) {
        resumed = true;
        char t[32];
        std::snprintf(t, sizeof t, "%.2f", std::chrono::duration<double>(Clock::now() - lostAt).count());
        Say(outFd, std::string("M ") + t);
      }
      // The new host moves the layer's things once the session is whole again;
      // everyone reports how many of them it sees moved.
      if (resumed && S::Role == ZQMultiplayerRole::Host && !shifted) {
        shifted = true;
        for (BuildingEntity* t : things) {
          eng::Vector3 p = t->transform().position();
          t->transform().SetPosition({p.x + 3, p.y, 0});
        }
      }
      if (resumed) {
        int moved = 0;
        for (size_t i = 0; i < things.size(); ++i) {
          eng::Vector3 p = things[i]->transform().position();
          if (std::fabs(p.x - thingsAt[i].x - 3) < 0.05f && std::fabs(p.y - thingsAt[i].y) < 0.05f &&
              things[i]->gameObject()->activeSelf())
            ++moved;
        }
        if (moved != thingsShifted) Say(outFd, "T " + std::to_string(thingsShifted = moved));
      }
      char c = 0;
      ssize_t n = read(cmdFd, &c, 1);
      if (n == 0) break;
      if (n == 1 && c == 'D') digging = true;
      if (n == 1 && c == 'Q') {
        code = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::ostringstream fin;
    fin << "E " << S::LocalPlayerId << " " << (S::Role == ZQMultiplayerRole::Host ? "host" : "client") << " "
        << w->biomeDepth << " " << ZQWorldStateSync::HashText(ZQWorldStateSync::ComputeTerrainHash(*w));
    Say(outFd, fin.str());
  }
  _exit(code);
}

struct Proc : testsupport::ForkedGame {
  bool Has(const std::string& line) const { return ("\n" + log).find("\n" + line) != std::string::npos; }
};

Proc Start(char role, uint16_t port) {
  return {testsupport::StartForked([&](int cmd, int out) { Game(role, cmd, out, port); })};
}

bool WaitFor(std::vector<Proc*> procs, const std::function<bool()>& done, int seconds) {
  return testsupport::WaitDraining([&] { for (Proc* p : procs) p->Drain(); }, done, seconds);
}

TEST(HostMigrationProcesses, KillingTheHostMidDigLeavesTheSurvivorsOnOneWorldWithANewHost) {
  const uint16_t port = FreePort();
  Proc h = Start('H', port);
  ASSERT_GT(h.pid, 0);
  ASSERT_TRUE(WaitFor({&h}, [&] { return h.Has("R"); }, 20)) << h.log;
  Proc a = Start('A', port);
  Proc b = Start('B', port);
  std::vector<Proc*> all{&h, &a, &b};
  auto report = [&] { return "H: " + h.log + "\nA: " + a.log + "\nB: " + b.log; };
  ASSERT_TRUE(WaitFor(all, [&] { return h.Has("J") && a.Has("J ") && b.Has("J "); }, 30)) << report();

  // A digs; once B has seen three of its cells acknowledged, the host dies.
  a.Send('D');
  auto seenBy = [](const Proc& p) {
    std::set<int> cells;
    std::istringstream in(p.log);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("C ", 0) == 0) cells.insert(std::stoi(line.substr(2)));
    return cells;
  };
  ASSERT_TRUE(WaitFor(all, [&] { return seenBy(b).size() >= 3; }, 30)) << report();
  kill(h.pid, SIGKILL);
  const auto killedAt = Clock::now();
  waitpid(h.pid, nullptr, 0);
  WaitFor({&a, &b}, [] { return false; }, 0);
  const std::set<int> acknowledged = seenBy(b);

  // Both survivors elect, one opens the old port, the other rejoins it, and the
  // dig goes on to the end of the row.
  ASSERT_TRUE(WaitFor({&a, &b}, [&] {
    return (a.Has("S 새 방장이 되었습니다.") || b.Has("S 새 방장이 되었습니다.")) &&
           seenBy(a).size() == kDigTo - kDigFrom + 1 && seenBy(b).size() == kDigTo - kDigFrom + 1;
  }, 45)) << report();
  const double resumedAfter = std::chrono::duration<double>(Clock::now() - killedAt).count();
  // The world's things came through: what the new host moves, the other sees moved.
  EXPECT_TRUE(WaitFor({&a, &b}, [&] { return a.Has("T 3") && b.Has("T 3"); }, 10)) << report();
  EXPECT_TRUE(a.Has("S 방장 이전 중…")) << a.log;
  EXPECT_TRUE(b.Has("S 방장 이전 중…")) << b.log;
  a.Send('Q');
  b.Send('Q');
  int statusA = 0, statusB = 0;
  waitpid(a.pid, &statusA, 0);
  waitpid(b.pid, &statusB, 0);
  a.Drain();
  b.Drain();
  EXPECT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << a.log;
  EXPECT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << b.log;
  // Every cell acknowledged before the host died is still dug on both, both
  // stayed on layer 3, and their grids agree.
  for (int x : acknowledged) {
    EXPECT_TRUE(seenBy(a).count(x)) << x;
    EXPECT_TRUE(seenBy(b).count(x)) << x;
  }
  auto endLine = [](const Proc& p) {
    size_t at = p.log.rfind("E ");
    return at == std::string::npos ? std::string() : p.log.substr(at, p.log.find('\n', at) - at);
  };
  std::istringstream ea(endLine(a)), eb(endLine(b));
  std::string e, roleA, roleB, hashA, hashB;
  int idA = 0, idB = 0, layerA = 0, layerB = 0;
  ea >> e >> idA >> roleA >> layerA >> hashA;
  eb >> e >> idB >> roleB >> layerB >> hashB;
  EXPECT_EQ(layerA, 3);
  EXPECT_EQ(layerB, 3);
  EXPECT_EQ(hashA, hashB);
  EXPECT_FALSE(hashA.empty());
  EXPECT_NE(roleA, roleB);  // one host, one client
  EXPECT_EQ(roleA == "host" ? idA : idB, 1);
  EXPECT_EQ(roleA == "host" ? idB : idA, 2);
  auto resumeLine = [](const Proc& p) {
    size_t at = p.log.find("\nM ");
    return at == std::string::npos ? std::string("?") : p.log.substr(at + 3, p.log.find('\n', at + 1) - at - 3);
  };
  EXPECT_NE(resumeLine(a), "?") << a.log;
  EXPECT_NE(resumeLine(b), "?") << b.log;
  std::printf("[ migration ] host killed; election to whole session: A %s s, B %s s; row dug %.2f s after the kill\n",
              resumeLine(a).c_str(), resumeLine(b).c_str(), resumedAfter);
  close(a.cmd);
  close(b.cmd);
  close(h.cmd);
  close(a.out);
  close(b.out);
  close(h.out);
}

}  // namespace
