// Two games on loopback, each a process with its layer, its player and the
// same loose things on the floor, though the joiner's scene holds more at the
// top level (a tree and a lamp the host never made, made before the things):
// whatever the host picks up leaves the joiner's floor.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ForkedGame.h"
#include "items/ItemsFixture.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQFullStateSyncV106.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using F = ZQFullStateSyncV106;
using Clock = std::chrono::steady_clock;

// One of each kind of loose thing the floor holds: a plain item, the pod's present, a light
// with a battery, a container, a firearm and a liquid container.
const std::vector<std::string> kThings{"candybar", "present", "flashlight", "smallpack", "pistol", "waterbottle"};

void Say(int fd, const std::string& line) {
  std::string l = line + "\n";
  (void)!write(fd, l.data(), l.size());
}

// A game: the items fixture (a layer, the catalogue, a player's body) with the
// session's wiring, run outside the test framework in a process of its own.
struct Game : itemstest::ItemsTest {
  void TestBody() override {}
  using ItemsTest::SetUp;
  using ItemsTest::TearDown;
  using ItemsTest::body;
};

// 'H' hosts and, told "pick", picks up every thing; 'J' joins. Each reports
// the keys of its things (K) and which of them lie on its floor (F).
[[noreturn]] void Play(char role, uint16_t port, int cmdFd, int outFd) {
  int code = 1;
  {
    Game g;
    g.SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    ZQMultiplayerExtensions::Install();
    auto* rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
    if (role == 'J') {
      // What this joiner's generation made and the host's did not.
      eng::GameObject::Create("Geotree (90)");
      eng::GameObject::Create("Lamp");
    }
    std::map<std::string, Item*> things;
    float x = 0.6f;
    for (const std::string& id : kThings) {
      eng::GameObject* go = eng::Templates::Instantiate(id, {x, 0}, 0);
      things[id] = go ? go->GetComponent<Item>() : nullptr;
      if (!things[id]) {
        Say(outFd, "F no " + id);
        _exit(1);
      }
      x += 0.4f;
    }
    eng::Engine& engine = eng::Engine::current();
    engine.Step(1.0f / 60.0f);
    std::string keys;
    for (const std::string& id : kThings) keys += " " + id + "=" + F::StableKey(*things[id]);
    Say(outFd, "K" + keys);
    const bool started = role == 'H' ? rt->StartHost(port, "Host") : rt->StartClient("127.0.0.1", port, "Joiner");
    if (!started) {
      Say(outFd, "F start " + S::LastError);
      _exit(1);
    }
    fcntl(cmdFd, F_SETFL, O_NONBLOCK);
    std::string lastFloor, lastIn;
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < until) {
      engine.Step(1.0f / 60.0f);
      const std::string in = role == 'H' ? (rt->playerNames.count(2) ? "I in" : "I -")
                                         : (rt->clientWelcomed ? "I in" : "I -");
      if (in != lastIn) Say(outFd, lastIn = in);
      std::string floor;
      for (const std::string& id : kThings)
        if (things[id]->gameObject()->activeInHierarchy() && !g.body->HoldingItem(things[id])) floor += " " + id;
      if (floor != lastFloor) Say(outFd, "F" + (lastFloor = floor));
      char c = 0;
      const ssize_t n = read(cmdFd, &c, 1);
      if (n == 0) break;
      if (n == 1 && c == 'P') {
        // Each into the first slot it goes into, as a player would take it.
        for (const std::string& id : kThings)
          for (int s = 0; s < static_cast<int>(g.body->slots.size()) && !g.body->HoldingItem(things[id]); ++s)
            if (!g.body->HoldingItem(s)) g.body->PickUpItem(things[id], s, true);
        std::string held;
        for (const std::string& id : kThings)
          if (g.body->HoldingItem(things[id])) held += " " + id;
        Say(outFd, "H" + held);
      }
      if (n == 1 && c == 'Q') {
        code = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    rt->Shutdown();
  }
  _exit(code);
}

struct Proc : testsupport::ForkedGame {
  // The last complete line that starts with `tag`, without it.
  std::string Last(const std::string& tag) const {
    std::string found = "?";
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(tag, 0) == 0) found = line.substr(tag.size());
    return found;
  }
};

Proc Start(char role, uint16_t port) {
  return {testsupport::StartForked([&](int cmd, int out) { Play(role, port, cmd, out); })};
}

bool WaitFor(std::vector<Proc*> procs, const std::function<bool()>& done, int seconds) {
  return testsupport::WaitDraining([&] { for (Proc* p : procs) p->Drain(); }, done, seconds);
}

TEST(LooseThingsTwoGames, WhatTheHostPicksUpLeavesTheJoinersFloor) {
  const uint16_t port = FreePort();
  Proc host = Start('H', port);
  ASSERT_GT(host.pid, 0);
  ASSERT_TRUE(WaitFor({&host}, [&] { return host.Last("I ") != "?"; }, 20)) << host.log;
  Proc joiner = Start('J', port);
  std::vector<Proc*> both{&host, &joiner};
  auto report = [&] { return "host:\n" + host.log + "joiner:\n" + joiner.log; };
  std::string all;
  for (const std::string& id : kThings) all += " " + id;
  ASSERT_TRUE(WaitFor(both, [&] {
    return host.Last("I ") == "in" && joiner.Last("I ") == "in" && joiner.Last("F") == all;
  }, 30)) << report();
  // One key for each thing on both machines, whatever else their scenes hold.
  EXPECT_EQ(host.Last("K"), joiner.Last("K"));

  host.Send('P');
  ASSERT_TRUE(WaitFor(both, [&] { return host.Last("H") != "?"; }, 10)) << report();
  EXPECT_EQ(host.Last("H"), all) << "the host holds every thing";
  EXPECT_TRUE(WaitFor(both, [&] { return joiner.Last("F").empty(); }, 10))
      << "still on the joiner's floor:" << joiner.Last("F") << "\n" << report();
  host.Send('Q');
  joiner.Send('Q');
  for (Proc* p : both) {
    int status = 0;
    waitpid(p->pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report();
    close(p->cmd);
    close(p->out);
  }
}

}  // namespace
