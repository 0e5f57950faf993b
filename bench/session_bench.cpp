// Encode and decode of pose frames (the 15-per-second traffic of every player).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <functional>

#include "multiplayer/session/ZQSessionFrames.h"

namespace {

// Every field follows from the index, so runs encode identical data. Part 2, for example, gets 14,
// -6 and 200 in its first three 16-bit fields and 2 in its last. The 32-bit multiplier is odd, so
// its wrapped products differ for every part. The index times 100 has to fit in int16_t, which
// holds up to 327; the benchmarks go up to 31.
ZQPlayerPose MakePose(int parts) {
  ZQPlayerPose p;
  p.RootPosition = {12.5f, -40.25f};
  p.RootRotation = 3.5f;
  p.RootScale = {-1, 1};
  for (int i = 0; i < parts; ++i)
    p.Parts.push_back({0x9E3779B9u * static_cast<uint32_t>(i + 1), static_cast<int16_t>(i * 7),
                       static_cast<int16_t>(-i * 3), static_cast<int16_t>(i * 100), 1000, 1000, 4,
                       static_cast<int16_t>(i)});
  return p;
}

// The pose is built once outside the loop, so only frame building is timed. Items are frames,
// which makes the reported rate frames per second for 15 or 32 parts.
void BM_EncodeStateRelay(benchmark::State& state) {
  ZQPlayerPose pose = MakePose(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto frame = ZQSessionFrames::BuildStateRelay(3, "Player 3", pose);
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeStateRelay)->Arg(15)->Arg(32);

void BM_DecodeStateRelay(benchmark::State& state) {
  auto frame = ZQSessionFrames::BuildStateRelay(3, "Player 3", MakePose(static_cast<int>(state.range(0))));
  // Kept outside the loop, so each decode after the first writes into an object that already holds
  // a pose.
  ZQStateRelayFrame out;
  for (auto _ : state) {
    bool ok = ZQSessionFrames::ReadStateRelay(frame, out);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(out.pose.Parts.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_DecodeStateRelay)->Arg(15)->Arg(32);

}  // namespace

// --- Loopback measurements -------------------------------------------------------

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetManager.h"
#include "engine/sprite/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// One end of a connection, used as host or client. Since net calls back into this object as its
// listener, a Peer must stay at one address; code that keeps several in a vector holds them by
// unique_ptr.
struct Peer : eng::NetListener {
  eng::NetManager net{*this};
  eng::NetPeerId server = 0;
  bool connected = false;
  size_t received = 0;
  bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view k) override {
    return k == ZQMultiplayerState::ConnectionKey();
  }
  void OnPeerConnected(eng::NetPeerId p) override {
    connected = true;
    // Zero means unset. A client normally has the id from Connect already, while a host keeps the
    // id of the first peer to join.
    if (!server) server = p;
  }
  // Payloads are ignored; the latency loop only watches for this count to change.
  void OnReceive(eng::NetPeerId, std::span<const uint8_t>, int, eng::NetDelivery) override { ++received; }
};

// Polls the peers in turn on the calling thread until done() holds or three seconds pass. The
// condition is tested first, so one that already holds costs no poll. Both outcomes return alike.
void Pump(std::initializer_list<Peer*> ps, const std::function<bool()>& done) {
  auto until = SteadyClock::now() + std::chrono::seconds(3);
  while (!done() && SteadyClock::now() < until)
    for (Peer* p : ps) p->net.PollEvents();
}

// One pose frame from a client to its host over 127.0.0.1, sent unreliable and
// taken out of the host's socket by its poll.
void BM_LoopbackPoseLatency(benchmark::State& state) {
  Peer host, client;
  // Port 0 lets the system pick a free port, which LocalPort then reports. The host therefore has
  // to be started before the client connects.
  host.net.Start(0, "127.0.0.1");
  client.net.Start(0, "127.0.0.1");
  client.server = client.net.Connect("127.0.0.1", host.net.LocalPort(), ZQMultiplayerState::ConnectionKey());
  Pump({&host, &client}, [&] { return host.connected && client.connected; });
  auto frame = ZQSessionFrames::BuildPlayerState(MakePose(32));
  for (auto _ : state) {
    // Read before the send, so the arrival shows up as a difference from this value.
    size_t before = host.received;
    auto t0 = SteadyClock::now();
    client.net.Send(client.server, frame, 0, eng::NetDelivery::Unreliable);
    client.net.Flush();
    while (host.received == before) host.net.PollEvents();
    // Manual time is given in seconds, so a 25 microsecond trip is passed as 0.000025.
    state.SetIterationTime(std::chrono::duration<double>(SteadyClock::now() - t0).count());
  }
}
BENCHMARK(BM_LoopbackPoseLatency)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Host frame cost with 8 joined clients that each send a pose every
// range(0)-th frame (1: four times the real rate; 4: the real 15 per second at
// 60 frames): the host polls, relays to the 7 others, applies puppets and
// sends its own pose.
void BM_HostFrameWith8Clients(benchmark::State& state) {
  // The process id keeps benchmark processes running at the same time out of each other's
  // directory.
  auto dir = std::filesystem::temp_directory_path() / ("vessrin-bench-" + std::to_string(::getpid()));
  eng::EngineConfig cfg;
  cfg.dataDir = dir;
  cfg.headless = true;
  {
    // Lives in an inner scope so that it is destroyed before the directory is removed below.
    eng::Engine engine(cfg);
    eng::GameObject* body = eng::GameObject::Create("PlayerBody");
    body->SetTag("Player");
    // The 32 sprite parts match the 32 parts in the pose each client sends.
    for (int i = 0; i < 32; ++i) {
      auto* part = eng::GameObject::Create("Part" + std::to_string(i), body);
      part->AddComponent<eng::SpriteRenderer>()->sprite = eng::Sprite::Solid(2, 2, eng::Color::white());
    }
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    auto* rt = eng::GameObject::Create(ZQMultiplayerRuntime::ObjectName)->AddComponent<ZQMultiplayerRuntime>();
    // A throwaway peer finds a free port number and releases it, because the host and all the
    // clients need the same concrete port.
    Peer probe;
    probe.net.Start(0, "127.0.0.1");
    uint16_t port = probe.net.LocalPort();
    probe.net.Stop();
    if (!rt->StartHost(port, "Host")) {
      state.SkipWithError("host did not start");
      return;
    }
    std::vector<std::unique_ptr<Peer>> clients;
    for (int i = 0; i < 8; ++i) {
      auto c = std::make_unique<Peer>();
      c->net.Start(0, "127.0.0.1");
      c->server = c->net.Connect("127.0.0.1", port, ZQMultiplayerState::ConnectionKey());
      clients.push_back(std::move(c));
    }
    // engine.Step advances the host and PollEvents the clients, so both have to run in the same
    // loop for the connections to complete. The wait ends after five seconds at the latest.
    auto until = SteadyClock::now() + std::chrono::seconds(5);
    auto allConnected = [&] {
      for (auto& c : clients) if (!c->connected) return false;
      return true;
    };
    while (!allConnected() && SteadyClock::now() < until) {
      engine.Step(1.0f / 60.0f);
      for (auto& c : clients) c->net.PollEvents();
    }
    ZQHelloFrame hello;
    hello.protocol = 9000;
    hello.gameMode = 1;
    for (size_t i = 0; i < clients.size(); ++i) {
      hello.playerName = "C" + std::to_string(i);
      // Sent reliably, unlike the poses: a lost pose is replaced by a later one, but the hello
      // goes out once.
      clients[i]->net.Send(clients[i]->server, ZQSessionFrames::BuildHello(hello), 0, eng::NetDelivery::ReliableOrdered);
    }
    // One simulated second for the hellos to be handled before timing starts.
    for (int i = 0; i < 60; ++i) {
      engine.Step(1.0f / 60.0f);
      for (auto& c : clients) c->net.PollEvents();
    }
    auto pose = ZQSessionFrames::BuildPlayerState(MakePose(32));
    const int every = static_cast<int>(state.range(0));
    int frame = 0;
    for (auto _ : state) {
      state.PauseTiming();
      // With every = 4, the clients send on frames 0, 4, 8 and so on; with 1 they send on each
      // frame. Sending happens while the timer is paused, so only the host's Step is measured.
      if (frame++ % every == 0) {
        for (auto& c : clients) {
          c->net.Send(c->server, pose, 0, eng::NetDelivery::Unreliable);
          c->net.Flush();
        }
      }
      state.ResumeTiming();
      engine.Step(1.0f / 60.0f);
      state.PauseTiming();
      // Takes in what the host sent, untimed, so it does not pile up at the clients.
      for (auto& c : clients) c->net.PollEvents();
      state.ResumeTiming();
    }
    // Shows how many remote players the host held, so a run with fewer than 8 can be told apart.
    state.counters["puppets"] = rt->RemotePlayerCount();
    rt->Shutdown();
  }
  // With an error code, a failed removal is ignored instead of throwing.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_HostFrameWith8Clients)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
