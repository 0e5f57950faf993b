// LAN room discovery on loopback: the module on the runtime object hears its
// own advertisements and raw datagrams from a stand-in device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>

#include "LocalRig.h"
#include "engine/core/Engine.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/local/ZQLanDiscovery.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "support/EngineFixture.h"

namespace {

using S = ZQMultiplayerState;
using L = ZQLanDiscovery;
using local_rig::RawDevice;

class LanDiscovery : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    port = local_rig::FreeUdpPort();
    L::Net() = {port, "127.0.0.1", "127.0.0.1", false};
    eng::Engine::RegisterScene("PreGen", [](eng::Scene&) {});
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    ZQMultiplayerExtensions::Install();
    rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
    lan = L::Instance;
    ASSERT_NE(lan, nullptr);
    ASSERT_TRUE(lan->HasSocket());
  }
  // Loopback datagrams arrive at once; a short sleep lets the kernel hand them on.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::string Room(int gamePort, const std::string& players, const std::string& name, int protocol = 9000) {
    return "ZQVD85|ROOM|" + std::to_string(protocol) + "|" + std::to_string(gamePort) + "|" + players + "|" + name +
           "|Hoster|Android|1.0";
  }
  uint16_t port = 0;
  ZQMultiplayerRuntime* rt = nullptr;
  L* lan = nullptr;
};

TEST_F(LanDiscovery, AHostAdvertisesItsRoomAndAnswersProbesAndPunches) {
  engine().LoadScene("SampleScene");
  step(2);
  S::SetRoomName(std::string(30, 'r') + "|" + std::string(29, 's'));  // 60 characters with a bar
  uint16_t game = net_rig::FreePort();
  ASSERT_TRUE(rt->StartHost(game, "Digger"));
  Frames(5);
  // The host hears its own broadcast like any other.
  auto rooms = lan->GetRoomsSnapshot();
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0]->Address, "127.0.0.1");
  EXPECT_EQ(rooms[0]->Port, game);
  EXPECT_EQ(rooms[0]->RoomName, std::string(30, 'r') + " " + std::string(9, 's'));
  EXPECT_EQ(rooms[0]->HostName, "Digger");
  EXPECT_EQ(rooms[0]->Platform, "Android");
  EXPECT_EQ(rooms[0]->Players, 1);

  // A probe is answered to its sender alone.
  RawDevice other;
  other.Send(port, "ZQVD85|DISCOVER|9000");
  Frames(3);
  auto got = other.Drain();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].rfind("ZQVD85|ROOM|9000|" + std::to_string(game) + "|1|", 0), 0u) << got[0];

  // A join punch opens the host's firewall toward the client's game port.
  RawDevice clientGame;
  other.Send(port, "ZQVD85|PUNCH|9000|" + std::to_string(clientGame.Port()) + "|" + std::to_string(game));
  other.Send(port, "ZQVD85|PUNCH|9000|0|1");  // no such port: nothing
  Frames(3);
  // The marker leaves from the session socket, as its unconnected message.
  auto punch = clientGame.Drain();
  ASSERT_EQ(punch.size(), 1u);
  EXPECT_TRUE(eng::EndsWith(punch[0], "ZQ-LAN-PUNCH|9000")) << punch[0];
  EXPECT_EQ(other.Drain().size(), 1u);
}

TEST_F(LanDiscovery, TheTableKeepsOneCheckedRecordPerRoomForFourAndAHalfSeconds) {
  engine().LoadScene("PreGen");
  step(2);
  RawDevice host;
  host.Send(port, Room(7001, "x", "Alpha%20Room"));
  host.Send(port, Room(7002, "0", "%20%20"));
  host.Send(port, Room(7003, "100", "Gamma"));
  for (const std::string& bad : {Room(0, "2", "Zero"), Room(65536, "2", "High"), Room(7004, "2", "Old", 9001),
                                 std::string("ZQVD85|ROOM|9000|7005|2|Short|Hoster|Android"),
                                 std::string("ZQVD99|ROOM|9000|7006|2|Other|H|A|1")})
    host.Send(port, bad);
  Frames(3);
  auto rooms = lan->GetRoomsSnapshot();
  ASSERT_EQ(rooms.size(), 3u);
  // Sorted by room name: "Alpha Room", "Gamma", "ZQ Room".
  EXPECT_EQ(rooms[0]->RoomName, "Alpha Room");
  EXPECT_EQ(rooms[0]->Players, 1);
  EXPECT_EQ(rooms[1]->RoomName, "Gamma");
  EXPECT_EQ(rooms[1]->Players, 32);
  EXPECT_EQ(rooms[2]->RoomName, "ZQ Room");
  EXPECT_EQ(rooms[2]->Players, 1);

  // The same address and port: one record, the newer one.
  host.Send(port, Room(7001, "5", "Alpha%20Again"));
  Frames(2);
  EXPECT_EQ(lan->RoomCount(), 3);
  EXPECT_EQ(lan->GetRoomsSnapshot()[0]->RoomName, "Alpha Again");

  // Not hosting: a probe is not answered.
  host.Send(port, "ZQVD85|DISCOVER|9000");
  Frames(3);
  for (const std::string& t : host.Drain()) EXPECT_EQ(t.find("|ROOM|"), std::string::npos) << t;

  // A room leaves once more than 4.5 s passed since its last advertisement.
  step(60 * 4, 1.0f / 60.0f);
  host.Send(port, Room(7003, "3", "Gamma"));
  Frames(2);
  step(40, 1.0f / 60.0f);  // 4.6 s since the first three
  rooms = lan->GetRoomsSnapshot();
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0]->Port, 7003);

  lan->RefreshNow();
  EXPECT_EQ(lan->RoomCount(), 0);
}

TEST(LanDiscoveryText, FieldsAreCleanedCutAndEscaped) {
  EXPECT_EQ(L::EncodeText(" a|b\r\nc "), "a%20b%20%20c");
  EXPECT_EQ(L::EncodeText(std::string(45, 'x')), std::string(40, 'x'));
  EXPECT_EQ(L::EncodeText("방"), "%EB%B0%A9");
  EXPECT_EQ(L::DecodeText("%EB%B0%A9%20", "ZQ Room"), "방");
  EXPECT_EQ(L::DecodeText("", "Host"), "Host");
}

}  // namespace
