// A failed link is told on screen within five seconds, in the player's
// language: a relay or a host killed under a running session (each in a process
// of its own, killed outright), an Internet room with no relay to answer, a
// direct join against nothing, a full relay's refusal and a relay that does not
// know the game's key. The panel leads back to the menu.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Stacking.h"
#include "multiplayer/online/ZQSessionTroubleNotice.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "port/frontend/ZQLanguageV106.h"
#include "relay/RelayServer.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using N = ZQSessionTroubleNotice;
using Clock = std::chrono::steady_clock;

// A relay in a process of its own, polled until it is killed.
pid_t RelayProcess(uint16_t port) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  {
    RelayConfig cfg;
    cfg.port = port;
    RelayServer relay(cfg);
    if (!relay.Start()) _exit(1);
    const auto start = Clock::now();
    for (;;) {
      relay.Poll(std::chrono::duration<float>(Clock::now() - start).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
}

// A host in a process of its own that welcomes whoever says Hello, and keeps
// them told, until it is killed.
pid_t HostProcess(uint16_t port) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  {
    struct Host : RawPeer {
      bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view key) override {
        return key == S::ConnectionKey();
      }
      void OnPeerConnected(eng::NetPeerId p) override { server = p; }
    };
    Host host;
    host.net.Stop();
    if (!host.net.Start(port, "127.0.0.1")) _exit(1);
    bool welcomed = false;
    for (;;) {
      host.net.PollEvents();
      if (!welcomed && host.server && host.Got(ZQMessageType::Hello)) {
        welcomed = true;
        host.Send(ZQSessionFrames::BuildWelcome(2, 1234, 1, "PreGen"));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
}

class SessionTrouble : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    eng::Engine::RegisterScene("PreGen", [](eng::Scene&) {});
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    ZQMultiplayerExtensions::Install();
    rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
    engine().LoadScene("PreGen");
    step(2);
  }
  void TearDown() override {
    for (pid_t p : children) {
      kill(p, SIGKILL);
      waitpid(p, nullptr, 0);
    }
    test::EngineTest::TearDown();
  }
  void UseLanguage(const char* code) {
    std::string err;
    ASSERT_TRUE(ZQLanguageV106::Apply(code, err)) << err;
  }
  // Frames in real time, with `also` polled each frame, until `done` or `ms`.
  bool Until(const std::function<bool()>& done, int ms, const std::function<void()>& also = {}) {
    return RunFramesInRealTime(engine(), [&] {
      if (also) also();
      return done();
    }, ms);
  }
  // Seconds from now until the notice shows `want` (-1 when it does not within 8 s).
  double SecondsUntilShown(N::Trouble want, const std::function<void()>& also = {}) {
    const auto from = Clock::now();
    notice = rt->gameObject()->GetComponent<N>();
    if (!notice) {
      ADD_FAILURE() << "the session's start puts the notice beside the runtime";
      return -1;
    }
    if (!Until([&] { return notice->shown == want; }, 8000, also)) return -1;
    return std::chrono::duration<double>(Clock::now() - from).count();
  }
  ZQMultiplayerRuntime* rt = nullptr;
  N* notice = nullptr;
  std::vector<pid_t> children;
};

struct Case {
  const char* name;
  const char* language;
  N::Trouble expected;
};

TEST_F(SessionTrouble, EveryLostLinkIsToldWithinFiveSecondsInThePlayersLanguage) {
  EXPECT_EQ(rt->gameObject()->GetComponent<N>(), nullptr) << "no notice before any session";
  UseLanguage("EN");
  std::map<N::Trouble, std::string> english;
  for (N::Trouble t :
       {N::Trouble::NoAnswer, N::Trouble::LinkLost, N::Trouble::Refused, N::Trouble::KeyRefused, N::Trouble::Ended})
    english[t] = N::Title(t) + "|" + N::Body(t);
  const std::string englishBack = N::BackToMenuText();

  const Case cases[] = {
      {"killed relay", "ko-KR", N::Trouble::LinkLost},
      {"killed host", "es-ES", N::Trouble::LinkLost},
      {"no relay for an Internet room", "zh-CN", N::Trouble::NoAnswer},
      {"direct join against nothing", "ja-JP", N::Trouble::NoAnswer},
      {"full relay", "EN", N::Trouble::Refused},
      {"relay that does not know the key", "es-ES", N::Trouble::KeyRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseLanguage(c.language);
    const std::string what = c.name;
    double told = -1;
    if (what == "killed relay" || what == "killed host") {
      const uint16_t port = FreePort();
      const bool relay = what == "killed relay";
      pid_t child = relay ? RelayProcess(port) : HostProcess(port);
      ASSERT_GT(child, 0);
      children.push_back(child);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (relay) {
        S::SetRelayHosts("127.0.0.1", "127.0.0.1");
        S::SetRelayPorts({port});
        ASSERT_TRUE(rt->StartDedicatedInternetRoomClient("Cave", "Ann")) << S::LastError;
      } else {
        ASSERT_TRUE(rt->StartClient("127.0.0.1", port, "Ann")) << S::LastError;
      }
      ASSERT_TRUE(Until([&] { return rt->clientWelcomed; }, 8000)) << S::Status;
      // A healthy session for a while: no notice.
      Until([] { return false; }, 3000);
      ASSERT_NE(rt->gameObject()->GetComponent<N>(), nullptr);
      EXPECT_EQ(rt->gameObject()->GetComponent<N>()->shown, N::Trouble::None);
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      children.pop_back();
      told = SecondsUntilShown(c.expected);
    } else if (what == "no relay for an Internet room") {
      S::SetRelayHosts("127.0.0.1", "127.0.0.1");
      S::SetRelayPorts({FreePort()});
      ASSERT_TRUE(rt->StartDedicatedInternetRoomClient("Cave", "Ann")) << S::LastError;
      told = SecondsUntilShown(c.expected);
    } else if (what == "direct join against nothing") {
      ASSERT_TRUE(rt->StartClient("127.0.0.1", FreePort(), "Ann")) << S::LastError;
      told = SecondsUntilShown(c.expected);
    } else if (what == "relay that does not know the key") {
      // A relay of another build: it knows none of this game's keys, and no retry changes that.
      RelayConfig cfg;
      cfg.port = FreePort();
      cfg.keys = {"another build's key"};
      RelayServer other(cfg);
      ASSERT_TRUE(other.Start());
      auto poll = [&] { other.Poll(eng::Time::realtimeSinceStartup()); };
      S::SetRelayHosts("127.0.0.1", "127.0.0.1");
      S::SetRelayPorts({other.Port()});
      ASSERT_TRUE(rt->StartDedicatedInternetRoomClient("Cave", "Ann")) << S::LastError;
      told = SecondsUntilShown(c.expected, poll);
      // It stays told while the player reads it: nothing tries again behind it.
      Until([] { return false; }, 1500, poll);
      EXPECT_EQ(notice->shown, c.expected);
      EXPECT_TRUE(notice->Modal());
      // Over a menu's retained surface that hides the GUI beneath it, and on top of it.
      eng::Stacking::AddModal({"menu surface", 2000, [] { return true; }, {}, {}, true});
      EXPECT_FALSE(eng::Stacking::Covered(notice));
      ASSERT_NE(eng::Stacking::Top(), nullptr);
      EXPECT_EQ(eng::Stacking::Top()->name, N::kModalName);
      eng::Stacking::Remove("menu surface");
    } else {
      RelayConfig cfg;
      cfg.port = FreePort();
      cfg.maxRoomPlayers = 1;
      RelayServer full(cfg);
      ASSERT_TRUE(full.Start());
      auto poll = [&] { full.Poll(eng::Time::realtimeSinceStartup()); };
      RawPeer first;
      first.server = first.net.Connect("127.0.0.1", full.Port(), S::ConnectionKey());
      ASSERT_TRUE(Until([&] { return first.connected; }, 4000, [&] { poll(); first.net.PollEvents(); }));
      first.Send(ZQSessionFrames::BuildHello(Hello("First", 1, 9000, "Cave")));
      ASSERT_TRUE(Until([&] { return first.Got(ZQMessageType::Welcome); }, 4000, [&] { poll(); first.net.PollEvents(); }));
      S::SetRelayHosts("127.0.0.1", "127.0.0.1");
      S::SetRelayPorts({full.Port()});
      ASSERT_TRUE(rt->StartDedicatedInternetRoomClient("Cave", "Ann")) << S::LastError;
      told = SecondsUntilShown(c.expected, [&] { poll(); first.net.PollEvents(); });
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_GE(told, 0) << "never told; shown " << static_cast<int>(notice->shown) << ", status " << S::Status;
    EXPECT_LE(told, 5.0);
    // The player's own language, no raw key.
    const std::string shownText = N::Title(notice->shown) + "|" + N::Body(notice->shown);
    EXPECT_EQ(shownText.find("zqmodern."), std::string::npos) << shownText;
    if (std::string(c.language) != "EN") {
      EXPECT_NE(shownText, english[notice->shown]) << c.language;
      EXPECT_NE(N::BackToMenuText(), englishBack) << c.language;
    }
    std::printf("[ notice ] %s: told after %.2f s in %s: %s\n", c.name, told, c.language, shownText.c_str());
    // The way back: the session ends and the menu stays or comes back.
    notice->BackToMenu();
    step(3);
    EXPECT_FALSE(rt->IsRunning());
    EXPECT_EQ(notice->shown, N::Trouble::None);
    EXPECT_EQ(engine().activeScene()->name(), "PreGen");
    for (int i = 0; i < 20; ++i) step(1);
    EXPECT_EQ(notice->shown, N::Trouble::None) << "told again after the player went back";
  }
}

}  // namespace
