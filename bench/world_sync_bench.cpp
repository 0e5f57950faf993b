// What the world sync costs a session's clients: a host with two players who
// dig while liquid flows, measured in bytes the host sends each player per
// simulated second, and the messages one explosion's blocks take.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "BenchWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetManager.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQSessionFrames.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// A client whose flags and counters change only inside its callbacks, so they stay still until
// Session::Frame polls it. Waiting on a flag without pumping frames would never end before the
// deadline.
struct Player : eng::NetListener {
  eng::NetManager net{*this};
  eng::NetPeerId server = 0;
  bool connected = false, welcomed = false, transferred = false;
  size_t bytes = 0, messages = 0;
  bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view) override { return false; }
  void OnPeerConnected(eng::NetPeerId p) override {
    connected = true;
    server = p;
  }
  void OnReceive(eng::NetPeerId, std::span<const uint8_t> d, int, eng::NetDelivery) override {
    // This check must come before the extension filter, which returns early for frames that are
    // not extensions.
    if (!d.empty() && d[0] == static_cast<uint8_t>(ZQMessageType::Welcome)) welcomed = true;
    std::string text;
    std::vector<uint8_t> f(d.begin(), d.end());
    if (!ZQSessionFrames::ReadExtension(f, text)) return;  // poses and the rest are not the world's
    if (text.rfind("WTE|", 0) == 0) transferred = true;
    // Counts the whole frame as received, not just its text. The transfer in Join is counted too,
    // so the benchmarks zero the totals once the players are in.
    bytes += d.size();
    ++messages;
  }
  void SendText(const std::string& t) {
    net.Send(server, ZQSessionFrames::BuildExtension(t), 0, eng::NetDelivery::ReliableOrdered);
  }
};

struct Session {
  explicit Session(const std::string& name) : cfg(bench::Config(name + std::to_string(::getpid()))) {
    cfg.headless = true;
    engine = std::make_unique<eng::Engine>(cfg);
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    ZQMultiplayerExtensions::Install();
    rt = ZQMultiplayerBootstrap::EnsureRuntimeAndModules()->GetComponent<ZQMultiplayerRuntime>();
    engine->LoadScene("SampleScene");
    engine->Step(1.0f / 60.0f);
    world = bench::MakeBareLayer(4);  // 256 x 256
    world->biomeDepth = 1;
    world->amountOfLayers = 12;
    // Rows 0 to 199 become block 1: the digs at rows 188 to 195 hit filled cells, and the liquid
    // at row 201 runs above the floor.
    for (uint32_t x = 0; x < world->width; ++x)
      for (uint32_t y = 0; y < 200; ++y) world->Cell(static_cast<int>(x), static_cast<int>(y)) = 1;
    fluids = eng::GameObject::Create("Fluids")->AddComponent<FluidManager>();
    fluids->SetEnabled(false);
    fluids->ResetGrid();
    ZQMultiplayerState::SelectMultiplayer();
    Player probe;
    // Binding port 0 lets the system choose a free port. The probe has to stop before StartHost,
    // which binds the same number.
    probe.net.Start(0, "127.0.0.1");
    port = probe.net.LocalPort();
    probe.net.Stop();
    ok = rt->StartHost(port, "Host");
  }
  ~Session() {
    // The runtime is shut down while the engine still exists, and the data folder is removed only
    // after the engine is gone.
    if (rt) rt->Shutdown();
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(cfg.dataDir, ec);
  }
  // The host steps first, so a player can already read in this call what that step sent.
  void Frame(std::initializer_list<Player*> ps) {
    engine->Step(1.0f / 60.0f);
    for (Player* p : ps) p->net.PollEvents();
  }
  // Succeeds only when both the welcome and the grid transfer arrive. The deadlines are wall-clock
  // time because the frames run unpaced while the packets cross real sockets.
  bool Join(Player& p, const std::string& name, eng::Vector2 at) {
    p.net.Start(0, "127.0.0.1");
    p.server = p.net.Connect("127.0.0.1", port, ZQMultiplayerState::ConnectionKey());
    ZQHelloFrame hello;
    hello.protocol = 9000;
    hello.gameMode = 1;
    hello.playerName = name;
    bool sent = false;
    auto until = SteadyClock::now() + std::chrono::seconds(5);
    while (!p.welcomed && SteadyClock::now() < until) {
      Frame({&p});
      // Hello waits for the connection and goes out once, though the loop keeps running until the
      // welcome.
      if (p.connected && !sent) {
        p.net.Send(p.server, ZQSessionFrames::BuildHello(hello), 0, eng::NetDelivery::ReliableOrdered);
        sent = true;
      }
    }
    ZQPlayerPose pose;
    pose.RootPosition = at;
    p.net.Send(p.server, ZQSessionFrames::BuildPlayerState(pose), 0, eng::NetDelivery::ReliableOrdered);
    // The joiner takes the whole grid once; what is measured comes after it.
    p.SendText("WORLDREADY|1|0");
    auto end = SteadyClock::now() + std::chrono::seconds(20);
    while (!p.transferred && SteadyClock::now() < end) Frame({&p});
    return p.welcomed && p.transferred;
  }
  eng::EngineConfig cfg;
  std::unique_ptr<eng::Engine> engine;
  ZQMultiplayerRuntime* rt = nullptr;
  WorldGeneration* world = nullptr;
  FluidManager* fluids = nullptr;
  uint16_t port = 0;
  bool ok = false;
};

// Two players dig one cell each every 6 frames (10 a second) near their bodies
// while a stream of water moves along the floor; each iteration is one host frame.
void BM_HostWorldTrafficTwoDiggers(benchmark::State& state) {
  Session s("worldsync");
  Player a, b;
  // The order matters: nobody joins unless the host started, and the second player joins only
  // after the first has succeeded.
  if (!s.ok || !s.Join(a, "Ann", s.world->BlockToWorldPos({60, 190})) ||
      !s.Join(b, "Bo", s.world->BlockToWorldPos({180, 190}))) {
    state.SkipWithError("session did not start");
    return;
  }
  // Two simulated seconds let leftover join traffic drain before the byte counts are zeroed.
  for (int i = 0; i < 120; ++i) s.Frame({&a, &b});
  a.bytes = b.bytes = 0;
  int frame = 0, dug = 0;
  for (auto _ : state) {
    if (frame % 6 == 0) {
      // Each player's digs walk a patch 10 wide and 8 high, row by row downwards. For the first
      // player k = 0 gives (55, 195) and k = 13 gives (58, 194); k = 80 starts the patch again.
      const int k = dug++;
      a.SendText("WBR|" + std::to_string(55 + k % 10) + "|" + std::to_string(195 - (k / 10) % 8) + "|0");
      b.SendText("WBR|" + std::to_string(175 + k % 10) + "|" + std::to_string(195 - (k / 10) % 8) + "|0");
    }
    // The water front advances one cell a frame and the cell behind it drains.
    const int x = 20 + frame % 200;
    s.fluids->SetLiquid(x, 201, 1);
    s.fluids->SetLiquid(x - 1, 201, 0);
    s.Frame({&a, &b});
    ++frame;
  }
  // Simulated time, so the rates do not depend on how fast the machine runs: 1200 frames are 20
  // seconds, and 200 digs per player give 10 a second.
  const double seconds = frame / 60.0;
  state.counters["bytes_per_s_per_client"] = (a.bytes + b.bytes) / 2.0 / seconds;
  state.counters["digs_per_s_per_player"] = dug / seconds;
}
BENCHMARK(BM_HostWorldTrafficTwoDiggers)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// One blast on the host clears a disc of radius range(0) cells in one frame:
// the messages and bytes one player receives for it.
void BM_HostExplosionBlocks(benchmark::State& state) {
  Session s("worldsyncblast");
  Player a;
  if (!s.ok || !s.Join(a, "Ann", s.world->BlockToWorldPos({128, 150}))) {
    state.SkipWithError("session did not start");
    return;
  }
  const int r = static_cast<int>(state.range(0));
  size_t messages = 0, bytes = 0, cells = 0;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Even rounds clear the disc and odd rounds fill it again, so every round changes all its
    // cells. The averages therefore cover both directions.
    const uint16_t fill = static_cast<uint16_t>(round++ % 2 == 0 ? 0 : 1);
    a.messages = a.bytes = 0;
    state.ResumeTiming();
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy)
        if (dx * dx + dy * dy <= r * r) {
          // Radius 4 touches 49 cells and radius 8 touches 197, all within the filled rows.
          s.world->SetBlock(eng::Vector2Int{128 + dx, 120 + dy}, fill);
          ++cells;
        }
    s.Frame({&a});
    state.PauseTiming();
    // Half a simulated second outside the timing collects messages that arrive after the blast's
    // own frame; they still count towards its totals.
    for (int i = 0; i < 30; ++i) s.Frame({&a});
    messages += a.messages;
    bytes += a.bytes;
    state.ResumeTiming();
  }
  state.counters["cells_per_blast"] = static_cast<double>(cells) / state.iterations();
  state.counters["messages_per_blast"] = static_cast<double>(messages) / state.iterations();
  state.counters["bytes_per_blast"] = static_cast<double>(bytes) / state.iterations();
}
BENCHMARK(BM_HostExplosionBlocks)->Arg(4)->Arg(8)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
