// Eight players in one Internet room of the relay, each a game process of its
// own on loopback with the game's body, item catalogue and session wiring, and a
// second room beside it. For three minutes of game time (the games' clocks run
// faster than the wall's) they join (one late), see each other's puppets under
// their names, dig, chat, one dies and a neighbour revives it, one leaves and
// comes back, each throws an item toward a neighbour; at the end every one of
// the eight holds the same grid, dead list, chat and loose things where the
// room's authority has them, past the time a loose copy would have lapsed,
// while the other room saw none of it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ForkedGame.h"
#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "core/Utils.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "items/BodySlots.h"
#include "items/Item.h"
#include "items/ItemTemplates.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQMultiplayerItemActionSync.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "player/PlayerCamera.h"
#include "relay/RelayServer.h"
#include "run/RunSettings.h"
#include "world/WorldGeneration.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using R = ZQMultiplayerRuntime;
using X = ZQMultiplayerExtensions;
using Clock = std::chrono::steady_clock;

constexpr int kGround = 40;      // rows below it are solid, the rest air
constexpr int kFirstColumn = 30;  // player i stands above column kFirstColumn + kSpacing * i
constexpr int kSpacing = 8;
constexpr float kStep = 1.0f / 30;  // game seconds per frame, however long the frame takes
constexpr float kLooseTolerance = 0.5f;  // units between two games' places of one loose thing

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
    while (Clock::now() - start < std::chrono::seconds(280)) {
      relay.Poll(std::chrono::duration<float>(Clock::now() - start).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  _exit(0);
}

// One player's game: the session wiring of the game scene, a layer whose grid
// is the same on every game (solid below kGround), the item catalogue and the
// game's body with its slots standing above column kFirstColumn + kSpacing * index. It does
// what the coordinator's lines say and reports what it sees whenever that
// changes: its id (I), the names of the puppets it shows (P), the grid's hash
// and its dug cells (G), the players it holds dead (X), its game clock in whole
// seconds (C), each chat line (L) and the loose things it shows, its own real
// ones and the others' copies, by network id and place (T). It ends on "quit", when the coordinator goes, or after
// 270 s of wall time.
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
    for (int i = 0; i < 2; ++i) engine.Step(kStep);
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
    // The layer's component stays disabled (its start would generate a layer of
    // its own): the grid is filled directly, drawn, and its redraws flushed each frame.
    WorldGeneration* w = sync_rig::MakeLayer(2, 2, 3);
    for (int x = 0; x < static_cast<int>(w->width); ++x)
      for (int y = 0; y < static_cast<int>(w->height); ++y)
        if (y < kGround || x == 0 || x + 1 == static_cast<int>(w->width))  // the ground and the side borders
          w->Cell(x, y) = static_cast<uint16_t>(1 + (x + y) % 4);
    w->UpdateWorld();
    w->UpdateChunkVisibility();  // the drawn window holds the whole small layer: its loose things move
    ItemTemplates::RegisterAll();
    Item::SetupItems();  // as the layer's start builds the catalogue
    PlayerCamera* cam = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
    const int column = kFirstColumn + kSpacing * index;
    // Made at the origin and then placed, as the game spawns its character.
    Body* body = BodyTemplate::CreateBody(0, {});
    BodySlots::Build(body);
    eng::Vector2 spawn = w->BlockToWorldPos({column, kGround + 2});
    body->transform().SetPosition({spawn.x, spawn.y, 0});
    cam->body = body;
    if (!rt->StartDedicatedInternetRoomClient(room, name)) {
      Say(outFd, "F start " + S::LastError);
      _exit(1);
    }
    fcntl(cmdFd, F_SETFL, O_NONBLOCK);
    std::string said[6], pending;
    std::vector<std::string> chatBefore;
    auto report = [&](int slot, const std::string& line) {
      if (said[slot] != line) Say(outFd, said[slot] = line);
    };
    auto idOf = [&](const std::string& who) {
      for (int32_t id : rt->GetConnectedPlayerIds())
        if (rt->GetPlayerNamePublic(id) == who) return id;
      return 0;
    };
    auto puppetAt = [&](const std::string& who, eng::Vector2& at) {
      eng::Transform* t = nullptr;
      if (!rt->TryGetRemotePlayerTransform(idOf(who), t) || !t) return false;
      at = {t->position().x, t->position().y};
      return true;
    };
    const auto until = Clock::now() + std::chrono::seconds(270);
    bool quit = false;
    while (!quit && Clock::now() < until) {
      engine.Step(kStep);
      w->FlushChunkRedraws();
      const bool in = rt->IsRunning() && rt->clientWelcomed && S::LocalPlayerId > 0;
      report(0, "I " + (in ? std::to_string(S::LocalPlayerId) : std::string("-")));
      // A puppet with its name over it: the visual, and the name its label shows.
      std::set<std::string> shown;
      for (int32_t id : rt->GetConnectedPlayerIds())
        if (id != S::LocalPlayerId && rt->RemotePlayer(id)) shown.insert(rt->GetPlayerNamePublic(id));
      std::string names;
      for (const std::string& n : shown) names += (names.empty() ? "" : ",") + n;
      report(1, "P " + names);
      std::string dug;
      for (int x = 0; x < static_cast<int>(w->width); ++x)
        for (int y = 0; y < kGround; ++y)
          if (w->Cell(x, y) == 0) dug += " " + std::to_string(x) + ":" + std::to_string(y);
      report(2, "G " + ZQWorldStateSync::HashText(ZQWorldStateSync::ComputeTerrainHash(*w)) + dug);
      std::set<std::string> dead;
      for (int32_t id : rt->GetConnectedPlayerIds())
        if (X::IsPlayerDead(id)) dead.insert(rt->GetPlayerNamePublic(id));
      if (in && X::IsPlayerDead(S::LocalPlayerId)) dead.insert(name);
      if (!body->alive()) dead.insert(name + "(body)");
      std::string deadNames;
      for (const std::string& n : dead) deadNames += (deadNames.empty() ? "" : ",") + n;
      report(3, "X " + deadNames);
      report(4, "C " + std::to_string(static_cast<int>(eng::Time::time())));
      {
        std::map<std::string, eng::Vector2> loose;
        for (Item* item : Item::allItems) {
          auto id = ZQMultiplayerItemActionSync::localIds.find(item);
          if (id != ZQMultiplayerItemActionSync::localIds.end() && !item->gameObject()->parent() && item->rb &&
              item->gameObject()->activeInHierarchy())
            loose[id->second] = {item->transform().position().x, item->transform().position().y};
        }
        for (auto& [id, r] : ZQMultiplayerItemActionSync::remote)
          if (eng::GameObject* go = r.gameObject.get(); go && go->activeInHierarchy() && r.body && r.body->simulated())
            loose[id] = {go->transform().position().x, go->transform().position().y};
        std::string things = "T loose";
        char at[64];
        for (auto& [id, p] : loose) {
          std::snprintf(at, sizeof at, "@%.1f,%.1f", p.x, p.y);
          things += " " + id + at;
        }
        report(5, things);
      }
      // The chat keeps its last lines only: what is new is what follows the
      // longest run of the lines seen before.
      const std::vector<std::string> chat(X::ChatLines().begin(), X::ChatLines().end());
      if (chat != chatBefore) {
        size_t fresh = chat.size();
        for (size_t keep = std::min(chatBefore.size(), chat.size()); keep > 0; --keep)
          if (std::equal(chat.begin(), chat.begin() + static_cast<long>(keep), chatBefore.end() - static_cast<long>(keep))) {
            fresh = chat.size() - keep;
            break;
          }
        for (size_t i = chat.size() - fresh; i < chat.size(); ++i) Say(outFd, "L " + chat[i]);
        chatBefore = chat;
      }

      char buf[256];
      ssize_t n = read(cmdFd, buf, sizeof buf);
      if (n == 0) break;
      if (n > 0) pending.append(buf, static_cast<size_t>(n));
      for (size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
        const std::string cmd = pending.substr(0, eol);
        pending.erase(0, eol + 1);
        std::istringstream words(cmd);
        std::string verb, arg;
        words >> verb;
        std::getline(words >> std::ws, arg);
        if (verb == "dig") {
          // A cell `dx` (2 unless given) beside the body and `depth` rows down, through the
          // grid's setter, as a broken block ends: a client's goes to the room's authority.
          std::istringstream nums(arg);
          int depth = 1, dx = 2;
          nums >> depth >> dx;
          eng::Vector2Int cell = w->WorldToBlockPos(eng::Vector2{body->transform().position().x + dx, 0});
          cell.y = kGround - depth;
          w->SetBlock(cell, 0);
        } else if (verb == "say") {
          X::SubmitChat(arg);
        } else if (verb == "die") {
          // What the console's kill does.
          body->brainHealth = 0;
        } else if (verb == "go") {
          // Beside the named player's body, as the console's teleport puts it.
          eng::Vector2 at;
          if (puppetAt(arg, at)) {
            body->transform().SetPosition({at.x - 1.5f, at.y + 0.5f, 0});
            if (body->rb) body->rb->SetVelocity({});
          }
        } else if (verb == "give") {
          // A thing handed to the player (bought, a gift): made beside the body, taken into the hand.
          eng::Vector3 p = body->transform().position();
          if (eng::GameObject* go = Utils::Create(arg, p.x, p.y + 1))
            if (Item* item = go->GetComponent<Item>()) body->PickUpItem(item, body->handSlot, true);
          if (!body->GetItem(body->handSlot)) Say(outFd, "F give " + arg);
        } else if (verb == "throw") {
          // Aimed above the named player's puppet, as the pointer aims a throw.
          eng::Vector2 at;
          if (puppetAt(arg, at)) {
            body->targetLookPos = {at.x, at.y + 3};
            body->ThrowItem(0.5f);
          }
        } else if (verb == "revive") {
          // What the revive button over a dead player's body does.
          X::RequestReviveInteraction(idOf(arg));
        } else if (verb == "leave") {
          rt->Shutdown();
        } else if (verb == "join") {
          if (!rt->StartDedicatedInternetRoomClient(room, name)) Say(outFd, "F rejoin " + S::LastError);
        } else if (verb == "quit") {
          code = 0;
          quit = true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
      // The clock only counts; loose things are compared as they stand.
      if (line.rfind("C ", 0) != 0 && line.rfind("T ", 0) != 0) log += line + "\n";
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
  const testsupport::ForkedGame g = testsupport::StartForked(
      [&](int cmd, int out) { Player(name, room, index, relayPort, cmd, out); });
  Proc p;
  p.name = name;
  p.pid = g.pid;
  p.cmd = g.cmd;
  p.out = g.out;
  return p;
}

bool WaitFor(std::vector<Proc>& procs, const std::function<bool()>& done, int seconds) {
  return testsupport::WaitDraining([&] { for (Proc& p : procs) p.Drain(); }, done, seconds);
}

// The loose things a game reports: network id -> place.
std::map<std::string, std::pair<float, float>> LooseOf(const std::string& report) {
  std::map<std::string, std::pair<float, float>> out;
  std::istringstream in(report);
  for (std::string word; in >> word;) {
    const size_t at = word.find('@'), comma = word.find(',', at);
    if (at == std::string::npos || comma == std::string::npos) continue;
    out[word.substr(0, at)] = {std::stof(word.substr(at + 1, comma - at - 1)), std::stof(word.substr(comma + 1))};
  }
  return out;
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

TEST(EightPlayerRoom, EightPlayersShareOneRoomPastALooseThingsLifetimeAndTheRoomBesideItSharesNothing) {
  const auto wallStart = Clock::now();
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
  auto clock = [](Proc& p) { return p.now['C'].empty() ? 0 : std::stoi(p.now['C']); };
  auto sameGrid = [&](const std::vector<std::string>& who) {
    return every(who, [&](Proc& p) { return p.now['G'] == at(who.front()).now['G']; });
  };
  // Every cell the players of `who` dug is dug on all of them, and they hold one grid.
  auto dugOnAll = [&](const std::vector<std::string>& who, size_t cells) {
    return sameGrid(who) && std::count(at(who.front()).now['G'].begin(), at(who.front()).now['G'].end(), ':') ==
                                static_cast<long>(cells);
  };

  // Ann is first in and simulates the room; six more follow, and two go to the other room.
  ps.push_back(StartPlayer("Ann", "Cave", 0, relayPort));
  ASSERT_TRUE(WaitFor(ps, [&] { return in(ps[0]); }, 30)) << report();
  for (int i = 1; i < 7; ++i) ps.push_back(StartPlayer(cave[i], "Cave", i, relayPort));
  for (int i = 0; i < 2; ++i) ps.push_back(StartPlayer(mine[i], "Mine", i, relayPort));
  const std::vector<std::string> first7(cave.begin(), cave.begin() + 7);
  ASSERT_TRUE(WaitFor(ps, [&] {
    return every(first7, [&](Proc& p) { return p.now['P'] == OthersOf(first7, p.name); }) &&
           every(mine, [&](Proc& p) { return p.now['P'] == OthersOf(mine, p.name); });
  }, 60)) << report();
  const std::string untouched = at("Ann").now['G'];

  // Each digs beside itself; every game sees all seven holes. The other room digs one of its own.
  size_t holes = 0;
  for (const std::string& n : first7) at(n).Do("dig 1");
  holes += first7.size();
  at("Ivy").Do("dig 1");
  ASSERT_TRUE(WaitFor(ps, [&] { return dugOnAll(first7, holes) && dugOnAll(mine, 1); }, 30)) << report();
  for (const std::string& n : first7) at(n).Do("say first round from " + n);
  at("Jon").Do("say mine only");

  // Cid dies, Dee goes over to him and revives him: everyone saw him dead and sees him alive.
  at("Cid").Do("die");
  ASSERT_TRUE(WaitFor(ps, [&] {
    return every(first7, [&](Proc& p) { return p.now['X'] == (p.name == "Cid" ? "Cid,Cid(body)" : "Cid"); });
  }, 30)) << report();
  at("Dee").Do("go Cid");
  // The room's authority lets her revive him once it sees her beside him, as the
  // button over his body shows only within reach: she presses it again until then.
  auto revived = [&] {
    return every(first7, [&](Proc& p) { return p.now['X'].empty() && !p.Chat("Dee revived Cid.").empty(); });
  };
  for (int attempt = 0; attempt < 5 && !revived(); ++attempt) {
    const int then = clock(at("Dee")) + 2;
    ASSERT_TRUE(WaitFor(ps, [&] { return clock(at("Dee")) >= then; }, 20)) << report();
    at("Dee").Do("revive Cid");
    WaitFor(ps, revived, 5);
  }
  ASSERT_TRUE(revived()) << report();

  // Eve leaves; the others lose her puppet. While she is away Ann digs, and
  // Eve, back in, gets the room's grid.
  at("Eve").Do("leave");
  std::vector<std::string> withoutEve;
  for (const std::string& n : first7)
    if (n != "Eve") withoutEve.push_back(n);
  ASSERT_TRUE(WaitFor(ps, [&] {
    return every(withoutEve, [&](Proc& p) { return p.now['P'] == OthersOf(withoutEve, p.name); });
  }, 30)) << report();
  const std::string eveGrid = at("Eve").now['G'];
  at("Ann").Do("dig 1 4");
  ++holes;
  ASSERT_TRUE(WaitFor(ps, [&] { return dugOnAll(withoutEve, holes); }, 30)) << report();
  EXPECT_EQ(at("Eve").now['G'], eveGrid) << "a game out of the room sees none of its digging";
  at("Eve").Do("join");
  ASSERT_TRUE(WaitFor(ps, [&] {
    return every(first7, [&](Proc& p) { return p.now['P'] == OthersOf(first7, p.name); }) && dugOnAll(first7, holes);
  }, 40)) << report();

  // Hal joins late: everyone sees him, he sees everyone, and he gets the room's grid.
  ps.push_back(StartPlayer("Hal", "Cave", 7, relayPort));
  ASSERT_TRUE(WaitFor(ps, [&] {
    return every(cave, [&](Proc& p) { return p.now['P'] == OthersOf(cave, p.name); }) && dugOnAll(cave, holes);
  }, 40)) << report();

  // Each is handed a candy bar and throws it toward the next one. Every game
  // ends with the same eight loose things where the room's authority has them,
  // the thrower's own real one too (on its game it stopped against its own arm).
  auto looseAgree = [&](const std::vector<std::string>& who, size_t count) {
    const auto ref = LooseOf(at(who.front()).now['T']);
    if (ref.size() != count) return false;
    return every(who, [&](Proc& p) {
      const auto mine = LooseOf(p.now['T']);
      if (mine.size() != count) return false;
      for (const auto& [id, place] : ref) {
        auto it = mine.find(id);
        if (it == mine.end() || std::fabs(it->second.first - place.first) > kLooseTolerance ||
            std::fabs(it->second.second - place.second) > kLooseTolerance)
          return false;
      }
      return true;
    });
  };
  auto looseReport = [&] {
    std::string out;
    for (Proc& p : ps) out += p.name + ": " + p.now['T'] + "\n";
    return out;
  };
  for (const std::string& n : cave) at(n).Do("give candybar");
  const int handed = clock(at("Ann")) + 2;
  ASSERT_TRUE(WaitFor(ps, [&] { return clock(at("Ann")) >= handed; }, 20)) << report();
  for (size_t i = 0; i < cave.size(); ++i) at(cave[i]).Do("throw " + cave[(i + 1) % cave.size()]);
  const int thrown = clock(at("Ann"));
  ASSERT_TRUE(WaitFor(ps, [&] { return looseAgree(cave, cave.size()); }, 40)) << looseReport() << report();

  // Rounds of digging and chat until the room has run three minutes of Ann's game
  // time, and until the thrown things lie longer than a loose copy's lifetime.
  int round = 2;
  const int end = std::max(180, thrown + static_cast<int>(ZQMultiplayerItemActionSync::LooseLifetime) + 20);
  while (clock(at("Ann")) < end) {
    // One cell deeper each round, within a body's reach: then on its other side, then farther out.
    const std::string cell = round <= 7    ? std::to_string(round)
                             : round <= 13 ? std::to_string(round - 6) + " -3"
                                           : std::to_string(2 + (round - 14) % 6) + " 4";
    for (const std::string& n : cave) at(n).Do("dig " + cell);
    holes += cave.size();
    ASSERT_TRUE(WaitFor(ps, [&] { return dugOnAll(cave, holes); }, 30)) << "round " << round << "\n" << report();
    const std::string line = "round " + std::to_string(round) + " from ";
    for (const std::string& n : cave) at(n).Do("say " + line + n);
    ASSERT_TRUE(WaitFor(ps, [&] {
      return every(cave, [&](Proc& p) { return p.Chat(line).size() == cave.size(); });
    }, 30)) << report();
    ++round;
    // Game time passes between the rounds.
    const int next = clock(at("Ann")) + 30;
    ASSERT_TRUE(WaitFor(ps, [&] { return clock(at("Ann")) >= next; }, 60)) << report();
  }
  for (const std::string& n : cave) at(n).Do("say last round from " + n);
  ASSERT_TRUE(WaitFor(ps, [&] {
    return every(cave, [&](Proc& p) { return p.Chat("last round from").size() == cave.size(); });
  }, 30)) << report();

  // All eight agree: one grid, nobody dead, the same loose things, the same chat
  // in the same order, each line once: since the first round for those who
  // stayed, since her return for Eve, since he came for Hal.
  EXPECT_TRUE(WaitFor(ps, [&] { return looseAgree(cave, cave.size()); }, 30)) << looseReport();
  const std::string grid = at("Ann").now['G'];
  const std::vector<std::string> chat = at("Ann").ChatSince("first round from");
  ASSERT_FALSE(chat.empty()) << report();
  auto since = [&](const std::string& mark) {
    return std::vector<std::string>(std::find(chat.begin(), chat.end(), mark), chat.end());
  };
  const std::vector<std::string> sinceEveCame = since("[SYSTEM] Eve joined the game.");
  const std::vector<std::string> sinceHalCame = since("[SYSTEM] Hal joined the game.");
  for (const std::string& n : cave) {
    Proc& p = at(n);
    EXPECT_EQ(p.now['G'], grid) << n;
    EXPECT_EQ(p.now['X'], "") << n;
    if (n == "Eve") EXPECT_EQ(p.ChatSince("[SYSTEM] Eve joined the game.", true), sinceEveCame) << p.log;
    else if (n == "Hal") EXPECT_EQ(p.ChatSince("[SYSTEM] Hal joined the game."), sinceHalCame) << p.log;
    else EXPECT_EQ(p.ChatSince("first round from"), chat) << n << "\n" << p.log;
    EXPECT_EQ(("\n" + p.log).find("\nF "), std::string::npos) << n << "\n" << p.log;  // no failure line
  }
  EXPECT_EQ(std::count(chat.begin(), chat.end(), "[SYSTEM] Eve left the game."), 1) << report();
  EXPECT_EQ(std::count_if(chat.begin(), chat.end(), [](const std::string& l) {
              return l.find("first round from") != std::string::npos;
            }), 7);
  EXPECT_EQ(std::count(chat.begin(), chat.end(), "Ann: last round from Ann"), 1);
  EXPECT_GE(round, 5) << "rounds of digging and chat over the three minutes";
  // The other room: only its own two, its own hole, its own line, nothing loose.
  for (const std::string& n : mine) {
    Proc& p = at(n);
    EXPECT_EQ(p.now['P'], OthersOf(mine, n));
    EXPECT_EQ(p.now['G'], at("Ivy").now['G']) << n;
    EXPECT_EQ(std::count(p.now['G'].begin(), p.now['G'].end(), ':'), 1) << n << ": " << p.now['G'];
    EXPECT_FALSE(p.Chat("Jon: mine only").empty()) << p.log;
    EXPECT_TRUE(p.Chat("round from").empty()) << p.log;
    EXPECT_TRUE(p.Chat("revived").empty()) << p.log;
    EXPECT_TRUE(LooseOf(p.now['T']).empty()) << n << ": " << p.now['T'];
  }
  for (const std::string& n : cave) EXPECT_TRUE(at(n).Chat("mine only").empty()) << n;
  EXPECT_NE(at("Ann").now['G'], untouched);
  std::printf("[ eight ] %d s of the room's game time (Ann's clock) in %.1f s of wall time, %d rounds\n",
              clock(at("Ann")), std::chrono::duration<double>(Clock::now() - wallStart).count(), round - 1);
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
