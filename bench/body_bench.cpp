// One body's full frame: physiology, circulation and its fifteen limbs.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "body/Limb.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "run/RunSettings.h"
#include "world/WorldGeneration.h"

namespace {

eng::EngineConfig Config() {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench-body";
  return cfg;
}

// The body's own work, called directly (the engine's frame loop left out).
void BM_BodyFullFrame(benchmark::State& state) {
  eng::Engine engine(Config());
  WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
  Body* b = BodyTemplate::CreateBody(0);
  engine.Step(1.0f / 60);
  // A wounded body, so every branch of the limb step works.
  for (int i : {4, 9}) {
    b->limb(i)->skinHealth = 60;
    b->limb(i)->bleedAmount = 20;
  }
  for (auto _ : state) {
    b->StepPhysiology();
    for (Limb* l : b->limbs) l->Step(1.0f / 60);
    benchmark::DoNotOptimize(b->bloodVolume);
  }
}
BENCHMARK(BM_BodyFullFrame)->Unit(benchmark::kMicrosecond);

// The same through the engine's frame (callbacks, routines, clock).
void BM_BodyEngineFrame(benchmark::State& state) {
  eng::Engine engine(Config());
  WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
  BodyTemplate::CreateBody(0);
  engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK(BM_BodyEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// --- Scaling with the number of bodies -----------------------------------------------
// Each figure is per body, with the same measure at 10 bodies taken in the same
// run as its baseline: "ratio_vs_10" is what one body costs at N against 10.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Bodies in a row, far enough apart that they do not touch.
std::vector<Body*> MakeBodies(int n) {
  std::vector<Body*> out;
  for (int i = 0; i < n; ++i) out.push_back(BodyTemplate::CreateBody(0, {float(i) * 3.0f, 0}));
  return out;
}

// Microseconds per body of one engine frame, over `frames` frames.
double EngineFramePerBody(int n, int frames) {
  eng::Engine engine(Config());
  WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
  MakeBodies(n);
  engine.StepFrames(10);  // past the first frames' starts and pictures
  auto t0 = Clock::now();
  engine.StepFrames(frames);
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / frames / n;
}

// Runs `perBody` at the benchmark's N and reports it against N = `baseN`
// (the median of three runs there), as "ratio_vs_<baseN>".
template <class F>
void PerBodyAgainst(benchmark::State& state, F perBody, int baseN) {
  const int n = static_cast<int>(state.range(0));
  double bases[3];
  for (double& b : bases) b = perBody(baseN);
  std::sort(bases, bases + 3);
  const double base = bases[1];
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    double us = perBody(n);
    state.SetIterationTime(us * n / 1e6);
    total += us;
    ++runs;
  }
  const std::string at = std::to_string(baseN);
  state.counters["us_per_body"] = total / runs;
  state.counters["us_per_body_at_" + at] = base;
  state.counters["ratio_vs_" + at] = total / runs / base;
}
template <class F>
void PerBodyAgainst10(benchmark::State& state, F perBody) {
  PerBodyAgainst(state, perBody, 10);
}

void BM_BodiesEngineFrame(benchmark::State& state) {
  PerBodyAgainst10(state, [](int n) { return EngineFramePerBody(n, 30); });
}
BENCHMARK(BM_BodiesEngineFrame)->Arg(100)->Arg(1000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Physiology (the body's and its limbs' own steps) per body at N bodies.
void BM_BodiesPhysiology(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  eng::Engine engine(Config());
  WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
  auto bodies = MakeBodies(n);
  engine.Step(1.0f / 60);
  auto t0 = Clock::now();
  for (auto _ : state)
    for (Body* b : bodies) {
      b->StepPhysiology();
      for (Limb* l : b->limbs) l->Step(1.0f / 60);
      benchmark::DoNotOptimize(b->bloodVolume);
    }
  double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["us_per_body"] = us / double(state.iterations()) / n;
}
BENCHMARK(BM_BodiesPhysiology)->Arg(100)->Unit(benchmark::kMillisecond);

// Destroying N bodies (and the frame that removes them), per body.
double DestroyPerBody(int n) {
  eng::Engine engine(Config());
  WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
  auto bodies = MakeBodies(n);
  engine.StepFrames(2);
  auto t0 = Clock::now();
  for (Body* b : bodies) eng::Engine::Destroy(b->gameObject());
  engine.Step(1.0f / 60);
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / n;
}

void BM_DestroyBodies(benchmark::State& state) { PerBodyAgainst10(state, DestroyPerBody); }
BENCHMARK(BM_DestroyBodies)->Arg(100)->Arg(1000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Linear removal: 1,000 bodies against ten times the cost of 100.
void BM_DestroyBodiesAgainst100(benchmark::State& state) { PerBodyAgainst(state, DestroyPerBody, 100); }
BENCHMARK(BM_DestroyBodiesAgainst100)->Arg(1000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
