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
