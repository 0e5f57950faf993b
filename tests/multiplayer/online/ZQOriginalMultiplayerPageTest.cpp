// The rooms page of the menu, booted with the game's installers against the
// relay on loopback: the running rooms listed, joined once per press, an
// Internet room and a LAN room created, names cut and defaulted, notices.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/net/UdpSocket.h"
#include "multiplayer/session/local/ZQLanCrossplayBridge.h"
#include "port/frontend/ZQLanguageV106.h"
#include "multiplayer/online/ZQOriginalMultiplayerPage.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/relay/ZQInternetRoomBrowser.h"
#include "port/frontend/MenuFixture.h"
#include "relay/RelayServer.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using Page = ZQOriginalMultiplayerPage;

class RoomsPage : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    S::SetDeviceNameProvider([] { return std::string("Pocket"); });
    RelayConfig cfg;
    cfg.port = FreePort();
    cfg.log = [this](const std::string& line) { log.push_back(line); };
    relay = std::make_unique<RelayServer>(cfg);
    ASSERT_TRUE(relay->Start());
    S::SetRelayHosts("127.0.0.1", "127.0.0.1");
    S::SetRelayPorts({relay->Port()});
    ZQMultiplayerBootstrap::RegisterInstallers();
    Boot();
    PassWarning();
    ASSERT_TRUE(Click("Multiplayer"));
  }
  void TearDown() override {
    relay.reset();
    MenuTest::TearDown();
  }
  bool Pump(const std::function<bool()>& done, int ms = 8000) {
    return RunFrames(engine(), [&] {
      if (relay) relay->Poll(eng::Time::realtimeSinceStartup());
      for (RawPeer* p : peers) p->net.PollEvents();
      return done();
    }, ms);
  }
  void Enter(RawPeer& p, const std::string& name, const std::string& room) {
    peers.push_back(&p);
    p.server = p.net.Connect("127.0.0.1", relay->Port(), S::ConnectionKey());
    ASSERT_TRUE(Pump([&] { return p.connected; }));
    p.Send(ZQSessionFrames::BuildHello(Hello(name, 1, 9000, room)));
    ASSERT_TRUE(Pump([&] { return p.Got(ZQMessageType::Welcome); }));
  }
  // The page's button under a label: its label is drawn over an invisible button.
  bool Press(const std::string& label, size_t index = 0) {
    std::vector<const eng::GuiControlRecord*> found;
    for (auto* r : gui->FindControls("label"))
      if (r->text == label) found.push_back(r);
    if (found.size() <= index) return false;
    gui->QueueClick(found[index]->screenRect.center());
    step(2);
    return true;
  }
  size_t Joins(const std::string& room) {
    size_t n = 0;
    for (const std::string& l : log)
      if (l.find("joined room:" + room + " ") != std::string::npos) ++n;
    return n;
  }
  std::unique_ptr<RelayServer> relay;
  std::vector<std::string> log;
  std::vector<RawPeer*> peers;
};

TEST_F(RoomsPage, ListsTheRelaysRoomsAndJoinsOneOncePerPress) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  ASSERT_NE(rt, nullptr);
  EXPECT_NE(ZQInternetRoomBrowser::Instance, nullptr);
  EXPECT_TRUE(HasLabel("INT · Internet   LAN · Local network"));
  EXPECT_TRUE(HasLabel("Pocket") || gui->FindControl("textfield", "Pocket"));  // the device name stands in
  RawPeer a, b, c;
  Enter(a, "Ann", "Cave");
  Enter(b, "Bob", "Cave");
  Enter(c, "Cid", "Den");
  // The page asked when it opened, before these rooms existed; Refresh asks again at once.
  ASSERT_TRUE(Pump([&] { return !ZQInternetRoomBrowser::Instance->IsRefreshing(); }));
  ASSERT_TRUE(Press("Refresh"));
  ASSERT_TRUE(Pump([&] { return HasLabel("Cave") && HasLabel("Den"); }, 20000));
  EXPECT_TRUE(HasLabel("2 players"));
  EXPECT_TRUE(HasLabel("1 players"));
  EXPECT_TRUE(HasLabel("INT"));

  // A 30-character name is cut to 24 on joining; a second press within 0.4 s joins nothing more.
  Page::state().playerName = std::string(30, 'n');
  ASSERT_TRUE(Press("Join", 1));
  ASSERT_TRUE(Press("Join", 1));
  EXPECT_EQ(Page::state().playerName, std::string(24, 'n'));
  EXPECT_EQ(S::PlayerName(), std::string(24, 'n'));
  ASSERT_TRUE(Pump([&] { return rt->clientWelcomed; })) << S::Status;
  for (int i = 0; i < 30; ++i) Pump([] { return true; });
  EXPECT_EQ(Joins("Den"), 2u);  // Cid, then this player alone
  EXPECT_EQ(S::RoomName(), "Den");
  EXPECT_EQ(relay->Rooms().at("room:Den").size(), 2u);
}

TEST_F(RoomsPage, CreatesAnInternetRoomUnderTheDefaultNames) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  Page::state().roomName = "   ";
  Page::state().playerName = "";
  ASSERT_TRUE(Press("Create Internet room"));
  EXPECT_TRUE(HasLabel("Opening Internet room…"));
  ASSERT_TRUE(Pump([&] { return rt->clientWelcomed; })) << S::Status;
  EXPECT_EQ(S::RoomName(), "ZQ Room");
  EXPECT_EQ(S::PlayerName(), "Pocket");
  ASSERT_TRUE(Pump([&] { return relay->Rooms().count("room:ZQ Room") == 1; }));
}

TEST_F(RoomsPage, CreatesALanRoomAndDisconnects) {
  // A LAN room hosts on this device's UDP port 7790 under "LAN Room"; the host stays on the page.
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  Page::state().roomName = "";
  ASSERT_TRUE(Press("Create LAN room"));
  EXPECT_TRUE(rt->IsRunning());
  EXPECT_TRUE(rt->IsHost());
  EXPECT_EQ(S::RoomName(), "LAN Room");
  EXPECT_EQ(rt->manager->LocalPort(), 7790);
  // The notice hides a pending error for 4 s, then the error shows.
  S::LastError = "Connection error: test";
  step(2);
  EXPECT_TRUE(HasLabel("Opening LAN room…"));
  step(4 * 60 + 10);
  EXPECT_TRUE(HasLabel("Connection error: test"));
  // Disconnect shows while the session runs and ends it with a notice.
  ASSERT_TRUE(Press("Disconnect"));
  EXPECT_FALSE(rt->IsRunning());
  EXPECT_TRUE(HasLabel("Disconnected"));
}

TEST_F(RoomsPage, ADeadRelayShowsItsStateAndRefreshAsksAgain) {
  relay.reset();  // nothing answers any more
  S::SetConnectionKeys({S::ConnectionKey()});  // a deployment of one key: two candidates to walk
  ZQInternetRoomBrowser* b = ZQInternetRoomBrowser::Instance;
  ASSERT_NE(b, nullptr);
  // The menu keeps drawing frames while the relay stays silent, and then says so.
  ASSERT_TRUE(Pump([&] { return HasLabel("Finding rooms…"); }));
  ASSERT_TRUE(Pump([&] { return HasLabel("Could not load Internet rooms."); }, 30000));
  // The next automatic query waits 5 s after that outcome; Refresh asks at once.
  step(60);
  EXPECT_FALSE(b->IsRefreshing());
  ASSERT_TRUE(Press("Refresh"));
  EXPECT_TRUE(b->IsRefreshing());
  EXPECT_TRUE(HasLabel("Finding rooms…"));
}

// A LAN room whose host never answers (its device stalled or left): once the
// connection attempt runs out the join ends, the loading screen goes, the page
// says why, and its Join button tries again.
TEST_F(RoomsPage, AJoinWhoseHostNeverAnswersEndsWithTheReasonOnThePage) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  eng::UdpSocket quiet;  // takes datagrams and answers none
  ASSERT_TRUE(quiet.Open() && quiet.Bind("127.0.0.1", 0, false));
  auto listQuietRoom = [&] {
    ZQLanCrossplayBridge::LastHostAddress = "127.0.0.1";
    ZQLanCrossplayBridge::LastHostPort = quiet.LocalEndpoint().port;
    ZQLanCrossplayBridge::LastRoomName = "Quiet";
    ZQLanCrossplayBridge::LastSeenRealtime = eng::Time::realtimeSinceStartup();
  };
  listQuietRoom();
  step(2);
  ASSERT_TRUE(HasLabel("Quiet"));
  ASSERT_TRUE(Press("Join"));
  EXPECT_TRUE(rt->IsConnecting());
  EXPECT_TRUE(rt->IsLoading());
  ASSERT_TRUE(Pump([&] { return !S::Enabled; }, 25000)) << S::Status;
  EXPECT_FALSE(rt->IsRunning());
  EXPECT_FALSE(rt->IsLoading());
  step(2);
  EXPECT_TRUE(HasLabel("Could not reach the host. Check that the room is still open, then join again.")) << S::LastError;
  listQuietRoom();
  step(30);  // past the press cooldown
  ASSERT_TRUE(Press("Join"));
  EXPECT_TRUE(rt->IsConnecting());
  rt->Shutdown();
}

// A host that refuses the join: the page says so in the interface language
// (the reason of a silent host is checked in each language too).
TEST_F(RoomsPage, AJoinThatEndsBeforeTheWelcomeSaysWhyInEveryLanguage) {
  struct Case { const char* code; const char* refused; const char* noAnswer; };
  const Case cases[] = {
      {"EN", "The host did not let you in.", "Could not reach the host."},
      {"ko-KR", "호스트가 참가를 받지 않았습니다.", "호스트에 연결하지 못했습니다."},
      {"zh-CN", "房主未允许你加入。", "无法连接到房主。"},
      {"ja-JP", "ホストに参加を受け入れられませんでした。", "ホストに接続できませんでした。"},
      {"es-ES", "El anfitrión no te dejó entrar.", "No se pudo conectar con el anfitrión."},
  };
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  RawPeer refusing;  // admits nobody
  peers.push_back(&refusing);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::string err;
    ASSERT_TRUE(ZQLanguageV106::Apply(c.code, err)) << err;
    step(2);
    Page::StartLanClient("127.0.0.1", refusing.net.LocalPort());
    ASSERT_TRUE(Pump([&] { return !S::Enabled; })) << S::Status;
    EXPECT_FALSE(rt->IsLoading());
    step(2);
    bool shown = false;
    for (auto* r : gui->FindControls("label")) shown |= r->text.rfind(c.refused, 0) == 0;
    EXPECT_TRUE(shown) << S::LastError;
    EXPECT_EQ(ZQMultiplayerRuntime::JoinFailedText(eng::NetDisconnectReason::ConnectionFailed).rfind(c.noAnswer, 0), 0u);
  }
}

// The session writes a failure in Korean; the page's notice line shows it in the player's language.
TEST_F(RoomsPage, ASessionFailureIsToldInThePlayersLanguage) {
  const struct {
    const char* code;
    const char* shown;
  } cases[] = {{"EN", "Host failed to start: "},
               {"es-ES", "No se pudo iniciar el anfitrión: "},
               {"ko-KR", "호스트 시작 실패: "}};
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  ASSERT_NE(rt, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    std::string err;
    ASSERT_TRUE(ZQLanguageV106::Apply(c.code, err)) << err;
    step(2);
    rt->Fail("호스트 시작 실패: port 9000");
    step(2);
    EXPECT_EQ(Page::NoticeLine(), std::string(c.shown) + "port 9000");
    bool drawn = false;
    for (auto* r : gui->FindControls("label")) drawn |= r->text == Page::NoticeLine();
    EXPECT_TRUE(drawn);
  }
}

}  // namespace
