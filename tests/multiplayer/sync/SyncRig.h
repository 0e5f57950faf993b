#pragma once
// A bare layer for the world sync tests: a grid of chunks with plain tiles,
// built directly in the active scene (no generation).
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tilemap/Tilemap.h"
#include "world/BlockInfo.h"
#include "world/WorldGeneration.h"

namespace sync_rig {

inline WorldGeneration* MakeLayer(uint32_t cx, uint32_t cy, int biome) {
  eng::GameObject* go = eng::GameObject::Create("World");
  WorldGeneration* w = go->AddComponent<WorldGeneration>();
  w->SetEnabled(false);
  w->chunkWidth = cx;
  w->chunkHeight = cy;
  w->biomeDepth = biome;
  w->amountOfLayers = 12;
  w->tiles.assign(BlockInfo::kBlockCount, nullptr);
  for (int id = 1; id < BlockInfo::kBlockCount; ++id) {
    auto t = std::make_shared<eng::Tile>();
    t->sprite = eng::Sprite::Solid(4, 4, eng::Color::gray());
    w->tiles[static_cast<size_t>(id)] = t;
  }
  w->worldBlocks.clear();
  w->InstantiateChunks();
  return w;
}

}  // namespace sync_rig

#include <functional>
#include <string>
#include <vector>

#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

namespace sync_rig {

// The extension texts a raw peer received that begin with `prefix`.
inline std::vector<std::string> TextsWith(const net_rig::RawPeer& p, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& t : p.Texts())
    if (t.rfind(prefix, 0) == 0) out.push_back(t);
  return out;
}

// A raw peer standing in for the host of a session.
struct RawHost : net_rig::RawPeer {
  bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view key) override {
    return key == ZQMultiplayerState::ConnectionKey();
  }
  void OnPeerConnected(eng::NetPeerId p) override {
    connected = true;
    server = p;
  }
};

// The game scene with the session's real wiring: the extension layer and the
// runtime object with its modules.
class SessionTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    ZQMultiplayerExtensions::Install();
    rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
    engine().LoadScene("SampleScene");
    step(2);
  }
  bool Pump(const std::function<bool()>& done, std::vector<net_rig::RawPeer*> peers) {
    return net_rig::RunFrames(engine(), [&] {
      for (net_rig::RawPeer* p : peers) p->net.PollEvents();
      return done();
    });
  }
  // A few frames for what should not arrive.
  void Settle(std::vector<net_rig::RawPeer*> peers, int frames = 10) {
    for (int i = 0; i < frames; ++i) Pump([] { return true; }, peers);
  }
  // Hosts and lets a raw client in as player 2.
  void HostWithRawClient(net_rig::RawPeer& c) {
    // A port found free may be taken by a parallel test before the host binds it: try another.
    uint16_t port = 0;
    bool hosting = false;
    for (int attempt = 0; attempt < 5 && !hosting; ++attempt) hosting = rt->StartHost(port = net_rig::FreePort(), "Host");
    ASSERT_TRUE(hosting);
    c.server = c.net.Connect("127.0.0.1", port, ZQMultiplayerState::ConnectionKey());
    ASSERT_TRUE(Pump([&] { return c.connected; }, {&c}));
    c.Send(ZQSessionFrames::BuildHello(net_rig::Hello("Digger")));
    ASSERT_TRUE(Pump([&] { return c.Got(ZQMessageType::Welcome); }, {&c}));
  }
  // Joins a raw host as player 2.
  void JoinRawHost(RawHost& host) {
    ASSERT_TRUE(rt->StartClient("127.0.0.1", host.net.LocalPort(), "Client"));
    ASSERT_TRUE(Pump([&] { return host.connected && host.frames.size() >= 1; }, {&host}));
    host.Send(ZQSessionFrames::BuildWelcome(2, 1234, 1, "SampleScene"));
    ASSERT_TRUE(Pump([&] { return ZQMultiplayerState::LocalPlayerId == 2; }, {&host}));
  }
  ZQMultiplayerRuntime* rt = nullptr;
};

}  // namespace sync_rig
