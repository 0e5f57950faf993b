// The room browser against the relay on loopback: the list with its order and
// plaza count, the walk over silent candidates, the second host asked after an
// empty answer, and hostile answers refused with a message.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQSessionWire.h"
#include "multiplayer/session/relay/ZQInternetRoomBrowser.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "relay/RelayServer.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using B = ZQInternetRoomBrowser;

// A server that admits the room-list connection and answers with given bytes.
struct FakeRelay : eng::NetListener {
  // Takes this object as its listener, so the two callbacks below run from the PollEvents call in
  // Browser::Pump.
  eng::NetManager net{*this};
  // Sent byte for byte, so a test can hand over a frame the builder would not produce. StartFake
  // fills it in before any frame is pumped.
  std::vector<uint8_t> reply;
  int requests = 0;
  explicit FakeRelay(uint16_t port, const char* address = "127.0.0.1") { net.Start(port, address); }
  bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view) override { return true; }
  void OnReceive(eng::NetPeerId peer, std::span<const uint8_t> d, int, eng::NetDelivery) override {
    // A room-list request is five bytes starting with 10. Anything else gets no answer and does
    // not count in requests.
    if (d.size() == 5 && d[0] == 10) {
      ++requests;
      net.Send(peer, reply, 0, eng::NetDelivery::ReliableOrdered);
    }
  }
};

// Builds a well-formed answer. With plaza false the trailing plaza count is left out, although the
// field is still set to 7.
std::vector<uint8_t> Response(const std::vector<ZQRoomEntry>& rooms, bool plaza = true, int32_t protocol = 9000) {
  ZQRoomListFrame f;
  f.protocol = protocol;
  f.rooms = rooms;
  f.hasPlazaPlayers = plaza;
  f.plazaPlayers = 7;
  return ZQSessionFrames::BuildRoomListResponse(f);
}

// Fixture that picks a port and points the browser at it but starts no server: a test chooses real
// relays, fakes or silence. Servers, raw peers and the engine all advance inside Pump.
class Browser : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    port = FreePort();
    S::SetRelayHosts("127.0.0.1", "127.0.0.1");
    S::SetRelayPorts({port});
    ZQMultiplayerExtensions::Install();
    browser = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<B>();
    ASSERT_NE(browser, nullptr);
  }
  void TearDown() override {
    relays.clear();
    fakes.clear();
    test::EngineTest::TearDown();
  }
  // Relays share the fixture's port, so a second one needs another address, such as 127.0.0.2. The
  // reference stays valid as the vector grows because the vector holds pointers. EXPECT is used
  // since ASSERT cannot return from a non-void function.
  RelayServer& StartRelay(const char* address = "127.0.0.1") {
    RelayConfig cfg;
    cfg.bindAddress = address;
    cfg.port = port;
    relays.push_back(std::make_unique<RelayServer>(cfg));
    EXPECT_TRUE(relays.back()->Start());
    return *relays.back();
  }
  FakeRelay& StartFake(std::vector<uint8_t> reply) {
    fakes.push_back(std::make_unique<FakeRelay>(port));
    fakes.back()->reply = std::move(reply);
    return *fakes.back();
  }
  // Raw peers handle their events only while they are passed in here; ms bounds the wait.
  bool Pump(const std::function<bool()>& done, std::vector<RawPeer*> peers = {}, int ms = 8000) {
    return RunFrames(engine(), [&] {
      for (auto& r : relays) r->Poll(eng::Time::realtimeSinceStartup());
      for (auto& f : fakes) {
        f->net.PollEvents();
        f->net.Flush();
      }
      for (RawPeer* p : peers) p->net.PollEvents();
      return done();
    }, ms);
  }
  // The hello has to wait until the connection is up. False means that either the connection or
  // the Welcome did not come in time.
  bool Join(RawPeer& p, RelayServer& r, const std::string& name, uint8_t mode, const std::string& room) {
    p.server = p.net.Connect("127.0.0.1", r.Port(), S::ConnectionKey());
    if (!Pump([&] { return p.connected; }, {&p})) return false;
    p.Send(ZQSessionFrames::BuildHello(Hello(name, mode, 9000, room)));
    return Pump([&] { return p.Got(ZQMessageType::Welcome); }, {&p});
  }
  bool Query() {
    browser->Refresh();
    return Pump([&] { return !browser->IsRefreshing(); });
  }
  uint16_t port = 0;
  B* browser = nullptr;
  std::vector<std::unique_ptr<RelayServer>> relays;
  std::vector<std::unique_ptr<FakeRelay>> fakes;
};

TEST_F(Browser, ListsTheRelaysRoomsBusiestFirstWithThePlazaCount) {
  RelayServer& relay = StartRelay();
  RawPeer a, b, c, d, p;
  ASSERT_TRUE(Join(a, relay, "A", 1, "Beta"));
  ASSERT_TRUE(Join(b, relay, "B", 1, "alpha"));
  ASSERT_TRUE(Join(c, relay, "C", 1, "Cave"));
  ASSERT_TRUE(Join(d, relay, "D", 1, "Cave"));
  // Mode 2 without a room name counts towards the plaza and opens no room, so the five peers end
  // up as three rooms and one plaza player.
  ASSERT_TRUE(Join(p, relay, "P", 2, ""));
  browser->Refresh();
  EXPECT_TRUE(browser->IsRefreshing());
  EXPECT_EQ(browser->Status(), "Finding Internet rooms…");
  browser->Refresh();  // a second refresh while one runs changes nothing
  ASSERT_TRUE(Pump([&] { return !browser->IsRefreshing(); }, {&a, &b, &c, &d, &p}));
  ASSERT_EQ(browser->Rooms().size(), 3u) << browser->Status();
  // Cave leads with two players. The other two have one each, and a plain byte comparison would
  // put "Beta" before "alpha" ('B' is 66, 'a' is 97), so this order shows that case is ignored.
  EXPECT_EQ(browser->Rooms()[0].Name, "Cave");
  EXPECT_EQ(browser->Rooms()[0].Players, 2);
  EXPECT_EQ(browser->Rooms()[0].Scene, "SampleScene");
  EXPECT_EQ(browser->Rooms()[1].Name, "alpha");  // equal counts: by name, case ignored
  EXPECT_EQ(browser->Rooms()[2].Name, "Beta");
  EXPECT_EQ(browser->PlazaPlayers(), 1);
  EXPECT_EQ(browser->Status(), "3 Internet room(s)");
  EXPECT_GT(browser->LastUpdatedRealtime(), 0);
}

TEST_F(Browser, ASilentRelayCostsEachCandidateItsDeadlineThenSaysSo) {
  // Nothing listens on the port: every one of the ten candidates stays silent.
  browser->rooms = {{"Kept", 1, "SampleScene"}};
  browser->Refresh();
  // The deadline is a point on the real-time clock, so right after Refresh the difference is the
  // whole span given to the first candidate.
  EXPECT_NEAR(browser->deadline - eng::Time::realtimeSinceStartup(), B::FirstHostDeadline, 0.001f);
  bool tried = false;
  float laterSpan = -1;
  ASSERT_TRUE(Pump([&] {
    // Latched, because the final status replaces this text before the wait ends.
    tried = tried || browser->Status() == "Trying compatible Internet relay route…";
    // Sampled once, in the first check that finds candidate 1 active; -1 marks it as not yet
    // taken. Part of a frame may have passed by then, hence the wider tolerance of 0.05 below.
    if (browser->hostCandidate == 1 && laterSpan < 0) laterSpan = browser->deadline - eng::Time::realtimeSinceStartup();
    return !browser->IsRefreshing();
  }, {}, 20000));
  EXPECT_EQ(browser->Status(), "Could not load Internet rooms.");
  EXPECT_TRUE(tried);
  EXPECT_NEAR(laterSpan, B::LaterHostDeadline, 0.05f);
  ASSERT_EQ(browser->Rooms().size(), 1u);  // the last list stays
  EXPECT_EQ(browser->Rooms()[0].Name, "Kept");
}

TEST_F(Browser, AnEmptyAnswerAsksTheSecondHostOnce) {
  S::SetRelayHosts("127.0.0.1", "127.0.0.2");
  StartRelay("127.0.0.1");
  RelayServer& second = StartRelay("127.0.0.2");
  RawPeer a;
  a.server = a.net.Connect("127.0.0.2", second.Port(), S::ConnectionKey());
  ASSERT_TRUE(Pump([&] { return a.connected; }, {&a}));
  a.Send(ZQSessionFrames::BuildHello(Hello("A", 1, 9000, "Far")));
  ASSERT_TRUE(Pump([&] { return a.Got(ZQMessageType::Welcome); }, {&a}));
  browser->Refresh();
  ASSERT_TRUE(Pump([&] { return !browser->IsRefreshing(); }, {&a}));
  ASSERT_EQ(browser->Rooms().size(), 1u) << browser->Status();
  EXPECT_EQ(browser->Rooms()[0].Name, "Far");
  // Candidates count from 0, so 1 shows that the list came from the second host.
  EXPECT_EQ(browser->hostCandidate, 1);

  a.net.Disconnect(a.server);
  // The room must be gone from the relay before the next query, or "Far" could still be listed.
  ASSERT_TRUE(Pump([&] { return second.Rooms().empty(); }, {&a}));
  ASSERT_TRUE(Query());
  // An empty answer from both hosts is a valid result and replaces the old list, unlike a failed
  // query, which keeps it.
  EXPECT_TRUE(browser->Rooms().empty());
  EXPECT_EQ(browser->Status(), "No Internet rooms are running.");
}

TEST_F(Browser, HostileAnswersAreRefusedWithAMessageAndTheListIsKept) {
  std::vector<uint8_t> cut = Response({{"Cave", 1, "S"}});
  // The header still announces one room, but the frame now ends six bytes early.
  cut.resize(cut.size() - 6);
  std::vector<uint8_t> huge = Response({});
  // Bytes 5 to 8 hold the room count, low byte first: FF FF FF 3F is 0x3FFFFFFF, or 1,073,741,823.
  // It is positive as a signed 32-bit number, so a check for negative counts would let it through.
  huge[5] = 0xFF, huge[6] = 0xFF, huge[7] = 0xFF, huge[8] = 0x3F;  // a billion rooms in nine bytes
  std::vector<uint8_t> badText = Response({{"Cave", 1, "S"}});
  // The name's text starts at byte 10, so this overwrites "Ca". 0xC3 opens a two-byte sequence,
  // and 0x28 is no continuation byte.
  badText[10] = 0xC3, badText[11] = 0x28;  // the name is not UTF-8
  struct Case {
    const char* what;
    std::vector<uint8_t> reply;
    const char* status;
  } cases[] = {
      {"another protocol", Response({{"Cave", 1, "S"}}, true, 8999), "Room-list parse failed: server protocol 8999 != 9000"},
      {"cut short", cut, "Room-list parse failed: "},
      {"more rooms than bytes", huge, "Room-list parse failed: "},
      {"broken text", badText, "Room-list parse failed: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set afresh for each case, so a list lost in one case cannot hide behind another.
    browser->rooms = {{"Kept", 2, "SampleScene"}};
    FakeRelay& fake = StartFake(c.reply);
    ASSERT_TRUE(Query());
    EXPECT_EQ(fake.requests, 1);  // a parse failure tries no other candidate
    // rfind from position 0 tests for a prefix: the protocol case gives its whole message, the
    // others leave the detail after the colon open.
    EXPECT_EQ(browser->Status().rfind(c.status, 0), 0u) << browser->Status();
    ASSERT_EQ(browser->Rooms().size(), 1u);
    EXPECT_EQ(browser->Rooms()[0].Name, "Kept");
    // Frees the port for the next case's fake.
    fakes.clear();
  }
}

TEST_F(Browser, AnswersAreBoundedAndCleaned) {
  std::vector<ZQRoomEntry> many;
  // Player counts run from 0 to 6. Rooms with six are 6, 13, 20 and so on; compared as text, "Room
  // 104" (104 = 14 * 7 + 6) comes before all of them, so it is expected first.
  for (int i = 0; i < 300; ++i) many.push_back({"Room " + std::to_string(i), i % 7, "S"});
  // Differs from the 7 that Response sends, so the first case shows the count being replaced. The
  // second sends none and expects that 7 again, so the cases depend on their order.
  browser->plazaPlayers = 3;
  struct Case {
    const char* what;
    std::vector<ZQRoomEntry> rooms;
    bool plaza;
    size_t count;
    const char* first;
    int firstPlayers;
    int plazaAfter;
  } cases[] = {
      {"300 rooms", many, true, 256, "Room 104", 6, 7},
      {"blank names and wild counts", {{"  ", 9, "S"}, {"Low", -5, "S"}, {"High", 50000, "S"}}, false, 2, "High", 9999, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartFake(Response(c.rooms, c.plaza));
    ASSERT_TRUE(Query());
    // The 300 rooms are capped at 256. In the second case the blank name is dropped, leaving two
    // of three, and 50000 players are read as 9999.
    ASSERT_EQ(browser->Rooms().size(), c.count) << browser->Status();
    EXPECT_EQ(browser->Rooms()[0].Name, c.first);
    EXPECT_EQ(browser->Rooms()[0].Players, c.firstPlayers);
    EXPECT_EQ(browser->PlazaPlayers(), c.plazaAfter);  // no trailing count leaves it as it was
    fakes.clear();
  }
  // Looks at the last case's list, where "Low" was sent with -5 players and sorts behind "High".
  EXPECT_EQ(browser->Rooms().back().Players, 0);  // a negative count reads 0
}

}  // namespace
