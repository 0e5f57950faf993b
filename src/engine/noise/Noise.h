#pragma once
// 2D gradient-noise generator: OpenSimplex2, OpenSimplex2S, Perlin, value
// and cellular noise, fractal sums and domain warp.
//
// Conventions the world's thresholds rely on:
//  - coordinates are multiplied by the frequency before sampling;
//  - single samples lie roughly in [-1, 1];
//  - fractal sums are multiplied by the fractal bounding 1 / sum(gain^i), so
//    they stay in the same range whatever the octave count;
//  - the cellular distance returns are "distance - 1": about -1 on a feature
//    point, rising toward 0 and above between points;
//  - each fractal octave samples with the next seed.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

class Noise {
 public:
  enum class NoiseType { OpenSimplex2, OpenSimplex2S, Cellular, Perlin, Value };
  enum class FractalType { None, FBm, Ridged, PingPong, DomainWarpProgressive, DomainWarpIndependent };
  enum class CellularDistanceFunction { Euclidean, EuclideanSq, Manhattan, Hybrid };
  enum class CellularReturnType { CellValue, Distance, Distance2, Distance2Add, Distance2Sub, Distance2Mul, Distance2Div };
  enum class DomainWarpType { OpenSimplex2, BasicGrid };

  explicit Noise(int seed = 1337) : seed_(seed) { UpdateBounding(); }

  void SetSeed(int seed) { seed_ = seed; }
  void SetFrequency(float f) { frequency_ = f; }
  void SetNoiseType(NoiseType t) { noiseType_ = t; }
  void SetFractalType(FractalType t) { fractalType_ = t; }
  void SetFractalOctaves(int octaves) { octaves_ = octaves < 1 ? 1 : octaves; UpdateBounding(); }
  void SetFractalLacunarity(float l) { lacunarity_ = l; }
  void SetFractalGain(float g) { gain_ = g; UpdateBounding(); }
  void SetFractalWeightedStrength(float w) { weightedStrength_ = w; }
  void SetFractalPingPongStrength(float s) { pingPongStrength_ = s; }
  void SetCellularDistanceFunction(CellularDistanceFunction f) { cellularDistance_ = f; }
  void SetCellularReturnType(CellularReturnType r) { cellularReturn_ = r; }
  void SetCellularJitter(float j) { cellularJitter_ = j; }
  void SetDomainWarpType(DomainWarpType t) { warpType_ = t; }
  void SetDomainWarpAmp(float a) { warpAmp_ = a; }

  int seed() const { return seed_; }
  float frequency() const { return frequency_; }
  int octaves() const { return octaves_; }
  float fractalBounding() const { return bounding_; }

  // The noise value at (x, y), with the fractal applied (FBm, Ridged, PingPong;
  // the domain-warp fractal types only affect DomainWarp).
  float GetNoise(float x, float y) const;
  // Moves (x, y) by the warp field; the fractal types DomainWarpProgressive /
  // DomainWarpIndependent sum octaves of the warp.
  void DomainWarp(float& x, float& y) const;
  Vector2 DomainWarp(Vector2 p) const { DomainWarp(p.x, p.y); return p; }

 private:
  float Single(int seed, float x, float y) const;
  float SingleOpenSimplex2(int seed, float x, float y) const;
  float SingleOpenSimplex2S(int seed, float x, float y) const;
  float SinglePerlin(int seed, float x, float y) const;
  float SingleValue(int seed, float x, float y) const;
  float SingleCellular(int seed, float x, float y) const;
  void TransformCoordinate(float& x, float& y) const;
  void WarpSingle(int seed, float amp, float freq, float& x, float& y, float wx, float wy) const;
  void UpdateBounding();

  int seed_;
  float frequency_ = 0.01f;
  NoiseType noiseType_ = NoiseType::OpenSimplex2;
  FractalType fractalType_ = FractalType::None;
  int octaves_ = 3;
  float lacunarity_ = 2;
  float gain_ = 0.5f;
  float weightedStrength_ = 0;
  float pingPongStrength_ = 2;
  float bounding_ = 1;
  CellularDistanceFunction cellularDistance_ = CellularDistanceFunction::EuclideanSq;
  CellularReturnType cellularReturn_ = CellularReturnType::Distance;
  float cellularJitter_ = 1;
  DomainWarpType warpType_ = DomainWarpType::OpenSimplex2;
  float warpAmp_ = 1;
};

// Classic 2D Perlin noise remapped to [0, 1] (0.5 on every lattice point),
// the engine-wide "PerlinNoise(x, y)" helper. Fixed, seedless table.
float PerlinNoise(float x, float y);

}  // namespace eng
