// Encode and decode of pose frames (the 15-per-second traffic of every player).
#include <benchmark/benchmark.h>

#include "multiplayer/session/ZQSessionFrames.h"

namespace {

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
