// Engine frame cost with many objects.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// Two benchmarks time whole engine steps under load, one with 10,000 updating components and one
// with 1,000 waiting routines. Each takes an untimed step first, so first-frame work on the new
// objects stays out of the loop. Items processed is iterations times the object count, which makes
// the rate per object, not per frame.
struct Spinner : eng::Component {
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

void BM_FrameWith10kObjects(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench";
  eng::Engine engine(cfg);
  for (int i = 0; i < 10000; ++i) eng::GameObject::Create("o")->AddComponent<Spinner>();
  engine.Step(0.016f);
  for (auto _ : state) engine.Step(0.016f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

struct Waiter : eng::Component {};

// Never returns: each resume suspends again at once, so the load does not shrink as frames pass.
eng::Routine Forever() {
  for (;;) co_await eng::NextFrame();
}

void BM_FrameWith1kRoutines(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench";
  eng::Engine engine(cfg);
  for (int i = 0; i < 1000; ++i) {
    auto* w = eng::GameObject::Create("w")->AddComponent<Waiter>();
    w->StartRoutine(Forever());
  }
  engine.Step(0.016f);
  for (auto _ : state) engine.Step(0.016f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1kRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
