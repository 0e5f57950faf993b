// Frames from a player to the relay over the real transport: a client that
// said Hello in a room sends each input as a frame (and as an extension
// payload); the relay refuses what it cannot use, keeps its rooms within their
// bounds and keeps running. A client the relay sends away joins again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/net/NetManager.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQSessionFrames.h"
#include "relay/RelayServer.h"

namespace {

struct Player : eng::NetListener {
  bool connected = false, gone = false;
  bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view) override { return false; }
  void OnPeerConnected(eng::NetPeerId) override { connected = true; }
  void OnPeerDisconnected(eng::NetPeerId, eng::NetDisconnectReason) override { gone = true; }
};

struct Rig {
  RelayServer relay;
  Player player;
  eng::NetManager net;
  eng::NetPeerId peer = 0;
  float now = 0;
  Rig() : relay(Config()), net(player, NetConfig()) {
    if (!relay.Start() || !net.Start(0, "127.0.0.1")) std::abort();
  }
  static RelayConfig Config() {
    RelayConfig cfg;
    cfg.port = 0;
    cfg.maxRoomPlayers = 4;
    cfg.maxExplorationSaveBytes = 64 * 1024;
    return cfg;
  }
  static eng::NetConfig NetConfig() {
    eng::NetConfig cfg;
    cfg.frameFlush = false;
    cfg.maxMessageBytes = ZQMaxFrameBytes;
    return cfg;
  }
  void Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
      net.PollEvents();
      net.Flush();
      now += 0.02f;
      relay.Poll(now);
    }
  }
  // Connects and says Hello in a room (again after the relay sent it away).
  void Join() {
    if (peer && player.connected && !player.gone) return;
    if (peer) net.Disconnect(peer);
    Pump(2);
    player = Player{};
    peer = net.Connect("127.0.0.1", relay.Port(), ZQMultiplayerState::DefaultConnectionKeys().front());
    for (int i = 0; i < 500 && !player.connected && !player.gone; ++i) Pump(1);
    if (!player.connected) std::abort();  // the relay must keep admitting players
    ZQHelloFrame hello;
    hello.protocol = ZQSessionFrames::Protocol;
    hello.playerName = "Fuzz";
    hello.gameMode = 1;
    hello.roomName = "Fuzz";
    net.Send(peer, ZQSessionFrames::BuildHello(hello), 0, eng::NetDelivery::ReliableOrdered);
    for (int i = 0; i < 500 && !relay.Rooms().count("room:Fuzz"); ++i) Pump(1);
    if (!relay.Rooms().count("room:Fuzz")) std::abort();  // the relay must keep seating players
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > ZQMaxFrameBytes) return 0;
  static Rig* rig = new Rig();
  rig->Join();
  const std::vector<uint8_t> frame(data, data + size);
  rig->net.Send(rig->peer, frame, 0, eng::NetDelivery::ReliableOrdered);
  rig->net.Send(rig->peer, ZQSessionFrames::BuildExtension(std::string(frame.begin(), frame.end())), 0,
                eng::NetDelivery::ReliableOrdered);
  rig->Pump(3);
  if (!rig->relay.IsRunning()) std::abort();
  for (const auto& [room, ids] : rig->relay.Rooms())
    if (ids.size() > 4) std::abort();  // a room never holds more than its bound
  return 0;
}
