// Saving and loading the preference store with many keys (a careless or
// hostile prefs.json of 100k keys must not stall the start): 10k keys against
// 100k in the same run, where linear work gives a ratio of about 10.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Prefs.h"

namespace {

std::filesystem::path StoreFile(int keys) {
  const auto dir = std::filesystem::temp_directory_path() / ("vessrin-prefs-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / ("prefs" + std::to_string(keys) + ".json");
  eng::PreferenceStore store(file);
  for (int i = 0; i < keys; ++i) {
    const std::string key = "key." + std::to_string(i);
    if (i % 3 == 0) store.SetInt(key, i);
    else if (i % 3 == 1) store.SetFloat(key, i * 0.5f);
    else store.SetString(key, "value " + std::to_string(i));
  }
  store.Save();
  return file;
}

void BM_PrefsSave(benchmark::State& state) {
  eng::PreferenceStore store(StoreFile(static_cast<int>(state.range(0))));
  store.Load();
  for (auto _ : state) benchmark::DoNotOptimize(store.Save());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrefsSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_PrefsLoad(benchmark::State& state) {
  eng::PreferenceStore store(StoreFile(static_cast<int>(state.range(0))));
  for (auto _ : state) store.Load();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrefsLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
