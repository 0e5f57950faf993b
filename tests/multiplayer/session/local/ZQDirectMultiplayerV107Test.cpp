// The direct device link: one game's link module against a second link on
// loopback that plays the other device, frame by frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQPlayerPose.h"
#include "multiplayer/session/ZQSessionWire.h"
#include "multiplayer/session/local/ZQDirectMultiplayerV107.h"
#include "multiplayer/session/SessionRig.h"
#include "multiplayer/sync/SyncRig.h"

namespace {

using D = ZQDirectMultiplayerV107;
using S = ZQMultiplayerState;

// The other device: its link and the frames it writes and reads.
struct PeerDevice {
  ZQLoopbackDirectLink link{0, 0};
  PeerDevice() {
    link.Initialize();
    link.Start();
  }
  void Send(const std::vector<uint8_t>& f) { link.SendBase64(eng::Base64Encode(f.data(), f.size())); }
  static std::vector<uint8_t> Hello(const std::string& id, bool playing, int32_t protocol = D::Protocol,
                                    int32_t seed = 4242, bool online = false, int32_t playerId = -1) {
    ZQByteWriter w;
    w.WriteByte(D::MsgHello);
    w.WriteInt32(protocol);
    w.WriteSafeString(id, 64);
    w.WriteSafeString("Miner", 64);
    w.WriteByte(playing);
    w.WriteByte(online);
    w.WriteInt32(seed);
    w.WriteInt32(playerId);
    w.WriteSafeString(playing ? "SampleScene" : "PreGen", 64);
    return w.Take();
  }
  static std::vector<uint8_t> Pose(int32_t claimedCount, const std::vector<uint8_t>& bytes) {
    ZQByteWriter w;
    w.WriteByte(D::MsgPose);
    w.WriteInt32(1);
    w.WriteSafeString("Miner", 64);
    w.WriteInt32(claimedCount);
    for (uint8_t b : bytes) w.WriteByte(b);
    return w.Take();
  }
  static std::vector<uint8_t> Text(uint8_t type, const std::string& text) {
    ZQByteWriter w;
    w.WriteByte(type);
    w.WriteSafeString(text, 4096);
    return w.Take();
  }
  // The frames the module sent since the last call, decoded.
  std::vector<std::string> Received() {
    std::vector<std::string> out;
    for (std::string f = link.PollBase64(); !f.empty(); f = link.PollBase64()) {
      std::string raw;
      if (eng::Base64Decode(f, raw)) out.push_back(raw);
    }
    return out;
  }
};

class DirectLink : public sync_rig::SessionTest {
 protected:
  void SetUp() override {
    sync_rig::SessionTest::SetUp();
    eng::Engine::RegisterScene("PreGen", [](eng::Scene&) {});
    setenv(ZQLoopbackDirectLink::SettingVariable, ("0:" + std::to_string(peer.link.LocalPort())).c_str(), 1);
  }
  void TearDown() override {
    unsetenv(ZQLoopbackDirectLink::SettingVariable);
    sync_rig::SessionTest::TearDown();
  }
  // Creates the module with a device id; the test's link then points at it.
  D* Create(const std::string& deviceId) {
    ZQPrefs::SetString(D::DeviceIdKey, deviceId);
    D::EnsureCreated();
    D* d = D::instance;
    auto* link = dynamic_cast<ZQLoopbackDirectLink*>(d->plugin.get());
    EXPECT_NE(link, nullptr);
    if (link) peer.link.SetPeerPort(link->LocalPort());
    return d;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      peer.link.IsConnected();  // the other device's keep-alive
      step(1);
    }
  }
  bool Until(const std::function<bool()>& done, int frames = 240) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  void Load(const char* scene) {
    engine().LoadScene(scene);
    step(2);
  }
  PeerDevice peer;
};

TEST_F(DirectLink, TheDeviceIdAndTheSyntheticIds) {
  EXPECT_EQ(D::SyntheticPlayerId(""), 1666136261);
  // FNV-1a of "abc" is 0x1a47e90b.
  EXPECT_EQ(D::SyntheticPlayerId("abc"), 1500000000 + static_cast<int32_t>(0x1a47e90bu % 400000000u));
  ZQPrefs::SetString(D::DeviceIdKey, "");
  std::string made = D::ReadOrMakeDeviceId();
  EXPECT_EQ(made.size(), 32u);
  EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(D::ReadOrMakeDeviceId(), made);
  ZQPrefs::SetString(D::DeviceIdKey, "");
  EXPECT_NE(D::ReadOrMakeDeviceId(), made);
  EXPECT_EQ(D::PercentEncode("A b/ü~"), "A%20b%2F%C3%BC~");
}

TEST_F(DirectLink, BothInTheMenuTheLowerIdHostsAndARunStartsSoonAfter) {
  Load("PreGen");
  D* d = Create("0f000000000000000000000000000000");
  EXPECT_EQ(d->gameObject()->name(), D::ObjectName);
  S::SessionSeed = 0;
  // The module's hello reaches the other device with its id and the menu state.
  ASSERT_TRUE(Until([&] {
    for (const std::string& f : peer.Received())
      if (!f.empty() && f[0] == D::MsgHello) {
        ZQByteReader r({reinterpret_cast<const uint8_t*>(f.data()), f.size()});
        r.ReadByte("t");
        EXPECT_EQ(r.ReadInt32("p"), D::Protocol);
        EXPECT_EQ(r.ReadSafeString("id", 64), "0f000000000000000000000000000000");
        r.ReadSafeString("name", 64);
        EXPECT_EQ(r.ReadByte("playing"), 0);
        return true;
      }
    return false;
  }));
  EXPECT_TRUE(D::IsNegotiating());
  EXPECT_EQ(D::PhysicalTransport(), "loopback");
  peer.Send(PeerDevice::Hello("a3000000000000000000000000000000", false));
  ASSERT_TRUE(Until([] { return D::SessionActive(); }));
  EXPECT_TRUE(D::IsDirectHost());
  EXPECT_TRUE(D::OverrideRuntimeIdentity());
  EXPECT_EQ(D::LocalPlayerId(), 1);
  EXPECT_EQ(S::Role, ZQMultiplayerRole::Host);
  EXPECT_EQ(S::LocalPlayerId, 1);
  EXPECT_TRUE(S::Enabled);
  EXPECT_GE(S::SessionSeed, 100000);
  EXPECT_EQ(rt->GetPlayerNamePublic(2), "Miner");
  EXPECT_TRUE(d->startRunPending);
  Frames(15);  // 0.25 s
  EXPECT_FALSE(d->startRunPending);

  // Poses: a claimed 2,000,000 bytes is dropped, a real pose goes under the peer's id.
  peer.Send(PeerDevice::Pose(2000000, {1, 2, 3}));
  Frames(5);
  EXPECT_EQ(rt->pendingRemotePoses.count(2), 0u);
  ZQByteWriter pw;
  ZQPlayerPose{}.Write(pw);
  peer.Send(PeerDevice::Pose(static_cast<int32_t>(pw.bytes().size()), pw.bytes()));
  ASSERT_TRUE(Until([&] { return rt->pendingRemotePoses.count(2) == 1; }, 30));
  // With no transport of its own the session still finds this device's body: the peer's
  // puppet shows, this body's poses go over the link, and the loading screen goes.
  Load("SampleScene");  // the run the session started
  EXPECT_TRUE(rt->IsLoading());
  rig::MakeBody(0);
  peer.Received();
  peer.Send(PeerDevice::Pose(static_cast<int32_t>(pw.bytes().size()), pw.bytes()));
  ASSERT_TRUE(Until([&] { return rt->RemotePlayer(2) != nullptr; }, 60));
  EXPECT_FALSE(rt->IsLoading());
  ASSERT_TRUE(Until([&] {
    for (const std::string& f : peer.Received())
      if (!f.empty() && f[0] == D::MsgPose) return true;
    return false;
  }, 30)) << "this device's pose reaches the other";

  // Pulling the link ends the session: the role and id go back.
  peer.link.SetSilenced(true);
  ASSERT_TRUE(Until([] { return !D::SessionActive(); }, 200));
  EXPECT_EQ(S::Role, ZQMultiplayerRole::None);
  EXPECT_EQ(S::LocalPlayerId, -1);
  EXPECT_FALSE(D::IsNegotiating());
  // The link back: a session begins from the peer data kept, before any new hello.
  peer.link.SetSilenced(false);
  ASSERT_TRUE(Until([] { return D::SessionActive(); }, 60));
  EXPECT_TRUE(D::IsDirectHost());
}

TEST_F(DirectLink, TheHigherIdBecomesTheGuestWithThePeersSeedAndFollowsItsScenes) {
  Load("PreGen");
  D* d = Create("a3000000000000000000000000000000");
  peer.Send(PeerDevice::Hello("0f000000000000000000000000000000", false, D::Protocol - 1));
  Frames(20);
  EXPECT_EQ(d->peerDeviceId, "");  // another protocol: nothing kept
  EXPECT_FALSE(D::SessionActive());
  peer.Send(PeerDevice::Hello("0f000000000000000000000000000000", false, D::Protocol, 777777));
  ASSERT_TRUE(Until([] { return D::SessionActive(); }));
  EXPECT_FALSE(D::IsDirectHost());
  EXPECT_EQ(D::LocalPlayerId(), 2);
  EXPECT_EQ(d->remoteId, 1);
  EXPECT_EQ(S::Role, ZQMultiplayerRole::Client);
  EXPECT_EQ(S::SessionSeed, 777777);
  // A guest of the link is never welcomed by a server, and does not wait for it.
  EXPECT_FALSE(rt->IsConnecting());
  // "PreGen" loads nothing; the host's game scene is loaded.
  peer.Send(PeerDevice::Text(D::MsgScene, "PreGen"));
  peer.Send(PeerDevice::Text(D::MsgScene, "NoSuchScene"));
  Frames(5);
  EXPECT_EQ(engine().activeScene()->name(), "PreGen");
  peer.Send(PeerDevice::Text(D::MsgScene, "SampleScene"));
  ASSERT_TRUE(Until([&] { return engine().activeScene()->name() == "SampleScene"; }, 30));
  // A bye ends it; the stored hello stays, so the decision runs again at once:
  // this device now plays and the peer's last hello was from the menu, so it hosts.
  peer.Send({D::MsgBye});
  ASSERT_TRUE(Until([] { return D::IsDirectHost(); }, 30));
  EXPECT_EQ(D::LocalPlayerId(), 1);
  EXPECT_EQ(S::Role, ZQMultiplayerRole::Host);
}

// The host may pick its seed only when it begins the session, after the hello the
// guest began with: the guest waits for the seed before it starts its run.
TEST_F(DirectLink, AGuestStartsItsRunOnlyWithTheHostsSeed) {
  Load("PreGen");
  D* d = Create("a3000000000000000000000000000000");
  S::SessionSeed = 31337;  // this device's own, from an earlier run
  peer.Send(PeerDevice::Hello("0f000000000000000000000000000000", false, D::Protocol, 0));
  ASSERT_TRUE(Until([] { return D::SessionActive(); }));
  EXPECT_FALSE(D::IsDirectHost());
  Frames(30);  // 0.5 s: past the run start's 0.2 s
  EXPECT_TRUE(d->startRunPending);
  EXPECT_EQ(S::SessionSeed, 31337);
  peer.Send(PeerDevice::Hello("0f000000000000000000000000000000", false, D::Protocol, 555555));
  ASSERT_TRUE(Until([&] { return !d->startRunPending; }, 30));
  EXPECT_EQ(S::SessionSeed, 555555);
}

TEST_F(DirectLink, WhoPlaysHostsAndTwoPlayingDevicesStayApart) {
  // Both playing: no session.
  Load("SampleScene");
  D* d = Create("ff000000000000000000000000000000");
  peer.Send(PeerDevice::Hello("00000000000000000000000000000000", true));
  Frames(30);
  EXPECT_EQ(d->peerDeviceId, "00000000000000000000000000000000");
  EXPECT_FALSE(D::SessionActive());
  // The peer back in the menu: this device, in a run, hosts whatever the ids.
  peer.Send(PeerDevice::Hello("00000000000000000000000000000000", false));
  ASSERT_TRUE(Until([] { return D::SessionActive(); }));
  EXPECT_TRUE(D::IsDirectHost());
  EXPECT_FALSE(d->startRunPending);  // not in the menu: no run to start
  // Back in the menu with an overridden identity the session is dropped, and
  // with both in the menu the next decision makes the higher id the guest.
  int sceneHook = engine().AddSceneLoadedListener([&](const std::string&, eng::LoadSceneMode) {
    EXPECT_FALSE(d->sessionActive);
    EXPECT_EQ(d->localId, -1);
  });
  Load("PreGen");
  engine().RemoveSceneLoadedListener(sceneHook);
  ASSERT_TRUE(Until([] { return D::SessionActive(); }, 10));
  EXPECT_FALSE(D::IsDirectHost());
  EXPECT_EQ(D::LocalPlayerId(), 2);
}

TEST_F(DirectLink, AnOnlineHostIsTheGatewayOfItsGuest) {
  Load("SampleScene");
  ASSERT_TRUE(rt->StartHost(net_rig::FreePort(), "Host"));
  const std::string guest = "00000000000000000000000000000000";
  D* d = Create("ff000000000000000000000000000000");
  peer.Send(PeerDevice::Hello(guest, false));
  ASSERT_TRUE(Until([] { return D::SessionActive(); }));
  EXPECT_TRUE(d->gatewayOnline);
  EXPECT_FALSE(D::OverrideRuntimeIdentity());
  EXPECT_EQ(d->directGuestId, D::SyntheticPlayerId(guest));
  EXPECT_EQ(d->remoteId, d->directGuestId);
  EXPECT_EQ(d->localId, 1);
  ASSERT_TRUE(Until([&] { return d->gatewayGuestRegistered; }, 10));
  ZQByteWriter pw;
  ZQPlayerPose{}.Write(pw);
  peer.Send(PeerDevice::Pose(static_cast<int32_t>(pw.bytes().size()), pw.bytes()));
  ASSERT_TRUE(Until([&] { return rt->pendingRemotePoses.count(d->directGuestId) == 1; }, 30));
}

}  // namespace
