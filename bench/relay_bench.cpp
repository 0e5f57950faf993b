// One relay with 16 clients on loopback, each sending 20 poses a second and a
// chat line every second, for RELAY_BENCH_SECONDS (default 60). Reports the
// relayed latency of poses (client -> relay -> every other client) and of chat
// requests (client -> relay -> authority), median and 99th percentile, and how
// many clients dropped. The baseline is one direct hop between two peers on
// the same loopback, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/NetManager.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQSessionFrames.h"
#include "relay/RelayServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// `atof` gives 0 for text that is not a number, so "abc", "0" and "-5" all fall back to 60
// seconds.
double Seconds() {
  const char* e = std::getenv("RELAY_BENCH_SECONDS");
  double s = e ? std::atof(e) : 60.0;
  return s > 0 ? s : 60.0;
}

// One network endpoint that measures latency from the payload itself: the sender writes its
// `NowMs` into the message and the receiver subtracts it from its own. This needs no clock
// exchange, but holds only while all peers live in one process and were given the same `origin`.
// The latency vectors belong to the caller, and a null pointer means that this peer records
// nothing.
struct Peer : eng::NetListener {
  eng::NetManager net{*this};
  eng::NetPeerId server = 0;
  bool connected = false, dropped = false, welcomed = false;
  int32_t id = 0;
  Clock::time_point origin;
  std::vector<double>* poseLatency = nullptr;
  std::vector<double>* chatLatency = nullptr;
  explicit Peer(Clock::time_point o) : origin(o) { net.Start(0, "127.0.0.1"); }
  double NowMs() const { return std::chrono::duration<double, std::milli>(Clock::now() - origin).count(); }
  bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view) override { return true; }
  void OnPeerConnected(eng::NetPeerId p) override {
    connected = true;
    // A connecting peer already has `server` from `Connect`; one that only listens takes the first
    // peer that reaches it.
    if (!server) server = p;
  }
  void OnPeerDisconnected(eng::NetPeerId, eng::NetDisconnectReason) override { dropped = true; }
  void OnReceive(eng::NetPeerId, std::span<const uint8_t> d, int, eng::NetDelivery) override {
    if (d.empty()) return;
    auto type = static_cast<ZQMessageType>(d[0]);
    if (type == ZQMessageType::Welcome) {
      ZQWelcomeFrame w;
      if (ZQSessionFrames::ReadWelcome(d, w)) id = w.playerId;
      welcomed = true;
    } else if (type == ZQMessageType::PlayerStateRelay || type == ZQMessageType::PlayerState) {
      ZQStateRelayFrame r;
      ZQPlayerPose pose;
      // Through the relay a pose arrives wrapped in a relay frame, on the direct hop as the plain
      // player state. The comma expression copies the wrapped pose out and yields true, so both
      // paths end in `pose`.
      bool ok = type == ZQMessageType::PlayerStateRelay ? (ZQSessionFrames::ReadStateRelay(d, r) && (pose = r.pose, true))
                                                       : ZQSessionFrames::ReadPlayerState(d, pose);
      if (ok && poseLatency) poseLatency->push_back(NowMs() - pose.RootPosition.x);
    } else if (type == ZQMessageType::Extension) {
      std::string t;
      if (ZQSessionFrames::ReadExtension(d, t) && t.starts_with("DSREQ|") && chatLatency) {
        size_t at = t.find("CHAT|");
        // Skips the five characters of "CHAT|" to reach the send time; `atof` stops at the first
        // character after the number.
        if (at != std::string::npos) chatLatency->push_back(NowMs() - std::atof(t.c_str() + at + 5));
      }
    }
  }
  void SendPose() {
    ZQPlayerPose p;
    // The send time travels as the x position. As a float it still resolves about 0.004 ms after
    // 60 seconds, far below the latencies of interest.
    p.RootPosition = {static_cast<float>(NowMs()), 0};
    net.Send(server, ZQSessionFrames::BuildPlayerState(p), 0, eng::NetDelivery::Unreliable);
  }
};

// Takes the samples by value, so sorting leaves the caller's order alone. The index is q * size
// rounded down: 50 samples at 0.99 give 49, the last one. The clamp keeps q = 1 in range, and a
// result of 0 may simply mean that no samples arrived.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void BM_RelaySixteenClients(benchmark::State& state) {
  for (auto _ : state) {
    RelayConfig cfg;
    cfg.port = 0;
    cfg.maxRoomPlayers = 16;
    RelayServer server(cfg);
    if (!server.Start()) {
      state.SkipWithError("the relay could not start");
      return;
    }
    std::atomic<bool> stop{false};
    auto origin = Clock::now();
    // The relay runs on its own thread, as the clients are all driven from this one. Its 500
    // microsecond sleep between polls is part of the measured latency.
    std::thread serverThread([&] {
      while (!stop) {
        server.Poll(std::chrono::duration<float>(Clock::now() - origin).count());
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
    // Declared before `peers`, which hold pointers to them, so they are destroyed after the peers.
    std::vector<double> poseLat, chatLat;
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < 16; ++i) {
      auto p = std::make_unique<Peer>(origin);
      p->poseLatency = &poseLat;
      p->chatLatency = &chatLat;
      p->server = p->net.Connect("127.0.0.1", server.Port(), ZQMultiplayerState::ConnectionKey());
      peers.push_back(std::move(p));
    }
    auto pollAll = [&] {
      for (auto& p : peers) {
        p->net.PollEvents();
        p->net.Flush();
      }
    };
    // Clients join one at a time, and connecting and being welcomed share one 5 second limit.
    // Every peer is polled during the waits, so those already joined stay serviced.
    for (auto& p : peers) {
      auto until = Clock::now() + std::chrono::seconds(5);
      while (!p->connected && Clock::now() < until) pollAll();
      ZQHelloFrame h;
      h.protocol = ZQSessionFrames::Protocol;
      h.playerName = "Bench";
      h.gameMode = 1;
      h.roomName = h.roomName2 = "Bench";
      p->net.Send(p->server, ZQSessionFrames::BuildHello(h), 0, eng::NetDelivery::ReliableOrdered);
      while (!p->welcomed && Clock::now() < until) pollAll();
    }
    const double seconds = Seconds();
    auto start = Clock::now();
    int tick = 0;
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
      for (auto& p : peers) p->SendPose();
      // 20 ticks of 50 ms make the one second between chat lines, the first at tick 0. Peer 0, the
      // first to join, sends none.
      if (tick % 20 == 0)
        for (size_t i = 1; i < peers.size(); ++i)
          peers[i]->net.Send(peers[i]->server,
                             ZQSessionFrames::BuildExtension("CHAT|" + std::to_string(peers[i]->NowMs())), 0,
                             eng::NetDelivery::ReliableOrdered);
      ++tick;
      // Counted from `start`, not from now, so a late tick does not push back the later ones: tick
      // 3 is due at 150 ms however long tick 2 took.
      auto next = start + std::chrono::milliseconds(50 * tick);
      while (Clock::now() < next) {
        pollAll();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    }
    // The thread uses `server`, `stop` and `origin` by reference, so it must be joined before they
    // go out of scope.
    stop = true;
    serverThread.join();
    int dropped = 0;
    for (auto& p : peers) dropped += p->dropped ? 1 : 0;
    state.counters["pose_median_ms"] = Percentile(poseLat, 0.5);
    state.counters["pose_p99_ms"] = Percentile(poseLat, 0.99);
    state.counters["chat_median_ms"] = Percentile(chatLat, 0.5);
    state.counters["chat_p99_ms"] = Percentile(chatLat, 0.99);
    // Counts arrivals, not sends: a pose passed on to 15 other clients adds 15. A full 60 second
    // run therefore tops out near 1200 x 16 x 15 = 288000.
    state.counters["poses_relayed"] = static_cast<double>(poseLat.size());
    state.counters["dropped_clients"] = dropped;
  }
}
BENCHMARK(BM_RelaySixteenClients)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Baseline: one direct hop on the same loopback.
void BM_DirectHopBaseline(benchmark::State& state) {
  for (auto _ : state) {
    auto origin = Clock::now();
    Peer a(origin), b(origin);
    std::vector<double> lat;
    // Only `b` records; `a` just sends.
    b.poseLatency = &lat;
    a.server = a.net.Connect("127.0.0.1", b.net.LocalPort(), "k");
    auto until = Clock::now() + std::chrono::seconds(5);
    while (!a.connected && Clock::now() < until) {
      a.net.PollEvents();
      b.net.PollEvents();
    }
    // 400 poses 5 ms apart take about two seconds. The peers are polled with the same 300
    // microsecond sleep as the relay's clients, so that delay weighs on both measurements.
    for (int i = 0; i < 400; ++i) {
      a.SendPose();
      a.net.Flush();
      auto next = Clock::now() + std::chrono::milliseconds(5);
      while (Clock::now() < next) {
        a.net.PollEvents();
        b.net.PollEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    }
    state.counters["hop_median_ms"] = Percentile(lat, 0.5);
    state.counters["hop_p99_ms"] = Percentile(lat, 0.99);
  }
}
BENCHMARK(BM_DirectHopBaseline)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
