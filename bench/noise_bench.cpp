/*
 * Times the noise generator over the same 512 x 512 grid for several noise types, two of them also
 * with FBm layering, and the separate `PerlinNoise` function on its own grid. Each capture builds
 * its generator once outside the timed loop, so only sampling is measured. Items are samples,
 * which makes the per-item rates comparable between the cases.
 */
#include <benchmark/benchmark.h>

#include "engine/noise/Noise.h"

namespace {
// One 512x512 patch per iteration, the cost of one field of a layer.
void NoisePatch(benchmark::State& state, eng::Noise::NoiseType type, eng::Noise::FractalType fractal) {
  eng::Noise n(1234);
  n.SetNoiseType(type);
  n.SetFractalType(fractal);
  n.SetFrequency(0.03f);
  for (auto _ : state) {
    float sum = 0;
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) sum += n.GetNoise(static_cast<float>(x), static_cast<float>(y));
    // Without a use of the sum the optimizer could drop the sampling loops altogether.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 512 * 512);
}
using NT = eng::Noise::NoiseType;
using FT = eng::Noise::FractalType;
BENCHMARK_CAPTURE(NoisePatch, OpenSimplex2, NT::OpenSimplex2, FT::None);
BENCHMARK_CAPTURE(NoisePatch, OpenSimplex2S, NT::OpenSimplex2S, FT::None);
BENCHMARK_CAPTURE(NoisePatch, Perlin, NT::Perlin, FT::None);
BENCHMARK_CAPTURE(NoisePatch, Value, NT::Value, FT::None);
BENCHMARK_CAPTURE(NoisePatch, Cellular, NT::Cellular, FT::None);
BENCHMARK_CAPTURE(NoisePatch, CellularFBm3, NT::Cellular, FT::FBm);
BENCHMARK_CAPTURE(NoisePatch, PerlinFBm3, NT::Perlin, FT::FBm);

// The 0.05 step keeps the inputs fractional: 512 samples span 0 to 25.55 on each axis.
void PerlinUnit(benchmark::State& state) {
  for (auto _ : state) {
    float sum = 0;
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) sum += eng::PerlinNoise(x * 0.05f, y * 0.05f);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(PerlinUnit);
}  // namespace
