// A host and two clients in separate processes on 127.0.0.1, plus raw peers
// that join late, use a wrong key or misbehave.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/NetManager.h"
#include "engine/core/Statics.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQRemotePlayerVisual.h"
#include "support/ConnectFlood.h"
#include "support/EngineFixture.h"
#include "SessionRig.h"
#include "multiplayer/session/SessionNet.h"

namespace {

using namespace net_rig;
using Clock = std::chrono::steady_clock;
using S = ZQMultiplayerState;

bool Near(eng::Vector3 p, float x) { return std::fabs(p.x - x) < 0.05f && std::fabs(p.y) < 0.05f; }

void Say(int fd, const std::string& line) {
  std::string l = line + "\n";
  (void)!write(fd, l.data(), l.size());
}

// Child: joins, reports its id once it sees the others posed where their
// bodies stand, reports departures, and leaves or quits on command.
[[noreturn]] void ClientProcess(int cmdFd, int outFd, float x, int otherClientId, float otherX) {
  eng::Statics::ResetAll();
  int code = 1;
  {
    char portBuf[8] = {};
    if (read(cmdFd, portBuf, 5) != 5) _exit(3);
    int port = std::atoi(portBuf);
    fcntl(cmdFd, F_SETFL, O_NONBLOCK);
    test::TempDir dir;
    eng::Engine engine(Config(dir));
    rig::MakeBody(x);
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    ZQMultiplayerRuntime* rt = MakeRuntime();
    if (!rt->StartClient("127.0.0.1", port, "Client" + std::to_string(static_cast<int>(x)))) {
      Say(outFd, "F start " + S::LastError);
      _exit(1);
    }
    bool joined = RunFrames(engine, [&] {
      auto* host = rt->RemotePlayer(1);
      auto* other = rt->RemotePlayer(otherClientId);
      return S::LocalPlayerId > 0 && host && other && Near(host->WorldPosition(), 0) && Near(other->WorldPosition(), otherX);
    }, 15000);
    if (!joined) {
      Say(outFd, "F join id=" + std::to_string(S::LocalPlayerId) + " status=" + S::Status);
      _exit(1);
    }
    Say(outFd, "J " + std::to_string(S::LocalPlayerId));
    bool otherGoneReported = false;
    auto until = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < until) {
      engine.Step(1.0f / 60.0f);
      if (!otherGoneReported && !rt->RemotePlayer(otherClientId)) {
        Say(outFd, "R " + std::to_string(otherClientId));
        otherGoneReported = true;
      }
      char c = 0;
      if (read(cmdFd, &c, 1) == 1) {
        if (c == 'L') rt->Shutdown();
        code = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; i < 5; ++i) engine.Step(1.0f / 60.0f);
  }
  _exit(code);
}

struct Child {
  pid_t pid = -1;
  int cmd = -1, out = -1;
  std::string log;
  void Drain() {
    char buf[256];
    ssize_t n;
    while ((n = read(out, buf, sizeof buf)) > 0) log.append(buf, static_cast<size_t>(n));
  }
};

Child Spawn(float x, int otherId, float otherX) {
  int cmd[2], out[2];
  if (pipe(cmd) != 0 || pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(cmd[1]);
    close(out[0]);
    ClientProcess(cmd[0], out[1], x, otherId, otherX);
  }
  close(cmd[0]);
  close(out[1]);
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  return {pid, cmd[1], out[0], {}};
}

TEST(SessionLoopback, HostAndTwoClientsInSeparateProcesses) {
  Child a = Spawn(10, 3, 20);
  Child b = Spawn(20, 2, 10);
  ASSERT_GT(a.pid, 0);
  ASSERT_GT(b.pid, 0);
  {
    eng::Statics::ResetAll();
    test::TempDir dir;
    eng::Engine engine(Config(dir));
    eng::GameObject* body = rig::MakeBody(0);
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    ZQMultiplayerRuntime* host = MakeRuntime();
    uint16_t port = FreePort();
    ASSERT_TRUE(host->StartHost(port, "Hostie")) << S::LastError;
    EXPECT_EQ(S::Status, "호스트 실행 중 · UDP " + std::to_string(port));
    EXPECT_GE(S::SessionSeed, 100000);

    char portText[8];
    std::snprintf(portText, sizeof portText, "%05u", port);
    ASSERT_EQ(write(a.cmd, portText, 5), 5);
    ASSERT_TRUE(RunFrames(engine, [&] { return host->playerNames.count(2) == 1; })) << S::Status;
    ASSERT_EQ(write(b.cmd, portText, 5), 5);
    ASSERT_TRUE(RunFrames(engine, [&] {
      a.Drain();
      b.Drain();
      return a.log.find("J ") != std::string::npos && b.log.find("J ") != std::string::npos &&
             host->RemotePlayer(2) && host->RemotePlayer(3);
    }, 20000)) << "A: " << a.log << " B: " << b.log;
    EXPECT_NE(a.log.find("J 2"), std::string::npos) << a.log;
    EXPECT_NE(b.log.find("J 3"), std::string::npos) << b.log;
    EXPECT_EQ(host->GetConnectedPlayerIds(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(host->GetPlayerName(2), "Client10");
    EXPECT_GE(host->GetPlayerPingMs(2), 0);
    EXPECT_EQ(host->GetPlayerPingMs(1), 0);
    // The puppet's parts mirror the local body's parts.
    EXPECT_EQ(host->RemotePlayer(2)->PartCount(), host->LocalParts().size());
    EXPECT_EQ(host->RemotePlayer(2)->Root()->name(), "ZQRemotePlayer_2");

    // B leaves: its puppet goes on the host and on A.
    ASSERT_EQ(write(b.cmd, "L", 1), 1);
    ASSERT_TRUE(RunFrames(engine, [&] {
      a.Drain();
      return !host->RemotePlayer(3) && host->peerIds.size() == 1 && a.log.find("R 3") != std::string::npos;
    })) << a.log << " status " << S::Status;
    EXPECT_EQ(S::Status, "Client20 연결 종료");

    // The next joiner gets 4; a wrong key is refused before it counts.
    RawPeer late;
    late.server = late.net.Connect("127.0.0.1", port, S::ConnectionKey());
    ASSERT_TRUE(RunFrames(engine, [&] { late.net.PollEvents(); return late.connected; }));
    late.Send(ZQSessionFrames::BuildHello(Hello("Late")));
    ZQWelcomeFrame welcome;
    ASSERT_TRUE(RunFrames(engine, [&] {
      late.net.PollEvents();
      for (auto& f : late.frames)
        if (ZQSessionFrames::ReadWelcome(f, welcome)) return true;
      return false;
    }));
    EXPECT_EQ(welcome.playerId, 4);
    EXPECT_EQ(welcome.sessionSeed, S::SessionSeed);
    // The snapshot names every posed player, the host included.
    ASSERT_TRUE(RunFrames(engine, [&] { late.net.PollEvents(); return late.Got(ZQMessageType::PlayerStateRelay); }));

    RawPeer wrong;
    wrong.server = wrong.net.Connect("127.0.0.1", port, "not-the-key");
    ASSERT_TRUE(RunFrames(engine, [&] { wrong.net.PollEvents(); return wrong.disconnected; }));
    EXPECT_EQ(wrong.reason, eng::NetDisconnectReason::ConnectionRejected);
    EXPECT_FALSE(wrong.connected);
    EXPECT_EQ(host->peerIds.size(), 2u);

    ASSERT_EQ(write(a.cmd, "Q", 1), 1);
    (void)body;
  }
  for (Child* c : {&a, &b}) {
    int status = 0;
    waitpid(c->pid, &status, 0);
    c->Drain();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c->log;
    close(c->cmd);
    close(c->out);
  }
}

class SessionHost : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    rig::MakeBody(0);
    host = MakeRuntime();
    port = FreePort();
    ASSERT_TRUE(host->StartHost(port, "Hostie"));
  }
  bool Pump(const std::function<bool()>& done, RawPeer& p) {
    return RunFrames(engine(), [&] { p.net.PollEvents(); return done(); });
  }
  ZQMultiplayerRuntime* host = nullptr;
  uint16_t port = 0;
};

TEST_F(SessionHost, MisbehavingPeerCannotDisturbTheSession) {
  RawPeer good;
  good.server = good.net.Connect("127.0.0.1", port, S::ConnectionKey());
  ASSERT_TRUE(Pump([&] { return good.connected; }, good));
  good.Send(ZQSessionFrames::BuildHello(Hello("Good")));
  ASSERT_TRUE(Pump([&] { return good.Got(ZQMessageType::Welcome); }, good));

  RawPeer bad;
  bad.server = bad.net.Connect("127.0.0.1", port, S::ConnectionKey());
  ASSERT_TRUE(Pump([&] { return bad.connected; }, bad));
  // Before its Hello: a pose and an extension are ignored.
  ZQPlayerPose pose;
  pose.RootPosition = {99, 99};
  bad.Send(ZQSessionFrames::BuildPlayerState(pose), eng::NetDelivery::Unreliable);
  bad.Send(ZQSessionFrames::BuildExtension("PDEAD|1"));
  // Garbage and frames of the host's own kinds.
  bad.Send({0xFF, 0x01, 0x02});
  bad.Send({0x03, 0x00});
  bad.Send(ZQSessionFrames::BuildPlayerLeft(2));
  bad.Send(ZQSessionFrames::BuildStateRelay(2, "Forged", pose));
  bad.Send(ZQSessionFrames::BuildWelcome(1, 5, 1, "PreGen"));
  for (int i = 0; i < 30; ++i) step();
  EXPECT_EQ(host->RemotePlayerCount(), 0);
  EXPECT_EQ(host->GetConnectedPlayerIds(), (std::vector<int32_t>{1, 2}));

  // After its Hello: a truncated pose is dropped with a reason, the session goes on.
  bad.Send(ZQSessionFrames::BuildHello(Hello("Bad")));
  ASSERT_TRUE(Pump([&] { return bad.Got(ZQMessageType::Welcome); }, bad));
  std::vector<uint8_t> truncated = ZQSessionFrames::BuildPlayerState(pose);
  truncated.resize(10);
  bad.Send(truncated);
  ASSERT_TRUE(RunFrames(engine(), [&] { return S::Status.starts_with("패킷 처리 실패: "); })) << S::Status;
  // A second Hello does not join again, nor rename, nor take another id.
  bad.Send(ZQSessionFrames::BuildHello(Hello("Renamed")));
  // Its pose is relayed under its own id only, never the forged one.
  // Poses are unreliable: one may be dropped when the host's reliable traffic
  // (its roster, say) overtakes it, so the peer keeps posing as a player does.
  good.frames.clear();
  ASSERT_TRUE(RunFrames(engine(), [&] {
    bad.Send(ZQSessionFrames::BuildPlayerState(pose), eng::NetDelivery::Unreliable);
    good.net.PollEvents();
    bad.net.PollEvents();
    for (auto& f : good.frames) {
      ZQStateRelayFrame r;
      if (ZQSessionFrames::ReadStateRelay(f, r) && r.playerId == 3) return true;
    }
    return false;
  }));
  for (auto& f : good.frames) {
    ZQStateRelayFrame r;
    if (ZQSessionFrames::ReadStateRelay(f, r)) {
      EXPECT_NE(r.playerId, 2) << "relayed under the victim's id";
      if (r.playerId == 3) {
        EXPECT_EQ(r.playerName, "Bad");
      }
    }
  }
  EXPECT_EQ(host->GetPlayerName(3), "Bad");
  EXPECT_EQ(host->peerIds.size(), 2u);
  EXPECT_TRUE(host->IsRunning());
  EXPECT_TRUE(host->RemotePlayer(3) != nullptr);
  EXPECT_TRUE(host->RemotePlayer(2) == nullptr);
}

// 64 forged connect requests from one address and 64 peers from another that
// connect with the key and never say Hello: a real player is still welcomed
// within a second, and the silent peers are dropped after the Hello time.
TEST_F(SessionHost, ConnectFloodAndSilentPeersCannotKeepAPlayerOut) {
  test::ConnectFlood flood("127.0.0.2");
  ASSERT_TRUE(flood.ok());
  flood.Send(port, 64);
  std::vector<std::unique_ptr<RawPeer>> silent;
  for (int i = 0; i < 64; ++i) {
    silent.push_back(std::make_unique<RawPeer>("127.0.0.3"));
    silent.back()->server = silent.back()->net.Connect("127.0.0.1", port, S::ConnectionKey());
  }
  auto pumpSilent = [&] {
    for (auto& p : silent) p->net.PollEvents();
  };
  RunFrames(engine(), [&] { pumpSilent(); return false; }, 300);
  RawPeer player;
  const auto start = Clock::now();
  player.server = player.net.Connect("127.0.0.1", port, S::ConnectionKey());
  bool helloSent = false;
  ASSERT_TRUE(RunFrames(engine(), [&] {
    pumpSilent();
    player.net.PollEvents();
    if (player.connected && !helloSent) {
      player.Send(ZQSessionFrames::BuildHello(Hello("Real")));
      helloSent = true;
    }
    return player.Got(ZQMessageType::Welcome);
  }, 1000));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  size_t admitted = 0;
  for (auto& p : silent) admitted += p->connected;
  EXPECT_LE(admitted, ZQMultiplayerRuntime::MaxUnjoinedPerAddress);
  // The silent ones go once their Hello time has passed; the player stays.
  ASSERT_TRUE(RunFrames(engine(), [&] {
    pumpSilent();
    player.net.PollEvents();
    return host->peerIds.size() == 1;
  }, static_cast<int>(ZQMultiplayerRuntime::HelloTimeout * 1000) + 5000));
  EXPECT_EQ(host->GetConnectedPlayerIds().size(), 2u);
  EXPECT_FALSE(player.disconnected);
}

// A joiner whose game stalls for seven seconds of the host's clock once its
// connection is up (its transport still answered by the keeper, as on a loaded
// machine) is welcomed when it says Hello at last: a join gets the slack of a
// joined player.
TEST_F(SessionHost, AJoinerThatStallsBeforeItsHelloIsStillWelcomed) {
  RawPeer late;
  late.server = late.net.Connect("127.0.0.1", port, S::ConnectionKey());
  ASSERT_TRUE(Pump([&] { return late.connected; }, late));
  for (int i = 0; i < 7 * 60; ++i) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(host->peerIds.size(), 1u);
  late.Send(ZQSessionFrames::BuildHello(Hello("Late")));
  ASSERT_TRUE(Pump([&] { return late.Got(ZQMessageType::Welcome) || late.disconnected; }, late));
  EXPECT_TRUE(late.Got(ZQMessageType::Welcome));
  EXPECT_FALSE(late.disconnected);
  EXPECT_EQ(host->GetPlayerName(2), "Late");
}

TEST_F(SessionHost, HelloWithOtherProtocolOrModeIsRefused) {
  struct Case { int protocol; uint8_t mode; const char* text; };
  for (Case c : {Case{8999, 1, "프로토콜 버전이 달라. 같은 ZQ Multiplayer 9.0 빌드를 사용해 주세요."},
                 Case{9000, 2, "This room is running a different game mode."}}) {
    RawPeer p;
    p.server = p.net.Connect("127.0.0.1", port, S::ConnectionKey());
    ASSERT_TRUE(Pump([&] { return p.connected; }, p));
    p.Send(ZQSessionFrames::BuildHello(Hello("X", c.mode, c.protocol)));
    ASSERT_TRUE(Pump([&] { return p.disconnected; }, p));
    std::string text;
    bool gotError = false;
    for (auto& f : p.frames) gotError |= ZQSessionFrames::ReadError(f, text) && text == c.text;
    EXPECT_TRUE(gotError) << c.protocol << " frames " << p.frames.size() << " last " << text;
    EXPECT_FALSE(p.Got(ZQMessageType::Welcome));
  }
  EXPECT_TRUE(RunFrames(engine(), [&] { return host->peerIds.empty(); }));
}

TEST_F(SessionHost, SecondHostOnTheSamePortFailsCleanly) {
  // A second device-like runtime cannot share the port (shutting the first
  // one down is part of every start, so the port is held by a plain socket).
  struct Null : eng::NetListener {
    bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view) override { return false; }
  } l;
  eng::NetManager holder(l);
  uint16_t busy = FreePort();
  ASSERT_TRUE(holder.Start(busy, "127.0.0.1"));
  EXPECT_FALSE(host->StartHost(busy, "Again"));
  EXPECT_FALSE(S::Enabled);
  EXPECT_EQ(S::Role, ZQMultiplayerRole::None);
  EXPECT_EQ(S::LastError, "호스트 시작 실패: UDP 포트 " + std::to_string(busy) + "를 열 수 없어.");
  EXPECT_EQ(S::Status, S::LastError);
  EXPECT_FALSE(host->IsRunning());
}

TEST_F(SessionHost, ShutdownReturnsToSingleplayer) {
  host->Shutdown();
  EXPECT_FALSE(S::Enabled);
  EXPECT_EQ(S::Role, ZQMultiplayerRole::None);
  EXPECT_EQ(S::GameMode, ZQMultiplayerGameMode::None);
  EXPECT_EQ(S::Status, "싱글플레이어");
  EXPECT_FALSE(host->IsRunning());
  EXPECT_EQ(host->nextPlayerId, 2);
}

}  // namespace

namespace {

using namespace net_rig;

TEST_F(SessionHost, ExtensionTextsRouteBySenderAndAddress) {
  std::vector<std::pair<int32_t, std::string>> atAuthority;
  std::vector<std::string> atLocalClient;
  ZQMultiplayerRuntime::Hooks().handleServerMessage = [&](int32_t id, const std::string& t) { atAuthority.emplace_back(id, t); };
  ZQMultiplayerRuntime::Hooks().handleClientMessage = [&](const std::string& t) { atLocalClient.push_back(t); };
  RawPeer p2, p3;
  for (RawPeer* p : {&p2, &p3}) {
    p->server = p->net.Connect("127.0.0.1", port, S::ConnectionKey());
    ASSERT_TRUE(Pump([&] { return p->connected; }, *p));
    p->Send(ZQSessionFrames::BuildHello(Hello("P")));
    ASSERT_TRUE(Pump([&] { return p->Got(ZQMessageType::Welcome); }, *p));
  }
  p3.Send(ZQSessionFrames::BuildExtension("WBR|1|2|3"));
  ASSERT_TRUE(RunFrames(engine(), [&] { return !atAuthority.empty(); }));
  EXPECT_EQ(atAuthority[0], (std::pair<int32_t, std::string>{3, "WBR|1|2|3"}));  // the sender's own id

  host->SendExtensionToServer("SELF");
  EXPECT_EQ(atAuthority.back(), (std::pair<int32_t, std::string>{1, "SELF"}));
  host->SendExtensionToPlayer(1, "LOCAL");
  EXPECT_EQ(atLocalClient, std::vector<std::string>{"LOCAL"});

  p2.frames.clear();
  p3.frames.clear();
  host->BroadcastExtensionFromHostExcept("NOT3", 3);
  host->SendExtensionToPlayer(3, "ONLY3");
  auto has = [](RawPeer& p, const std::string& text) {
    for (auto& f : p.frames) {
      std::string t;
      if (ZQSessionFrames::ReadExtension(f, t) && t == text) return true;
    }
    return false;
  };
  ASSERT_TRUE(RunFrames(engine(), [&] {
    p2.net.PollEvents();
    p3.net.PollEvents();
    return has(p2, "NOT3") && has(p3, "ONLY3");
  }));
  for (int i = 0; i < 10; ++i) {
    step();
    p2.net.PollEvents();
    p3.net.PollEvents();
  }
  EXPECT_FALSE(has(p3, "NOT3"));
  EXPECT_FALSE(has(p2, "ONLY3"));
}

}  // namespace
