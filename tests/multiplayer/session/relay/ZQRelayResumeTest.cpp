// A game's connection to the relay dropped in the middle of a chat and made
// again: the session goes on under the same player id and authority, and every
// chat line sent either way before, during and after the drop arrives once, in
// order. The connection runs through a loopback hop that stops carrying
// datagrams one way or both, as a starved game or a lost link does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/net/UdpSocket.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "relay/RelayServer.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;

// Carries datagrams between the game (front) and the relay (back) while each
// way is open.
struct CutLine {
  eng::UdpSocket front, back;
  eng::NetEndpoint game, relay;
  bool toRelay = true, toGame = true;
  explicit CutLine(uint16_t relayPort) : relay{"127.0.0.1", relayPort} {
    for (eng::UdpSocket* s : {&front, &back}) {
      s->Open();
      s->Bind("127.0.0.1", 0, false);
      s->SetNonBlocking(true);
    }
  }
  uint16_t Port() const { return front.LocalEndpoint().port; }
  void Pump() {
    std::vector<uint8_t> d;
    eng::NetEndpoint from;
    while (front.ReceiveFrom(d, from)) {
      game = from;
      if (toRelay) back.SendTo(relay, d);
    }
    while (back.ReceiveFrom(d, from))
      if (toGame && game.port) front.SendTo(game, d);
  }
};

struct Cut {
  const char* name;
  bool toRelay, toGame;  // what still gets through while the line is cut
};

class RelayResume : public test::EngineTest, public ::testing::WithParamInterface<Cut> {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    RelayConfig cfg;
    cfg.port = FreePort();
    cfg.log = [this](const std::string& line) { relayLog.push_back(line); };
    server = std::make_unique<RelayServer>(cfg);
    ASSERT_TRUE(server->Start());
    line = std::make_unique<CutLine>(server->Port());
    S::SetRelayHosts("127.0.0.1", "127.0.0.1");
    S::SetRelayPorts({line->Port()});
    X::Install();
  }
  void TearDown() override {
    server.reset();
    test::EngineTest::TearDown();
  }
  bool Pump(const std::function<bool()>& done, int ms = 8000) {
    return RunFramesInRealTime(engine(), [&] {
      line->Pump();
      server->Poll(eng::Time::realtimeSinceStartup());
      bob.net.PollEvents();
      line->Pump();
      server->Poll(eng::Time::realtimeSinceStartup());
      return done();
    }, ms);
  }
  static size_t CountOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<size_t>(std::count(v.begin(), v.end(), s));
  }
  std::unique_ptr<RelayServer> server;
  std::unique_ptr<CutLine> line;
  RawPeer bob;
  std::vector<std::string> relayLog;
};

TEST_P(RelayResume, NothingSentAcrossADroppedConnectionIsLostOrDoubled) {
  // Ann's game opens the room (and simulates it); Bob joins it directly.
  ZQMultiplayerRuntime* ann = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
  ASSERT_TRUE(ann->StartDedicatedInternetRoomClient("Cave", "Ann")) << S::LastError;
  ASSERT_TRUE(Pump([&] { return ann->IsSimulationAuthority(); })) << S::Status;
  ASSERT_TRUE(ann->RelayResumable());
  const int32_t annId = S::LocalPlayerId;
  bob.server = bob.net.Connect("127.0.0.1", server->Port(), S::ConnectionKey());
  ASSERT_TRUE(Pump([&] { return bob.connected; }));
  bob.Send(ZQSessionFrames::BuildHello(Hello("Bob", 1, 9000, "Cave")));
  ASSERT_TRUE(Pump([&] { return ann->GetPlayerNamePublic(annId + 1) == "Bob"; }));

  // Lines from each side: Ann's go round through the relay to her authority and
  // out to Bob; Bob's reach Ann's authority and come back to him.
  int sent = 0;
  auto say = [&] {
    ++sent;
    X::SubmitChat("a" + std::to_string(sent));
    bob.SendText("CHAT|b" + std::to_string(sent));
  };
  auto arrived = [&](int n) {
    const std::string a = "a" + std::to_string(n), b = "b" + std::to_string(n);
    const auto texts = bob.Texts();
    const std::vector<std::string> lines(X::ChatLines().begin(), X::ChatLines().end());
    return CountOf(texts, "CHAT|" + std::to_string(annId) + "|Ann|" + a) > 0 &&
           CountOf(texts, "CHAT|" + std::to_string(annId + 1) + "|Bob|" + b) > 0 &&
           CountOf(lines, "Ann: " + a) > 0 && CountOf(lines, "Bob: " + b) > 0;
  };
  say();
  say();
  ASSERT_TRUE(Pump([&] { return arrived(2); }));

  // The line goes quiet in the middle of a run of lines, more follow while
  // Ann's game finds its connection lost, and one more once it is remade.
  const Cut cut = GetParam();
  line->toRelay = cut.toRelay;
  line->toGame = cut.toGame;
  for (int i = 0; i < 4; ++i) {
    say();
    Pump([] { return true; }, 1);
  }
  ASSERT_TRUE(Pump([&] { return ann->IsRelayReconnecting(); }, 15000));
  say();
  line->toRelay = line->toGame = true;
  ASSERT_TRUE(Pump([&] { return !ann->IsRelayReconnecting() && ann->clientWelcomed; }, 15000)) << S::Status;
  say();
  ASSERT_TRUE(Pump([&] { return arrived(sent); }, 10000));
  for (int i = 0; i < 30; ++i) Pump([] { return true; }, 1);

  // Each line once, in the order sent, on both sides.
  const auto texts = bob.Texts();
  const std::vector<std::string> lines(X::ChatLines().begin(), X::ChatLines().end());
  std::vector<std::string> bobSaw, annSaw;
  for (const std::string& t : texts)
    if (eng::StartsWith(t, "CHAT|")) bobSaw.push_back(t);
  for (const std::string& l : lines)
    if (eng::StartsWith(l, "Ann: ") || eng::StartsWith(l, "Bob: ")) annSaw.push_back(l);
  std::vector<std::string> bobWants, annWants;
  for (int n = 1; n <= sent; ++n) {
    const std::string a = "a" + std::to_string(n), b = "b" + std::to_string(n);
    for (const std::string& t : {"CHAT|" + std::to_string(annId) + "|Ann|" + a, "CHAT|" + std::to_string(annId + 1) + "|Bob|" + b})
      EXPECT_EQ(CountOf(bobSaw, t), 1u) << t;
    for (const std::string& l : {"Ann: " + a, "Bob: " + b}) EXPECT_EQ(CountOf(annSaw, l), 1u) << l;
    bobWants.push_back("CHAT|" + std::to_string(annId) + "|Ann|" + a);
    annWants.push_back("Ann: " + a);
  }
  auto inOrder = [](const std::vector<std::string>& seen, const std::vector<std::string>& wanted) {
    std::vector<std::string> kept;
    for (const std::string& s : seen)
      if (std::find(wanted.begin(), wanted.end(), s) != wanted.end()) kept.push_back(s);
    return kept == wanted;
  };
  EXPECT_TRUE(inOrder(bobSaw, bobWants));
  EXPECT_TRUE(inOrder(annSaw, annWants));

  // The same player, still simulating the room; Bob never saw her leave.
  EXPECT_EQ(S::LocalPlayerId, annId);
  EXPECT_TRUE(ann->IsSimulationAuthority());
  EXPECT_EQ(server->AuthorityOf("room:Cave"), annId);
  EXPECT_EQ(server->Rooms().at("room:Cave"), (std::vector<int32_t>{annId, annId + 1}));
  EXPECT_EQ(server->stats().resumed, 1u);
  EXPECT_FALSE(bob.GotText("DSLEFT|" + std::to_string(annId) + "|Ann"));
  EXPECT_FALSE(bob.GotText("DAUTH|" + std::to_string(annId + 1)));
  for (const std::string& l : relayLog) EXPECT_EQ(l.find(" left "), std::string::npos) << l;
}

INSTANTIATE_TEST_SUITE_P(Cuts, RelayResume,
                         ::testing::Values(Cut{"BothWays", false, false}, Cut{"OnlyTowardTheGame", true, false},
                                           Cut{"OnlyTowardTheRelay", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A player that says it quits leaves at once; one whose connection closed
// without that keeps its place only for the grace time, and a Hello with the
// token of a place that is gone joins as a new player.
TEST_F(RelayResume, AQuitOrAnExpiredPlaceEndsThePlayersPlace) {
  RelayConfig cfg;
  cfg.port = FreePort();
  cfg.resumeGraceSeconds = 0.5f;
  cfg.log = [this](const std::string& line) { relayLog.push_back(line); };
  RelayServer quick(cfg);
  ASSERT_TRUE(quick.Start());
  std::vector<std::unique_ptr<RawPeer>> peers;
  auto until = [&](const std::function<bool()>& done) {
    return RunFrames(engine(), [&] {
      quick.Poll(eng::Time::realtimeSinceStartup());
      for (auto& p : peers) p->net.PollEvents();
      return done();
    }, 8000);
  };
  // Joins a resumable player; its Welcome.
  auto join = [&](const char* name, const std::string& token = {}) {
    peers.push_back(std::make_unique<RawPeer>());
    RawPeer& p = *peers.back();
    p.server = p.net.Connect("127.0.0.1", quick.Port(), S::ConnectionKey());
    EXPECT_TRUE(until([&] { return p.connected; }));
    ZQHelloFrame h = Hello(name, 1, 9000, "Cave");
    h.resumable = true;
    h.resumeToken = token;
    p.Send(ZQSessionFrames::BuildHello(h));
    ZQWelcomeFrame w;
    EXPECT_TRUE(until([&] { return !p.frames.empty() && ZQSessionFrames::ReadWelcome(p.frames[0], w); }));
    return w;
  };
  auto lefts = [&] {
    int n = 0;
    for (auto& f : peers[0]->frames) n += f[0] == static_cast<uint8_t>(ZQMessageType::PlayerLeft);
    return n;
  };
  join("Keep");
  ZQWelcomeFrame ann = join("Ann");
  EXPECT_TRUE(ann.resumable);
  EXPECT_FALSE(ann.resumed);
  EXPECT_EQ(ann.resumeToken.size(), 32u);

  // Ann says she quits and closes: she is gone at once.
  peers[1]->SendText("APPQUIT|t");
  peers[1]->net.Disconnect(peers[1]->server);  // after what was queued
  ASSERT_TRUE(until([&] { return lefts() == 1; }));
  EXPECT_EQ(quick.Rooms().at("room:Cave").size(), 1u);

  // Cid's game closes without a word: his place waits, then ends.
  ZQWelcomeFrame cid = join("Cid");
  peers[2]->net.Stop();
  ASSERT_TRUE(until([&] { return quick.Rooms().at("room:Cave").size() == 2 && lefts() == 1; }));
  ASSERT_TRUE(until([&] { return lefts() == 2; }));
  EXPECT_EQ(quick.Rooms().at("room:Cave").size(), 1u);

  // Neither token names a place any more.
  for (const ZQWelcomeFrame* old : {&ann, &cid}) {
    ZQWelcomeFrame w = join("Again", old->resumeToken);
    EXPECT_FALSE(w.resumed);
    EXPECT_NE(w.playerId, old->playerId);
    EXPECT_NE(w.resumeToken, old->resumeToken);
  }
  EXPECT_EQ(quick.stats().resumed, 0u);
}

}  // namespace
