// The relay server with a game runtime and raw clients on loopback: the
// authority is named, requests reach it wrapped, its broadcasts reach the
// others, server-only tags are never forwarded, and the authority moves on
// when it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/input/InputSdlEvents.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/relay/ZQMultiplayerBackgroundSession.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "relay/RelayServer.h"
#include "support/ConnectFlood.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;

class Relay : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    RelayConfig cfg;
    cfg.port = FreePort();
    cfg.maxRoomPlayers = 3;
    server = std::make_unique<RelayServer>(cfg);
    ASSERT_TRUE(server->Start());
    S::SetRelayHosts("127.0.0.1", "127.0.0.1");
    S::SetRelayPorts({server->Port()});
    X::Install();
  }
  void TearDown() override {
    server.reset();
    test::EngineTest::TearDown();
  }
  // Steps the game, the relay and the raw peers until `done`.
  bool Pump(const std::function<bool()>& done, std::vector<RawPeer*> peers = {}, int ms = 8000) {
    return RunFrames(engine(), [&] {
      server->Poll(eng::Time::realtimeSinceStartup());
      for (RawPeer* p : peers) p->net.PollEvents();
      server->Poll(eng::Time::realtimeSinceStartup());
      return done();
    }, ms);
  }
  bool Join(RawPeer& p, const std::string& name, const std::string& room = "Cave") {
    p.server = p.net.Connect("127.0.0.1", server->Port(), S::ConnectionKey());
    if (!Pump([&] { return p.connected; }, {&p})) return false;
    p.Send(ZQSessionFrames::BuildHello(Hello(name, 1, 9000, room)));
    return Pump([&] { return p.Got(ZQMessageType::Welcome); }, {&p});
  }
  std::unique_ptr<RelayServer> server;
};

TEST_F(Relay, TheFirstPlayerIsTheAuthorityAndServesTheOthersRequests) {
  // The runtime as the game makes it: persistent, so the room's scene load keeps it.
  ZQMultiplayerRuntime* rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
  ASSERT_TRUE(rt->StartDedicatedInternetRoomClient("Cave", "Ann")) << S::LastError;
  ASSERT_TRUE(Pump([&] { return rt->IsSimulationAuthority(); })) << S::Status;
  EXPECT_EQ(S::LocalPlayerId, 2);
  EXPECT_EQ(rt->DedicatedAuthorityId(), 2);
  EXPECT_EQ(S::Status, "Plaza simulation authority assigned.");

  RawPeer bob, cid;
  ASSERT_TRUE(Join(bob, "Bob"));
  ASSERT_TRUE(Join(cid, "Cid"));
  EXPECT_EQ(server->Rooms().at("room:Cave"), (std::vector<int32_t>{2, 3, 4}));
  // The joiners learn who simulates; the authority learns their names.
  ASSERT_TRUE(Pump([&] { return bob.GotText("DAUTH|2") && rt->GetPlayerNamePublic(4) == "Cid"; }, {&bob, &cid}));
  EXPECT_EQ(rt->GetPlayerNamePublic(3), "Bob");

  // Bob's chat goes to Ann wrapped, Ann applies it and broadcasts it through the relay.
  bob.SendText("CHAT|" + X::E("hello there"));
  ASSERT_TRUE(Pump([&] { return cid.GotText("CHAT|3|Bob|hello%20there"); }, {&bob, &cid}));
  EXPECT_TRUE(bob.GotText("CHAT|3|Bob|hello%20there"));
  ASSERT_FALSE(X::ChatLines().empty());
  EXPECT_EQ(X::ChatLines().back(), "Bob: hello there");

  // A command only the authority's rights allow is answered to the sender alone.
  bob.SendText("CMD|" + X::E("/kill #4"));
  ASSERT_TRUE(Pump([&] { return bob.GotText("SYS|" + X::E("This command requires admin permission.")); },
                   {&bob, &cid}));
  EXPECT_FALSE(cid.GotText("SYS|" + X::E("This command requires admin permission.")));

  // Server-only tags are dropped from an authority's broadcast; a client cannot broadcast.
  uint64_t dropped = server->stats().droppedServerTags;
  rt->BroadcastExtensionFromHost("DAUTH|3");
  cid.SendText("DHOSTBCAST|SYS|forged");
  ASSERT_TRUE(Pump([&] { return server->stats().droppedServerTags == dropped + 1; }, {&bob, &cid}));
  for (int i = 0; i < 20; ++i) Pump([] { return true; }, {&bob, &cid});
  EXPECT_FALSE(bob.GotText("DAUTH|3"));
  EXPECT_FALSE(bob.GotText("SYS|forged"));

  // Ann leaves: Bob simulates from now on and hears of everyone present and of Ann's leave.
  bob.frames.clear();
  rt->Shutdown();
  ASSERT_TRUE(Pump([&] { return bob.GotText("DAUTH|3") && bob.GotText("DSROSTER|4|Cid"); }, {&bob, &cid}));
  ASSERT_TRUE(Pump([&] { return bob.GotText("DSLEFT|2|Ann"); }, {&bob, &cid}));
  EXPECT_EQ(server->AuthorityOf("room:Cave"), 3);
  EXPECT_TRUE(cid.GotText("DAUTH|3"));
}

TEST_F(Relay, MalformedTrafficIsRefusedAndTheRoomGoesOn) {
  RawPeer a, b;
  ASSERT_TRUE(Join(a, "A"));
  ASSERT_TRUE(Join(b, "B"));
  uint64_t refused = server->stats().refusedFrames;
  a.Send({0xFF, 0x00});
  a.Send({});
  a.Send(ZQSessionFrames::BuildWelcome(9, 1, 1, "X"));   // a frame only servers send
  a.Send(ZQSessionFrames::BuildHello(Hello("Again")));     // a second Hello
  std::vector<uint8_t> cut = ZQSessionFrames::BuildExtension("CHAT|x");
  cut.resize(3);
  a.Send(cut);
  std::vector<uint8_t> huge(64 * 1024, 0xFF);               // the largest frame, its length unreadable
  huge[0] = static_cast<uint8_t>(ZQMessageType::Extension);
  a.Send(huge);
  std::vector<uint8_t> longText = {static_cast<uint8_t>(ZQMessageType::Extension), 0xE0, 0xD4, 0x03};  // 60,000 bytes
  longText.resize(longText.size() + 60000, 'x');
  b.Send(longText);                                         // an over-long text is cut, not relayed whole
  b.SendText("DHOSTTO|2|SYS|forged");                       // not the authority
  a.SendText("DHOSTTO||SYS|x");                             // no id
  ASSERT_TRUE(Pump([&] { return server->stats().refusedFrames >= refused + 6; }, {&a, &b}));
  // The room is intact and still relays.
  EXPECT_EQ(server->Rooms().at("room:Cave").size(), 2u);
  b.SendText("WBR|1|2|3");
  ASSERT_TRUE(Pump([&] { return a.GotText("DSREQ|3|WBR|1|2|3"); }, {&a, &b}));
  EXPECT_FALSE(a.GotText("SYS|forged"));
  for (const std::string& t : a.Texts()) EXPECT_LE(t.size(), 4200u) << "no text beyond the payload limit is relayed";
}

// What the authority relays is what a player could have typed: chat cut to the
// input's limit, no control characters in names, chat or speech; and a text
// that would not fit a frame with its wrapper is refused whole, never cut.
TEST_F(Relay, TheAuthorityRelaysCleanLinesAndNoTextArrivesCut) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
  ASSERT_TRUE(rt->StartDedicatedInternetRoomClient("Cave", "Ann")) << S::LastError;
  ASSERT_TRUE(Pump([&] { return rt->IsSimulationAuthority(); })) << S::Status;
  RawPeer mal, cid;
  ASSERT_TRUE(Join(mal, "Mal\x01\x1b[31m\x07ory"));
  ASSERT_TRUE(Join(cid, "Cid"));
  ASSERT_TRUE(Pump([&] { return rt->GetPlayerNamePublic(4) == "Cid"; }, {&mal, &cid}));
  EXPECT_EQ(rt->GetPlayerNamePublic(3), "Mal[31mory");

  auto chatOf = [&](const RawPeer& p, const std::string& prefix) {
    for (const std::string& t : p.Texts())
      if (eng::StartsWith(t, prefix)) return t;
    return std::string();
  };
  mal.SendText("CHAT|" + X::E(std::string(4000, 'x') + "\a\x1b[2J"));
  mal.SendText("SPEECH|" + X::E("\x1b[2Jhi\x07 there\xC2\x85"));
  ASSERT_TRUE(Pump([&] { return !chatOf(cid, "CHAT|3|").empty() && !chatOf(cid, "SPEECH|3|").empty(); },
                   {&mal, &cid}));
  auto f = X::Split(chatOf(cid, "CHAT|3|"));
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(X::D(f[2]), "Mal[31mory");
  EXPECT_EQ(X::D(f[3]), std::string(240, 'x'));
  EXPECT_EQ(X::D(X::Split(chatOf(cid, "SPEECH|3|"))[2]), "[2Jhi there");
  EXPECT_EQ(X::ChatLines().back(), "Mal[31mory: " + std::string(240, 'x'));

  // 4,090 units from a player make 4,098 with "DSREQ|3|": refused by the relay;
  // 4,088 make exactly 4,096 and go on.
  const uint64_t refused = server->stats().refusedFrames;
  mal.SendText("CHAT|" + std::string(4085, 'a'));
  ASSERT_TRUE(Pump([&] { return server->stats().refusedFrames == refused + 1; }, {&mal, &cid}));
  mal.SendText("CHAT|" + std::string(4083, 'b'));
  ASSERT_TRUE(Pump([&] { return !chatOf(cid, "CHAT|3|Mal%5B31mory|bbb").empty(); }, {&mal, &cid}));
  EXPECT_TRUE(chatOf(cid, "CHAT|3|Mal%5B31mory|aaa").empty());
  // The authority's own text that would not fit with its wrapper is not sent cut.
  rt->BroadcastExtensionFromHost("SYS|" + std::string(4086, 'z'));
  rt->BroadcastExtensionFromHost("SYS|fits");
  ASSERT_TRUE(Pump([&] { return cid.GotText("SYS|fits"); }, {&mal, &cid}));
  EXPECT_TRUE(chatOf(cid, "SYS|zzz").empty());
}

// In a relay room the authority the relay names holds the host's rights: its
// commands are carried out, another player's are refused, and the rights move
// with the relay's next choice.
TEST_F(Relay, TheRoomsAuthorityHoldsTheHostsRightsUntilTheRelayNamesAnother) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
  ASSERT_TRUE(rt->StartDedicatedInternetRoomClient("Cave", "Ann")) << S::LastError;
  ASSERT_TRUE(Pump([&] { return rt->IsSimulationAuthority(); })) << S::Status;
  RawPeer bob;
  ASSERT_TRUE(Join(bob, "Bob"));
  ASSERT_TRUE(Pump([&] { return rt->GetPlayerNamePublic(3) == "Bob"; }, {&bob}));
  const std::string refusal = X::E("This command requires admin permission.");

  X::SubmitCommand("/god");
  ASSERT_TRUE(Pump([&] { return X::godPlayers.count(2) == 1; }, {&bob})) << X::ChatLines().back();
  bob.SendText("PDEAD|1");
  ASSERT_TRUE(Pump([&] { return X::IsPlayerDead(3); }, {&bob}));
  X::SubmitCommand("/revive Bob");
  ASSERT_TRUE(Pump([&] { return bob.GotText("PDEAD|3|0"); }, {&bob}));
  EXPECT_FALSE(X::IsPlayerDead(3));
  bool revived = false;
  for (const std::string& t : bob.Texts()) revived |= eng::StartsWith(t, "ACTION|3|REVIVE");
  EXPECT_TRUE(revived);
  for (const std::string& line : X::ChatLines()) EXPECT_EQ(line.find("requires admin"), std::string::npos) << line;
  EXPECT_TRUE(X::LocalIsAdmin());

  // Bob has no such rights while Ann simulates.
  bob.SendText("CMD|" + X::E("/god"));
  ASSERT_TRUE(Pump([&] { return bob.GotText("SYS|" + refusal); }, {&bob}));
  EXPECT_EQ(X::godPlayers.count(3), 0u);

  // The relay names Bob: Ann's rights go with the simulation.
  X::HandleDedicatedServerTag("DAUTH|3");
  EXPECT_FALSE(rt->IsSimulationAuthority());
  EXPECT_FALSE(X::IsAdmin(2));
  EXPECT_TRUE(X::IsAdmin(3));
  EXPECT_FALSE(X::LocalIsAdmin());
}

// The window's minimise and focus events are the desktop's background: the game
// pauses once for them together, tells the relay, and the relay tells the others.
TEST_F(Relay, AWindowSentToTheBackgroundSuspendsThePlayerAndTheOthersHearOfIt) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
  ZQMultiplayerBackgroundSession::EnsureCreated();
  ASSERT_TRUE(rt->StartDedicatedInternetRoomClient("Cave", "Ann")) << S::LastError;
  ASSERT_TRUE(Pump([&] { return rt->IsSimulationAuthority(); })) << S::Status;
  RawPeer bob;
  ASSERT_TRUE(Join(bob, "Bob"));
  ASSERT_TRUE(Pump([&] { return rt->GetPlayerNamePublic(3) == "Bob"; }, {&bob}));
  auto count = [&](const std::string& text) {
    int n = 0;
    for (const std::string& t : bob.Texts()) n += t == text;
    return n;
  };
  using A = eng::AppLifecycleEvent;
  eng::ApplyAppLifecycleEvent(A::Minimized);
  EXPECT_TRUE(ZQMultiplayerBackgroundSession::LocalSuspended());
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
  eng::ApplyAppLifecycleEvent(A::FocusLost);
  ASSERT_TRUE(Pump([&] { return count("APPSUSPEND|2") == 1; }, {&bob}));
  // Restored but still without focus: still in the background.
  eng::ApplyAppLifecycleEvent(A::Restored);
  for (int i = 0; i < 20; ++i) Pump([] { return true; }, {&bob});
  EXPECT_TRUE(ZQMultiplayerBackgroundSession::LocalSuspended());
  EXPECT_EQ(count("APPRESUME|2"), 0);
  eng::ApplyAppLifecycleEvent(A::FocusGained);
  EXPECT_FALSE(ZQMultiplayerBackgroundSession::LocalSuspended());
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  ASSERT_TRUE(Pump([&] { return count("APPRESUME|2") == 1; }, {&bob}));
  EXPECT_EQ(count("APPSUSPEND|2"), 1);
}

TEST_F(Relay, RoomsAreSeparateAndFullRoomsRefuse) {
  RawPeer a, b, c, d, other;
  ASSERT_TRUE(Join(a, "A"));
  ASSERT_TRUE(Join(b, "B"));
  ASSERT_TRUE(Join(c, "C"));
  ASSERT_TRUE(Join(other, "O", "Elsewhere"));
  EXPECT_EQ(server->AuthorityOf("room:Elsewhere"), 5);
  d.server = d.net.Connect("127.0.0.1", server->Port(), S::ConnectionKey());
  ASSERT_TRUE(Pump([&] { return d.connected; }, {&d}));
  d.Send(ZQSessionFrames::BuildHello(Hello("D", 1, 9000, "Cave")));
  ASSERT_TRUE(Pump([&] { return d.disconnected; }, {&d}));
  EXPECT_FALSE(d.Got(ZQMessageType::Welcome));
  EXPECT_TRUE(d.Got(ZQMessageType::Error));
  // A wrong key never gets in; a silent peer is dropped after its Hello time.
  RawPeer wrong;
  wrong.server = wrong.net.Connect("127.0.0.1", server->Port(), "nope");
  ASSERT_TRUE(Pump([&] { return wrong.disconnected; }, {&wrong}));
  EXPECT_FALSE(wrong.connected);
}

// Forged connect requests with the game's key tag from 140 addresses, one
// each every half second, that never finish: a player still joins a room
// while they go on (before, the relay's spare slots stayed full).
TEST_F(Relay, AForgedConnectFloodFromManyAddressesDoesNotKeepAPlayerOut) {
  std::vector<std::unique_ptr<test::ConnectFlood>> floods;
  for (int i = 2; i < 142; ++i) {
    floods.push_back(std::make_unique<test::ConnectFlood>("127.0.0." + std::to_string(i)));
    ASSERT_TRUE(floods.back()->ok());
  }
  auto nextRound = std::chrono::steady_clock::now();
  auto flood = [&] {
    if (std::chrono::steady_clock::now() < nextRound) return;
    for (auto& f : floods) f->Send(server->Port(), 1, eng::NetManager::KeyTag(S::ConnectionKey()));
    nextRound += std::chrono::milliseconds(500);
  };
  flood();
  Pump([&] { flood(); return false; }, {}, 200);
  RawPeer p;
  const auto start = std::chrono::steady_clock::now();
  p.server = p.net.Connect("127.0.0.1", server->Port(), S::ConnectionKey());
  ASSERT_TRUE(Pump([&] { flood(); return p.connected; }, {&p}, 6000));
  p.Send(ZQSessionFrames::BuildHello(Hello("P", 1, 9000, "Cave")));
  ASSERT_TRUE(Pump([&] { flood(); return p.Got(ZQMessageType::Welcome); }, {&p}, 6000));
  std::printf("relay join under the flood: %.0f ms\n",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  EXPECT_EQ(server->Rooms().at("room:Cave").size(), 1u);
}

// A game that runs no frame after it asked for a room (a loaded machine) still
// says Hello at once: the transport sends it on admission, and the frame that
// hears of the admission sends no second one.
TEST_F(Relay, AJoinersHelloLeavesOnAdmissionWithoutWaitingForItsFrame) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
  ASSERT_TRUE(rt->StartDedicatedInternetRoomClient("Cave", "Ann")) << S::LastError;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!server->Rooms().count("room:Cave") && std::chrono::steady_clock::now() < until) {
    server->Poll(eng::Time::realtimeSinceStartup());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(server->Rooms().count("room:Cave"), 1u) << "no Hello reached the relay before the game's next frame";
  EXPECT_FALSE(rt->clientWelcomed);
  const uint64_t refused = server->stats().refusedFrames;
  ASSERT_TRUE(Pump([&] { return rt->IsSimulationAuthority(); })) << S::Status;
  for (int i = 0; i < 30; ++i) Pump([] { return true; }, {}, 1);
  EXPECT_EQ(server->stats().refusedFrames, refused);  // a second Hello would be refused
  EXPECT_EQ(server->Rooms().at("room:Cave"), std::vector<int32_t>{2});
}

// A joiner whose game stalls between its connection and its Hello keeps its
// join for as long as a direct host would wait (10 s of the relay's clock); one
// silent beyond that is dropped.
TEST_F(Relay, AJoinerThatStallsBeforeItsHelloIsStillSeated) {
  RawPeer late;
  const float t0 = eng::Time::realtimeSinceStartup();
  late.server = late.net.Connect("127.0.0.1", server->Port(), S::ConnectionKey());
  ASSERT_TRUE(RunFrames(engine(), [&] { server->Poll(t0); late.net.PollEvents(); return late.connected; }));
  for (int i = 0; i < 20; ++i) {
    server->Poll(t0 + 7);
    late.net.PollEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(late.disconnected);
  late.Send(ZQSessionFrames::BuildHello(Hello("Late", 1, 9000, "Cave")));
  ASSERT_TRUE(RunFrames(engine(), [&] {
    server->Poll(t0 + 7.5f);
    late.net.PollEvents();
    return late.Got(ZQMessageType::Welcome) || late.disconnected;
  }));
  EXPECT_TRUE(late.Got(ZQMessageType::Welcome));
  EXPECT_EQ(server->Rooms().at("room:Cave").size(), 1u);

  RawPeer silent;
  silent.server = silent.net.Connect("127.0.0.1", server->Port(), S::ConnectionKey());
  ASSERT_TRUE(RunFrames(engine(), [&] { server->Poll(t0 + 8); silent.net.PollEvents(); return silent.connected; }));
  ASSERT_TRUE(RunFrames(engine(), [&] {
    server->Poll(t0 + 18.5f);
    silent.net.PollEvents();
    late.net.PollEvents();
    return silent.disconnected;
  }));
  EXPECT_FALSE(late.disconnected);
}

TEST_F(Relay, ReconnectCandidatesCycleOverHostsPortsAndKeys) {
  S::SetRelayHosts("relay.example.invalid", "127.0.0.1");
  S::SetRelayPorts({19132, 7790});
  auto c1 = ZQMultiplayerRuntime::ReconnectCandidate(1);
  auto c6 = ZQMultiplayerRuntime::ReconnectCandidate(6);
  auto c11 = ZQMultiplayerRuntime::ReconnectCandidate(11);
  auto c21 = ZQMultiplayerRuntime::ReconnectCandidate(21);
  EXPECT_EQ(c1.host, "relay.example.invalid");
  EXPECT_EQ(c1.port, 19132);
  EXPECT_EQ(c1.key, S::RelayConnectionKeys()[0]);
  EXPECT_EQ(c6.port, 7790);
  EXPECT_EQ(c6.key, S::RelayConnectionKeys()[0]);
  EXPECT_EQ(c11.host, "127.0.0.1");
  EXPECT_EQ(c21.host, c1.host);
  EXPECT_EQ(c21.port, c1.port);
  EXPECT_FLOAT_EQ(ZQMultiplayerRuntime::ReconnectWaitSeconds(1), 1.1f);
  EXPECT_FLOAT_EQ(ZQMultiplayerRuntime::ReconnectWaitSeconds(13), 5.0f);
}

TEST_F(Relay, AWalkOverRejectedKeysTriesEveryCandidateOnce) {
  // A relay that accepts none of the game's keys: ten attempts, then the
  // attempt ends refused (no retry changes a key), without a reconnect behind it.
  RelayConfig cfg;
  cfg.port = FreePort();
  cfg.keys = {"only-this"};
  RelayServer strict(cfg);
  ASSERT_TRUE(strict.Start());
  cfg.port = FreePort();
  RelayServer strict2(cfg);
  ASSERT_TRUE(strict2.Start());
  S::SetRelayPorts({strict.Port(), strict2.Port()});
  ZQMultiplayerRuntime* rt = MakeRuntime();
  ASSERT_TRUE(rt->StartDedicatedInternetRoomClient("Cave", "Ann"));
  EXPECT_TRUE(rt->relayFallbackActive);
  ASSERT_TRUE(RunFrames(engine(), [&] {
    strict.Poll(eng::Time::realtimeSinceStartup());
    strict2.Poll(eng::Time::realtimeSinceStartup());
    return rt->serverRefusedKey;
  }, 30000)) << rt->relayFallbackAttempts;
  EXPECT_EQ(rt->relayFallbackAttempts, 10);
  EXPECT_FALSE(rt->IsRelayReconnecting());
  EXPECT_FALSE(rt->relayFallbackActive);
  EXPECT_EQ(S::LastError, ZQMultiplayerRuntime::KeyRefusedText());
  rt->Shutdown();
  EXPECT_FALSE(rt->IsRelayReconnecting());
}

}  // namespace
