// The shared JSON reader on a flat object of many members, against the plain
// (unordered) parser of the library on the same text in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Json.h"

namespace {

std::string FlatObject(int members) {
  std::string text = "{";
  for (int i = 0; i < members; ++i)
    text += (i ? ",\"pref.key." : "\"pref.key.") + std::to_string(i) + "\":" + std::to_string(i * 0.5);
  return text + "}";
}

void BM_OrderedParse(benchmark::State& state) {
  const std::string text = FlatObject(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(eng::ParseJson(text));
}
BENCHMARK(BM_OrderedParse)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlainParse(benchmark::State& state) {
  const std::string text = FlatObject(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_PlainParse)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
