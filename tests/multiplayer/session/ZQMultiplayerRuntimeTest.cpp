/*
 * Runs one live ZQMultiplayerRuntime through hosting, joining, scene loads, spectating and module
 * setup, and checks what it leaves in the static ZQMultiplayerState. Network cases use the real
 * transport on loopback, with a bare eng::NetManager as the other end that sends and reads frames
 * by hand. Two pumps therefore drive an exchange: step() runs the engine with the runtime in it,
 * and PollEvents() lets the other end hear its messages. Waits go through Frames, because delivery
 * takes real time and not a fixed number of frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetManager.h"
#include "engine/render/SpriteRenderer.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/sync/ZQMultiplayerItemActionSync.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "multiplayer/session/ZQMultiplayerReflection.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/local/ZQLanDiscovery.h"
#include "multiplayer/sync/ZQRemotePlayerVisual.h"
#include "support/EngineFixture.h"
#include "SessionRig.h"

namespace {

using S = ZQMultiplayerState;

// A port the system just handed out on loopback, free again.
uint16_t FreePort() {
  struct Null : eng::NetListener {
    bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view) override { return false; }
  } l;
  eng::NetManager m(l);
  // Port 0 makes the system choose. The number has to be read back while the manager is still in
  // scope.
  m.Start(0, "127.0.0.1");
  return m.LocalPort();
}

// Gives each test a fresh runtime on an object that outlives scene loads. The pointer rt is
// borrowed: the component belongs to its game object.
class Runtime : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    // Set before a test body can start a session, so that the runtime's sockets stay on loopback.
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    eng::GameObject* go = eng::GameObject::Create(ZQMultiplayerRuntime::ObjectName);
    // Without this the scene loaded by LoadScene would take the runtime object with it, and the
    // tests that read rt after a load would hold a dead pointer.
    engine().DontDestroyOnLoad(go);
    rt = go->AddComponent<ZQMultiplayerRuntime>();
  }
  // Steps the engine until done() holds or limitMs of wall-clock time is over. step() does not
  // pump a hand-made peer, so a predicate that waits for one has to call PollEvents on it itself.
  bool Frames(const std::function<bool()>& done, int limitMs = 4000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < until) {
      step();
      if (done()) return true;
      // Real time must pass for datagrams to travel; stepping without a pause would only burn
      // frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look after the deadline, without another step: a polling predicate still takes in
    // what arrived during the final sleep.
    return done();
  }
  // Sets the horizontal position and leaves the rest at its defaults, so tests can tell poses
  // apart by x alone.
  ZQPlayerPose Pose(float x) {
    ZQPlayerPose p;
    p.RootPosition = {x, 0};
    return p;
  }
  ZQMultiplayerRuntime* rt = nullptr;
};

TEST_F(Runtime, VisualPartsComeInPathOrderCappedAt32) {
  eng::GameObject* root = rig::MakeBody(0, "Body", 0);
  // Three-digit names make string order equal child order: child i gets the path "P" + (100 + i) +
  // "#" + i, for example "P132#32".
  for (int i = 0; i < 40; ++i) {
    auto* part = eng::GameObject::Create("P" + std::to_string(100 + i), root);
    auto* r = part->AddComponent<eng::SpriteRenderer>();
    if (i != 3) r->sprite = eng::Sprite::Solid(2, 2, eng::Color::white());
  }
  root->children()[5]->SetActive(false);  // inactive parts still count
  auto parts = ZQMultiplayerReflection::CollectVisualParts(root);
  // Of 40 children one has no sprite, which leaves 39 candidates, and the cap cuts these to 32.
  ASSERT_EQ(parts.size(), 32u);
  EXPECT_EQ(parts[0].Path, "P100#0");
  EXPECT_EQ(parts[3].Path, "P104#4");  // P103 shows no sprite
  // Strictly less, so this rules out a repeated path as well as a wrong order.
  for (size_t i = 1; i < parts.size(); ++i) EXPECT_LT(parts[i - 1].Path, parts[i].Path);
  EXPECT_EQ(parts[0].Hash, ZQMultiplayerReflection::StableHash("P100#0"));
}

// A pose that arrives before there is a local body is parked in pendingRemotePoses and becomes a
// puppet once the body is found. A host has id 1, so a pose under that id is dropped and not
// parked.
TEST_F(Runtime, PosesWaitForTheLocalBodyAndOwnIdIsIgnored) {
  uint16_t port = FreePort();
  ASSERT_TRUE(rt->StartHost(port, "Host")) << S::LastError;
  rt->ApplyRemotePose(5, "  Eve  ", Pose(3));
  rt->ApplyRemotePose(1, "Me", Pose(9));  // the local id
  step();
  EXPECT_EQ(rt->RemotePlayerCount(), 0);
  EXPECT_EQ(rt->pendingRemotePoses.count(5), 1u);
  EXPECT_EQ(rt->pendingRemotePoses.count(1), 0u);
  eng::Vector3 pos;
  // A parked pose already answers position queries, although no puppet exists yet.
  EXPECT_TRUE(rt->TryGetPlayerWorldPosition(5, pos));
  EXPECT_FLOAT_EQ(pos.x, 3);

  rig::MakeBody(0);
  // At 60 frames a second, 31 frames are just over half a second, so at least one search falls
  // inside them.
  step(31);  // the body search runs twice a second
  ASSERT_TRUE(rt->HasLocalBody());
  ASSERT_NE(rt->RemotePlayer(5), nullptr);
  // The name was sent as "  Eve  " and is trimmed on the way.
  EXPECT_EQ(rt->RemotePlayer(5)->PlayerName, "Eve");
  EXPECT_TRUE(rt->pendingRemotePoses.empty());
  EXPECT_EQ(S::Status, "멀티 게임 실행 중 · 호스트");
  EXPECT_FLOAT_EQ(rt->LoadingProgress(), 1);
  EXPECT_EQ(rt->LoadingStage(), "완료");
  // The list holds the local id too, in rising order.
  EXPECT_EQ(rt->GetConnectedPlayerIds(), (std::vector<int32_t>{1, 5}));
  EXPECT_EQ(rt->GetPlayerPingMs(1), 0);
  EXPECT_EQ(rt->GetPlayerPingMs(5), -1);  // no peer has it

  // Twelve silent seconds remove the puppet.
  step(60 * 12 + 10);
  // No pose for id 5 has come since the first one, and 12 * 60 + 10 = 730 frames go ten frames
  // beyond the limit.
  EXPECT_EQ(rt->RemotePlayer(5), nullptr);
}

TEST_F(Runtime, SpectateTargetsAndRaySearch) {
  uint16_t port = FreePort();
  ASSERT_TRUE(rt->StartHost(port, "Host")) << S::LastError;
  rig::MakeBody(0);
  step();
  // With no remote player the request is refused and the mode stays off, so a caller must look at
  // the result.
  EXPECT_FALSE(rt->SetManualSpectating(true, 1));  // nobody to watch
  EXPECT_FALSE(rt->ManualSpectating());
  // The ids go in unsorted to show that the search follows id order and not arrival order: after 5
  // comes 9, after 9 it wraps to 3, and -1 gives the smallest.
  for (int id : {9, 3, 5}) rt->ApplyRemotePose(id, "P", Pose(static_cast<float>(id)));
  EXPECT_EQ(rt->FindNextSpectateTarget(5), 9);
  EXPECT_EQ(rt->FindNextSpectateTarget(9), 3);
  EXPECT_EQ(rt->FindNextSpectateTarget(-1), 3);
  // Remote players alone are not enough; the local player must also be dead, as the next lines
  // show.
  EXPECT_FALSE(rt->ShouldSpectateInsteadOfDeathScreen());
  rt->SetLocalPlayerDead(true);
  EXPECT_TRUE(rt->ShouldSpectateInsteadOfDeathScreen());
  rt->SetLocalPlayerDead(false);
  EXPECT_TRUE(rt->SetManualSpectating(true, 1));  // the local id picks the smallest remote id
  EXPECT_EQ(rt->SpectateTargetId(), 3);
  int32_t id;
  eng::Vector3 pos;
  ASSERT_TRUE(rt->TryGetSpectateTarget(id, pos));
  EXPECT_EQ(id, 3);
  // Removing the watched player moves the view on to the next id, here from 3 to 5. When the last
  // one goes, the target becomes -1 and manual spectating switches itself off.
  rt->RemoveRemotePlayer(3);
  EXPECT_EQ(rt->SpectateTargetId(), 5);
  rt->RemoveRemotePlayer(5);
  rt->RemoveRemotePlayer(9);
  EXPECT_EQ(rt->SpectateTargetId(), -1);
  EXPECT_FALSE(rt->ManualSpectating());

  for (int id : {3, 5}) rt->ApplyRemotePose(id, "P", Pose(static_cast<float>(id)));
  // The ray runs from the origin along x for 10 units. The puppets at x = 3 and x = 5 both lie on
  // it, and the nearer one wins.
  EXPECT_TRUE(rt->TryFindRemotePlayerAlongRay(0, 0, 1, 0, 10, 0.5f, id, pos));
  EXPECT_EQ(id, 3);
  // A direction of (0, 0) finds nothing, and neither does a length of 0 in the next check.
  EXPECT_FALSE(rt->TryFindRemotePlayerAlongRay(0, 0, 0, 0, 10, 0.5f, id, pos));
  EXPECT_FALSE(rt->TryFindRemotePlayerAlongRay(0, 0, 1, 0, 0, 0.5f, id, pos));
  // The id is part of the condition because the ray may still hit player 5, which lies 2.05 along
  // it; only a hit on player 3 would be wrong.
  EXPECT_FALSE(rt->TryFindRemotePlayerAlongRay(2.95f, 0, 1, 0, 10, 0.01f, id, pos) && id == 3);  // 0.05 along: too close
}

// A host played by hand: admits the runtime, welcomes it and records frames.
struct HandHost : eng::NetListener {
  // The manager gets this object as its listener, so its callbacks land in the members below.
  // Start is called in the constructor body, when those members already exist.
  eng::NetManager net{*this};
  eng::NetPeerId client = 0;
  std::vector<std::vector<uint8_t>> frames;
  HandHost() { net.Start(0, "127.0.0.1"); }
  // Compares with the key the runtime uses in this same process; a runtime that sent another key
  // would be turned away.
  bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view key) override { return key == S::ConnectionKey(); }
  void OnPeerConnected(eng::NetPeerId p) override { client = p; }
  // Copies the bytes, because the span is only a view and the tests read the frames long after the
  // callback.
  void OnReceive(eng::NetPeerId, std::span<const uint8_t> d, int, eng::NetDelivery) override {
    frames.emplace_back(d.begin(), d.end());
  }
  // Searches everything recorded so far, so other frames may come before or after the text. Those
  // that are not extensions fail to parse and are skipped.
  bool GotExtension(const std::string& text) {
    for (auto& f : frames) {
      std::string p;
      if (ZQSessionFrames::ReadExtension(f, p) && p == text) return true;
    }
    return false;
  }
};

// Follows one join from start to end: connect, Hello, Welcome, the client's own report, puppets,
// an error and the host's departure. Each stage needs the one before it.
TEST_F(Runtime, ClientIsWelcomedAndPublishesItsDeathStateOnce) {
  HandHost host;
  rig::MakeBody(0);
  ASSERT_TRUE(rt->StartClient("127.0.0.1", host.net.LocalPort(), "Cli"));
  EXPECT_EQ(S::Status, "서버에 접속 중…");
  EXPECT_TRUE(rt->IsConnecting());
  EXPECT_TRUE(rt->IsLoading());
  // Nothing has been pumped yet, so this is the value for a connection still being opened; it
  // reaches 0.32 once the Hello is out.
  EXPECT_FLOAT_EQ(rt->LoadingProgress(), 0.16f);
  EXPECT_EQ(rt->LoadingStage(), "서버 연결 중");
  ASSERT_TRUE(Frames([&] { host.net.PollEvents(); return !host.frames.empty(); }));
  ZQHelloFrame hello;
  ASSERT_TRUE(ZQSessionFrames::ReadHello(host.frames[0], hello));
  EXPECT_EQ(hello.playerName, "Cli");
  EXPECT_EQ(hello.gameMode, 1);
  EXPECT_EQ(S::Status, "서버 인증 중…");
  EXPECT_GE(rt->LoadingProgress(), 0.32f);

  // The Welcome names the scene that is already shown, or an empty name if there is none, which
  // keeps a scene load out of this test.
  std::string scene = engine().activeScene() ? engine().activeScene()->name() : "";
  host.net.Send(host.client, ZQSessionFrames::BuildWelcome(2, 777777, 1, scene), 0, eng::NetDelivery::ReliableOrdered);
  // Nobody called SetLocalPlayerDead, yet the client reports its state by itself after the
  // Welcome.
  ASSERT_TRUE(Frames([&] { host.net.PollEvents(); return host.GotExtension("PDEAD|0"); }));
  EXPECT_EQ(S::LocalPlayerId, 2);
  EXPECT_EQ(S::SessionSeed, 777777);
  EXPECT_EQ(S::Role, ZQMultiplayerRole::Client);
  EXPECT_FALSE(rt->IsConnecting());
  EXPECT_EQ(rt->LocalNetworkPlayerId(), 2);
  EXPECT_EQ(rt->GetPlayerNamePublic(1), "Host");
  // On a client the measured ping is found under its own id, while the host's id gives -1.
  EXPECT_GE(rt->GetPlayerPingMs(2), 0);
  EXPECT_EQ(rt->GetPlayerPingMs(1), -1);

  // A relay carrying the local id is ignored; another id becomes a puppet.
  host.net.Send(host.client, ZQSessionFrames::BuildStateRelay(2, "Me", Pose(1)), 0, eng::NetDelivery::ReliableOrdered);
  // Sent second on the same ordered channel, so once puppet 1 exists the relay for id 2 has been
  // handled too, and its missing puppet means it was ignored.
  host.net.Send(host.client, ZQSessionFrames::BuildStateRelay(1, "Boss", Pose(4)), 0, eng::NetDelivery::ReliableOrdered);
  ASSERT_TRUE(Frames([&] { host.net.PollEvents(); return rt->RemotePlayer(1) != nullptr; }));
  EXPECT_EQ(rt->RemotePlayer(2), nullptr);
  EXPECT_EQ(rt->GetPlayerNamePublic(1), "Boss");
  // An Error from the host is shown; the host leaving ends in a readable status.
  host.net.Send(host.client, ZQSessionFrames::BuildError("nope"), 0, eng::NetDelivery::ReliableOrdered);
  ASSERT_TRUE(Frames([&] { host.net.PollEvents(); return S::LastError == "nope"; }));
  // From here the host is not polled any more; the client learns of the end by stepping alone.
  host.net.Stop();
  ASSERT_TRUE(Frames([&] { return S::Status == "서버 연결 종료: RemoteConnectionClose"; })) << S::Status;
}

// A joiner whose game does not run a frame after it asked to join (a loaded
// machine) still says Hello at once: the transport sends it on admission, and
// the frame that hears of the admission sends no second one.
TEST_F(Runtime, AJoinersHelloLeavesOnAdmissionWithoutWaitingForItsFrame) {
  HandHost host;
  rig::MakeBody(0);
  ASSERT_TRUE(rt->StartClient("127.0.0.1", host.net.LocalPort(), "Cli"));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // Frames cannot be used here because it steps the engine. Only the host is pumped, so a Hello
  // that arrives cannot have come from a frame of the joiner.
  while (host.frames.empty() && std::chrono::steady_clock::now() < until) {
    host.net.PollEvents();
    host.net.Flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(host.frames.size(), 1u);
  ZQHelloFrame hello;
  ASSERT_TRUE(ZQSessionFrames::ReadHello(host.frames[0], hello));
  EXPECT_EQ(hello.playerName, "Cli");
  EXPECT_EQ(hello.gameMode, 1);
  EXPECT_EQ(S::Status, "서버에 접속 중…");  // no frame of it has run
  // Now the joiner's frames run and hear of the admission. Thirty rounds give a second Hello time
  // to arrive, so the count of 1 below means something.
  for (int i = 0; i < 30; ++i) {
    step();
    host.net.PollEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(rt->LoadingProgress(), 0.32f);
  EXPECT_EQ(host.frames.size(), 1u);
}

TEST_F(Runtime, LoadingTheMenuSceneEndsTheSession) {
  eng::Engine::RegisterScene("PreGen", [](eng::Scene&) {});
  uint16_t port = FreePort();
  ASSERT_TRUE(rt->StartHost(port, "Host")) << S::LastError;
  // Nothing stops the session by hand: loading the scene with this name is what ends it.
  engine().LoadScene("PreGen");
  step(2);
  EXPECT_FALSE(S::Enabled);
  EXPECT_FALSE(rt->IsRunning());
  EXPECT_EQ(S::Status, "싱글플레이어");
  EXPECT_EQ(ZQMultiplayerRuntime::Instance, rt);  // the runtime survives the load
}

TEST_F(Runtime, SecondRuntimeRemovesItself) {
  eng::GameObject* other = eng::GameObject::Create("Other");
  auto* second = other->AddComponent<ZQMultiplayerRuntime>();
  (void)second;
  // The surplus component is gone after a frame, while the object that carried it stays and can
  // still be asked.
  step();
  EXPECT_EQ(ZQMultiplayerRuntime::Instance, rt);
  EXPECT_EQ(other->GetComponent<ZQMultiplayerRuntime>(), nullptr);
}

// Two empty components that stand in for real modules; all that matters is that their types
// differ.
struct ModuleA : eng::Component {};
struct ModuleB : eng::Component {};

TEST_F(Runtime, BootstrapKeepsOneRuntimeAndModulesInOrder) {
  // Records each add call in order, which shows both the order of the modules and that none is
  // added twice.
  std::vector<std::string> added;
  // The value of tag is never used; it only carries the type T into the three callbacks.
  auto type = [&](const char* name, auto tag) {
    using T = decltype(tag);
    ZQMultiplayerBootstrap::ModuleType t;
    t.has = [](eng::GameObject* go) { return go->GetComponent<T>() != nullptr; };
    t.add = [&added, name](eng::GameObject* go) { go->AddComponent<T>(); added.push_back(name); };
    // Passing true includes inactive objects, so a module on a hidden object is found and removed
    // as well.
    t.pruneOthers = [](eng::GameObject* keep) {
      for (T* c : eng::Engine::FindObjectsOfType<T>(true))
        if (c->gameObject() != keep) eng::Engine::Destroy(c);
    };
    ZQMultiplayerBootstrap::RegisterModuleType(name, t);
  };
  // Registered in the opposite order to the one expected below, so the order must come from the
  // bootstrap and not from registration.
  type("ZQFlyController", ModuleB{});
  type("ZQMultiplayerMenu", ModuleA{});
  eng::GameObject* stray = eng::GameObject::Create("SceneMenu");
  stray->AddComponent<ModuleA>();

  eng::GameObject* a = ZQMultiplayerBootstrap::EnsureRuntimeAndModules();
  // A second call must return the same object and add nothing, as the single entry for each name
  // in added confirms.
  eng::GameObject* b = ZQMultiplayerBootstrap::EnsureRuntimeAndModules();
  step();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, rt->gameObject());  // the existing runtime is adopted
  EXPECT_EQ(added, (std::vector<std::string>{"ZQMultiplayerMenu", "ZQFlyController"}));
  EXPECT_EQ(stray->GetComponent<ModuleA>(), nullptr);
  EXPECT_NE(a->GetComponent<ModuleA>(), nullptr);
  // The optional LAN discovery exists and comes along after the fixed set.
  EXPECT_FALSE(ZQMultiplayerBootstrap::warnedLanDiscoveryMissing);
  EXPECT_NE(a->GetComponent<ZQLanDiscovery>(), nullptr);
  EXPECT_EQ(eng::Engine::FindObjectsOfType<ZQMultiplayerRuntime>(true).size(), 1u);
}

// Nothing registered by the test: the modules that exist come along by themselves.
TEST_F(Runtime, BootstrapAttachesTheModulesThatExist) {
  // A copy made earlier on a scene object must give way to the one on the runtime's object.
  eng::GameObject* stray = eng::GameObject::Create("SceneSync");
  stray->AddComponent<ZQWorldStateSync>();
  eng::GameObject* go = ZQMultiplayerBootstrap::EnsureRuntimeAndModules();
  step();
  EXPECT_TRUE(ZQMultiplayerBootstrap::IsRegistered("ZQWorldStateSync"));
  EXPECT_TRUE(ZQMultiplayerBootstrap::IsRegistered("ZQMultiplayerItemActionSync"));
  EXPECT_NE(go->GetComponent<ZQWorldStateSync>(), nullptr);
  EXPECT_NE(go->GetComponent<ZQMultiplayerItemActionSync>(), nullptr);
  EXPECT_EQ(stray->GetComponent<ZQWorldStateSync>(), nullptr);
  // The count below stays 1 only if a repeated call notices the module that is already attached.
  ZQMultiplayerBootstrap::EnsureRuntimeAndModules();
  EXPECT_EQ(eng::Engine::FindObjectsOfType<ZQWorldStateSync>(true).size(), 1u);
}

}  // namespace

namespace {

// Listens for messages sent outside a connection and keeps them as text. It admits no peers.
struct Datagrams : eng::NetListener {
  eng::NetManager net{*this};
  std::vector<std::string> got;
  Datagrams() { net.Start(0, "127.0.0.1"); }
  bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view) override { return false; }
  void OnUnconnectedMessage(const eng::NetEndpoint&, std::span<const uint8_t> d) override {
    got.emplace_back(d.begin(), d.end());
  }
};

// Returns a view of the string's own bytes, so the string must outlive the call that uses it. A
// temporary passed within the same expression does.
std::span<const uint8_t> Text(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

TEST_F(Runtime, InternetProbeIsAnsweredOnlyByARunningHost) {
  uint16_t port = FreePort();
  ASSERT_TRUE(rt->StartHost(port, "Host")) << S::LastError;
  Datagrams d;
  const std::string probe = "ZQ-INET-PROBE|9000";
  d.net.SendUnconnected({"127.0.0.1", port}, Text(probe));
  // The number after the bar is the protocol: 9000 is answered, 8000 gets silence.
  d.net.SendUnconnected({"127.0.0.1", port}, Text("ZQ-INET-PROBE|8000"));
  ASSERT_TRUE(Frames([&] { d.net.PollEvents(); return !d.got.empty(); }));
  // Ten more rounds after the first answer, so that a wrong reply to the 8000 probe would show up
  // in the exact comparison.
  for (int i = 0; i < 10; ++i) { step(); d.net.PollEvents(); }
  EXPECT_EQ(d.got, std::vector<std::string>{"ZQ-INET-ACK|9000"});
  std::string before = S::Status;
  d.net.SendUnconnected({"127.0.0.1", port}, Text("ZQ-INET-ACK|9000"));  // a host ignores an ack
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(S::Status, before);
}

TEST_F(Runtime, LabelSizeAndBodyBounds) {
  // In proportion to the 1050 case, 420 would give 10 and 2000 about 47; the results stay at 14
  // and 28 instead.
  EXPECT_EQ(ZQMultiplayerRuntime::LabelFontSize(420), 14);
  EXPECT_EQ(ZQMultiplayerRuntime::LabelFontSize(2000), 28);
  EXPECT_EQ(ZQMultiplayerRuntime::LabelFontSize(1050), 25);
  eng::GameObject* body = rig::MakeBody(2);
  // Switched-off renderers must still count towards the bounds.
  for (auto* r : body->GetComponentsInChildren<eng::SpriteRenderer>(true)) r->SetEnabled(false);
  eng::Vector3 mn, mx;
  ASSERT_TRUE(ZQMultiplayerRuntime::TryCollectRendererBounds(body, mn, mx));
  // The first part sits at x = 2 and y = 0.5, and both edges lie 0.4 outside it: 2 - 0.4 = 1.6 and
  // 0.5 + 0.4 = 0.9.
  EXPECT_NEAR(mn.x, 1.6f, 1e-5);
  EXPECT_NEAR(mx.y, 0.9f, 1e-5);
  EXPECT_FALSE(ZQMultiplayerRuntime::TryCollectRendererBounds(nullptr, mn, mx));
}

}  // namespace

namespace {

TEST_F(Runtime, LooseHostArgumentsAndRestartEndTheOldSession) {
  HandHost other;
  // Leaves a client session open on purpose; StartHost below has to replace it without a separate
  // stop.
  ASSERT_TRUE(rt->StartClient("127.0.0.1", other.net.LocalPort(), "Cli"));
  EXPECT_EQ(S::Role, ZQMultiplayerRole::Client);
  uint16_t port = FreePort();
  // Arguments are told apart by kind: the number is the port, the first text the player name, the
  // second the room name, and further text is dropped.
  std::vector<ZQMultiplayerRuntime::LooseArg> args = {{true, port, ""}, {false, 0, "Ann"}, {false, 0, "Cave"},
                                                      {false, 0, "ignored"}};
  ASSERT_TRUE(rt->StartHost(args)) << S::LastError;
  EXPECT_EQ(S::Role, ZQMultiplayerRole::Host);
  EXPECT_EQ(S::PlayerName(), "Ann");
  EXPECT_EQ(S::RoomName(), "Cave");
  EXPECT_EQ(S::Port(), port);
  EXPECT_EQ(S::LocalPlayerId, 1);
  EXPECT_FALSE(rt->IsConnecting());
}

TEST_F(Runtime, WelcomeOfAnotherProtocolAndSceneChangeOfTheShownScene) {
  HandHost host;
  ASSERT_TRUE(rt->StartClient("", host.net.LocalPort(), "Cli"));  // blank address: loopback
  EXPECT_EQ(S::Address(), "127.0.0.1");
  ASSERT_TRUE(Frames([&] { host.net.PollEvents(); return !host.frames.empty(); }));
  // A Welcome of another protocol may be laid out differently, even be shorter:
  // the protocol is what the player is told about, not a damaged frame.
  const std::vector<uint8_t> shortWelcome = {0x02, 0x29, 0x23, 0x00, 0x00};  // protocol 9001, nothing else
  host.net.Send(host.client, shortWelcome, 0, eng::NetDelivery::ReliableOrdered);
  ASSERT_TRUE(Frames([&] { host.net.PollEvents(); return S::Status == "서버 프로토콜이 달라."; }));
  // A Welcome of another protocol is reported but does not end the attempt, so a matching one can
  // still be accepted later on the same connection.
  EXPECT_TRUE(rt->IsConnecting());
  // Cleared so that the next wait cannot succeed on the text left by the first Welcome.
  S::Status.clear();
  std::vector<uint8_t> w = ZQSessionFrames::BuildWelcome(2, 5, 1, "");
  // Protocol 9000 is 0x2328 with the low byte first, so changing 0x28 to 0x29 in the byte after
  // the frame type gives 9001.
  w[1] = 0x29;  // protocol 9001
  host.net.Send(host.client, w, 0, eng::NetDelivery::ReliableOrdered);
  ASSERT_TRUE(Frames([&] { host.net.PollEvents(); return S::Status == "서버 프로토콜이 달라."; }));
  EXPECT_TRUE(rt->IsConnecting());
  // The refused Welcome offered id 2, and none of it was taken over.
  EXPECT_EQ(S::LocalPlayerId, 0);

  std::string scene = engine().activeScene() ? engine().activeScene()->name() : "";
  host.net.Send(host.client, ZQSessionFrames::BuildWelcome(3, 5, 1, scene), 0, eng::NetDelivery::ReliableOrdered);
  ASSERT_TRUE(Frames([&] { host.net.PollEvents(); return S::LocalPlayerId == 3; }));
  EXPECT_GE(rt->LoadingProgress(), 0.92f);
  // The named scene is already shown, so only the new seed is taken and no load starts.
  host.net.Send(host.client, ZQSessionFrames::BuildSceneChange(424242, scene), 0, eng::NetDelivery::ReliableOrdered);
  ASSERT_TRUE(Frames([&] { host.net.PollEvents(); return S::SessionSeed == 424242; }));
  EXPECT_FALSE(rt->IsSceneLoading());
  // A scene this build does not have fails the load and keeps the session.
  host.net.Send(host.client, ZQSessionFrames::BuildSceneChange(1, "NoSuchScene"), 0, eng::NetDelivery::ReliableOrdered);
  // Only the prefix is compared; the rest of the text depends on how the load failed.
  ASSERT_TRUE(Frames([&] { host.net.PollEvents(); return S::LastError.starts_with("씬 불러오기 실패: "); }));
  EXPECT_TRUE(rt->IsRunning());
  EXPECT_FALSE(rt->IsSceneLoading());
}

}  // namespace

namespace {

TEST_F(Runtime, ClientFollowsTheHostsSceneAndSeed) {
  eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
  HandHost host;
  ASSERT_TRUE(rt->StartClient("127.0.0.1", host.net.LocalPort(), "Cli"));
  ASSERT_TRUE(Frames([&] { host.net.PollEvents(); return !host.frames.empty(); }));
  host.net.Send(host.client, ZQSessionFrames::BuildWelcome(2, 123457, 1, "SampleScene"), 0,
                eng::NetDelivery::ReliableOrdered);
  // Waits for both the scene and the end of the loading state, since the checks below read values
  // that are final only then.
  ASSERT_TRUE(Frames([&] {
    host.net.PollEvents();
    return engine().activeScene() && engine().activeScene()->name() == "SampleScene" && !rt->IsSceneLoading();
  }));
  EXPECT_GE(rt->LoadingProgress(), 0.96f);
  EXPECT_FLOAT_EQ(rt->SceneLoadProgress(), 1);
  // The seed is applied after the load: the generator is where a fresh seed puts it.
  eng::Random::InitState(123457);
  // Taken from a generator seeded directly, for comparison with the one seeded through
  // ApplySessionSeed. Equal seeds give the same sequence, so exact equality is right even for
  // floats.
  float expected = eng::Random::value();
  ZQMultiplayerReflection::ApplySessionSeed(S::SessionSeed);
  EXPECT_EQ(eng::Random::value(), expected);
  EXPECT_TRUE(rt->IsRunning());  // the runtime object survived the load
}

TEST_F(Runtime, HostAnnouncesEverySceneItLoads) {
  eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
  uint16_t port = FreePort();
  ASSERT_TRUE(rt->StartHost(port, "Host")) << S::LastError;
  // A client played by hand. It records what the host sends and admits nobody itself.
  struct Client : eng::NetListener {
    eng::NetManager net{*this};
    eng::NetPeerId server = 0;
    bool connected = false;
    std::vector<std::vector<uint8_t>> frames;
    bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view) override { return false; }
    void OnPeerConnected(eng::NetPeerId) override { connected = true; }
    void OnReceive(eng::NetPeerId, std::span<const uint8_t> d, int, eng::NetDelivery) override {
      frames.emplace_back(d.begin(), d.end());
    }
  } c;
  c.net.Start(0, "127.0.0.1");
  c.server = c.net.Connect("127.0.0.1", port, S::ConnectionKey());
  ASSERT_TRUE(Frames([&] { c.net.PollEvents(); return c.connected; }));
  ZQHelloFrame hello;
  hello.protocol = 9000;
  hello.playerName = "C";
  hello.gameMode = 1;
  c.net.Send(c.server, ZQSessionFrames::BuildHello(hello), 0, eng::NetDelivery::ReliableOrdered);
  // Waits for the host's first reply to the Hello before the scene changes, so the announcement
  // has a joined client to go to.
  ASSERT_TRUE(Frames([&] { c.net.PollEvents(); return !c.frames.empty(); }));
  engine().LoadScene("SampleScene");
  ZQSceneChangeFrame sc;
  ASSERT_TRUE(Frames([&] {
    c.net.PollEvents();
    // Goes through all recorded frames, because the replies to the Hello come first and do not
    // parse as a scene change.
    for (auto& f : c.frames)
      if (ZQSessionFrames::ReadSceneChange(f, sc)) return true;
    return false;
  }));
  EXPECT_EQ(sc.sceneName, "SampleScene");
  EXPECT_EQ(sc.sessionSeed, S::SessionSeed);
}

}  // namespace
