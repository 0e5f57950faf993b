// Per-frame costs of the core services: a cached preference read and an
// input facade key query, each beside a bare hash-map lookup for scale.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unordered_map>

#include "core/ZQInput.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace {

// Each benchmark finishes its setup before the timed loop and repeats a single query inside it, so
// only that query is measured. Those that use preferences or input first build their own engine on
// the scratch folder from Config, and it lives until the benchmark returns. Results pass through
// DoNotOptimize so the compiler cannot drop a lookup whose value is unused.
eng::EngineConfig Config() {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench-core";
  return cfg;
}

void BM_HashMapLookup(benchmark::State& state) {
  std::unordered_map<std::string, int> m;
  // 64 filler keys plus the probed one give 65 entries, the same keys BM_ZQPrefsCachedGetInt sets,
  // so the two timings compare.
  for (int i = 0; i < 64; ++i) m["zq.option." + std::to_string(i)] = i;
  const std::string key = "zq.rebase.pointerMode";
  m[key] = 1;
  for (auto _ : state) benchmark::DoNotOptimize(m.find(key));
}
BENCHMARK(BM_HashMapLookup);

void BM_ZQPrefsCachedGetInt(benchmark::State& state) {
  eng::Engine engine(Config());
  for (int i = 0; i < 64; ++i) ZQPrefs::SetInt("zq.option." + std::to_string(i), i);
  const std::string key = "zq.rebase.pointerMode";
  ZQPrefs::SetInt(key, 1);
  for (auto _ : state) benchmark::DoNotOptimize(ZQPrefs::GetInt(key, 0));
}
BENCHMARK(BM_ZQPrefsCachedGetInt);

void BM_ZQPrefsCachedAbsentKey(benchmark::State& state) {
  eng::Engine engine(Config());
  const std::string key = "zq.never.written";
  // Reading once here keeps any first-miss cost out of the loop.
  ZQPrefs::GetInt(key, 0);
  for (auto _ : state) benchmark::DoNotOptimize(ZQPrefs::GetInt(key, 0));
}
BENCHMARK(BM_ZQPrefsCachedAbsentKey);

void BM_ZQInputGetKey(benchmark::State& state) {
  eng::Engine engine(Config());
  ZQInput::Bootstrap();
  eng::InputSystem::current().PressKey(eng::KeyCode::D);
  engine.Step(1.0f / 60);
  const int key = eng::ToInt(eng::KeyCode::W);  // not held: every rule is asked
  for (auto _ : state) benchmark::DoNotOptimize(ZQInput::GetKey(key));
}
BENCHMARK(BM_ZQInputGetKey);

void BM_ZQInputGetKeyDownVirtual(benchmark::State& state) {
  eng::Engine engine(Config());
  ZQInput::Bootstrap();
  ZQInput::SetVirtualKey(eng::KeyCode::Space, true);
  engine.Step(1.0f / 60);
  const int key = eng::ToInt(eng::KeyCode::Space);
  // No Step runs in the loop, so every call asks within the same frame.
  for (auto _ : state) benchmark::DoNotOptimize(ZQInput::GetKeyDown(key));
}
BENCHMARK(BM_ZQInputGetKeyDownVirtual);

}  // namespace
