#pragma once
// Loopback helpers of the session tests: a free port, stepping frames until a
// condition holds, the runtime on its object, and a raw peer that speaks
// session frames by hand.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetManager.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQSessionFrames.h"
#include "support/EngineFixture.h"

namespace net_rig {

inline uint16_t FreePort() {
  struct Null : eng::NetListener {
    bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view) override { return false; }
  } l;
  eng::NetManager m(l);
  m.Start(0, "127.0.0.1");
  return m.LocalPort();
}

inline eng::EngineConfig Config(const test::TempDir& dir) {
  eng::EngineConfig cfg;
  cfg.dataDir = dir.path();
  cfg.headless = true;
  cfg.seed = 7;
  cfg.seedSet = true;
  return cfg;
}

inline ZQMultiplayerRuntime* MakeRuntime() {
  eng::GameObject* go = eng::GameObject::Create(ZQMultiplayerRuntime::ObjectName);
  return go->AddComponent<ZQMultiplayerRuntime>();
}

// Steps frames until the condition holds or the real-time limit passes.
inline bool RunFrames(eng::Engine& e, const std::function<bool()>& done, int limitMs = 8000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (std::chrono::steady_clock::now() < until) {
    e.Step(1.0f / 60.0f);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

// Like RunFrames with each frame's 1/60 s taken in real time too: a game whose
// waits are timed in its own seconds against a transport that retries in real
// ones (a reconnect attempt's window against a lost connect request) sees the
// two clocks agree as they do in play.
inline bool RunFramesInRealTime(eng::Engine& e, const std::function<bool()>& done, int limitMs = 8000) {
  const auto frame = std::chrono::microseconds(16667);
  auto next = std::chrono::steady_clock::now();
  const auto until = next + std::chrono::milliseconds(limitMs);
  while (std::chrono::steady_clock::now() < until) {
    e.Step(1.0f / 60.0f);
    if (done()) return true;
    next += frame;
    std::this_thread::sleep_until(std::max(next, std::chrono::steady_clock::now() + std::chrono::milliseconds(1)));
  }
  return done();
}

// A peer driven by hand: it speaks raw frames.
struct RawPeer : eng::NetListener {
  eng::NetManager net{*this};
  eng::NetPeerId server = 0;
  bool connected = false, disconnected = false;
  eng::NetDisconnectReason reason{};
  std::vector<std::vector<uint8_t>> frames;
  explicit RawPeer(const char* bindAddress = "127.0.0.1") { net.Start(0, bindAddress); }
  bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view) override { return false; }
  void OnPeerConnected(eng::NetPeerId) override { connected = true; }
  void OnPeerDisconnected(eng::NetPeerId, eng::NetDisconnectReason r) override {
    disconnected = true;
    reason = r;
  }
  void OnReceive(eng::NetPeerId, std::span<const uint8_t> d, int, eng::NetDelivery) override {
    frames.emplace_back(d.begin(), d.end());
  }
  void Send(const std::vector<uint8_t>& f, eng::NetDelivery d = eng::NetDelivery::ReliableOrdered) {
    net.Send(server, f, 0, d);
  }
  void SendText(const std::string& payload) { Send(ZQSessionFrames::BuildExtension(payload)); }
  bool Got(ZQMessageType t) const {
    for (auto& f : frames)
      if (!f.empty() && f[0] == static_cast<uint8_t>(t)) return true;
    return false;
  }
  // The extension texts received so far, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (auto& f : frames) {
      std::string t;
      if (ZQSessionFrames::ReadExtension(f, t)) out.push_back(t);
    }
    return out;
  }
  bool GotText(const std::string& text) const {
    for (const std::string& t : Texts())
      if (t == text) return true;
    return false;
  }
};

inline ZQHelloFrame Hello(const std::string& name, uint8_t mode = 1, int protocol = 9000,
                          const std::string& room = "") {
  ZQHelloFrame h;
  h.protocol = protocol;
  h.playerName = name;
  h.gameMode = mode;
  h.platformTag = "raw";
  h.roomName = h.roomName2 = room;
  return h;
}

}  // namespace net_rig
