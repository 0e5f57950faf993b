#pragma once
// The noise fields of the terrain passes: one generator per field, each
// seeded from the global generator (the layer's stream) when it is made.
#include "engine/core/Random.h"
#include "engine/noise/Noise.h"

namespace terrain {
using NT = eng::Noise::NoiseType;
using FT = eng::Noise::FractalType;
using CDF = eng::Noise::CellularDistanceFunction;
using CRT = eng::Noise::CellularReturnType;

inline eng::Noise MakeField(NT type, float frequency, FT fractal = FT::None) {
  eng::Noise n(eng::Random::Range(0, 2147483647));
  n.SetNoiseType(type);
  n.SetFrequency(frequency);
  n.SetFractalType(fractal);
  return n;
}

// A bound on the value of an OpenSimplex2 field, single or a fractal sum
// without weighting. Each kernel (0.5 - d^2)^4 (g . d) with a unit gradient
// peaks at 0.0092 (d^2 = 1/18), at most four of them reach a point, and the
// single noise is scaled by 99.84: |single| < 3.68. The octaves' amplitudes
// of such a sum add up to one, so the sum stays below too.
constexpr float kSimplexBound = 3.7f;

// The field at a cell, in integer cell coordinates.
inline float Sample(const eng::Noise& n, int x, int y) {
  return n.GetNoise(static_cast<float>(x), static_cast<float>(y));
}
}  // namespace terrain
