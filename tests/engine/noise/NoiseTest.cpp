/*
 * Checks properties of the noise generator that must hold whatever its exact bits are: range,
 * continuity, dependence on the seed, octave weighting, cellular distance rules, coordinate
 * scaling and warp amplitude. Each test builds its own generators and sets only what matters to
 * it, so several results also rest on the generator's defaults. Sample gathers statistics over a
 * patch for the tests that judge a whole field; the others compare single points with values
 * worked out by hand or from a second call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/noise/Noise.h"

namespace {
using eng::Noise;
using NT = Noise::NoiseType;
using FT = Noise::FractalType;

struct Stats {
  // The limits start reversed, so the first sample replaces both.
  float lo = 1e9f, hi = -1e9f, maxStep = 0;
  double mean = 0;
};

// Samples a 200x200 patch, and the change between horizontally adjacent samples
// 0.05 cells apart.
Stats Sample(const Noise& n) {
  Stats s;
  int count = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      // x covers -100 to about 172.6 and y -200 to about 180.1, so both signs are sampled.
      float fx = x * 1.37f - 100, fy = y * 1.91f - 200;
      float v = n.GetNoise(fx, fy);
      EXPECT_TRUE(std::isfinite(v));
      s.lo = std::min(s.lo, v);
      s.hi = std::max(s.hi, v);
      s.mean += v;
      ++count;
      // The offset is added before frequency is applied: at frequency 0.05 it is 0.0025 of a
      // lattice cell, so a large change here means a seam and not a steep slope.
      s.maxStep = std::max(s.maxStep, std::fabs(n.GetNoise(fx + 0.05f, fy) - v));
    }
  s.mean /= count;
  return s;
}

struct Case {
  const char* name;
  NT type;
  FT fractal;
  float lo, hi;  // allowed range
};

TEST(Noise, RangeContinuityAndDeterminismPerType) {
  const Case cases[] = {
      {"OpenSimplex2", NT::OpenSimplex2, FT::None, -1.0f, 1.0f},
      {"OpenSimplex2S", NT::OpenSimplex2S, FT::None, -1.0f, 1.0f},
      {"Perlin", NT::Perlin, FT::None, -1.0f, 1.0f},
      {"Value", NT::Value, FT::None, -1.0f, 1.0f},
      {"Cellular", NT::Cellular, FT::None, -1.0f, 0.6f},
      {"Perlin FBm", NT::Perlin, FT::FBm, -1.0f, 1.0f},
      {"OpenSimplex2 ridged", NT::OpenSimplex2, FT::Ridged, -1.0f, 1.0f},
      {"OpenSimplex2 ping-pong", NT::OpenSimplex2, FT::PingPong, -1.0f, 1.0f},
      {"Cellular FBm", NT::Cellular, FT::FBm, -1.0f, 0.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Noise n(42);
    n.SetNoiseType(c.type);
    n.SetFractalType(c.fractal);
    n.SetFrequency(0.05f);
    Stats s = Sample(n);
    EXPECT_GE(s.lo, c.lo - 0.02f);
    EXPECT_LE(s.hi, c.hi + 0.02f);
    // Uses a good part of its range, not a constant.
    EXPECT_GT(s.hi - s.lo, 0.5f);
    // 0.05 cells at frequency 0.05 is a tiny step: no jumps.
    EXPECT_LT(s.maxStep, 0.15f);

    // A separately built generator with the same seed must agree exactly, so output may depend
    // only on seed and settings, not on the instance or on earlier calls.
    Noise same(42), other(43);
    for (Noise* m : {&same, &other}) {
      m->SetNoiseType(c.type);
      m->SetFractalType(c.fractal);
      m->SetFrequency(0.05f);
    }
    int differ = 0;
    for (int k = 0; k < 100; ++k) {
      float x = k * 3.3f, y = k * -2.1f;
      EXPECT_EQ(n.GetNoise(x, y), same.GetNoise(x, y));
      if (n.GetNoise(x, y) != other.GetNoise(x, y)) ++differ;
    }
    // Not all 100 need differ, because seeds can agree at some points: k = 0 samples the origin,
    // where gradient noise is zero for any seed.
    EXPECT_GT(differ, 90);
  }
}

TEST(Noise, GradientNoiseIsZeroOnLatticeAndCentred) {
  for (NT t : {NT::Perlin, NT::OpenSimplex2, NT::OpenSimplex2S}) {
    Noise n(7);
    n.SetNoiseType(t);
    n.SetFrequency(1);
    if (t == NT::Perlin) {
      // At frequency 1 whole-number inputs are lattice points, where the offset to the corner is
      // zero and so is its product with any gradient.
      for (int k = -5; k < 5; ++k) EXPECT_NEAR(n.GetNoise(k * 1.0f, k * 3.0f), 0.0f, 1e-6f);
    }
    n.SetFrequency(0.03f);
    // The patch spans only about 8 by 11 cells at this frequency, so the mean comes near zero but
    // not exactly to it.
    EXPECT_NEAR(Sample(n).mean, 0.0, 0.08);
  }
}

TEST(Noise, FractalBoundingNormalisesOctaveWeights) {
  Noise n;
  n.SetFractalOctaves(3);
  n.SetFractalGain(0.5f);
  // Three octaves at gain 0.5 weigh 1 + 0.5 + 0.25 = 1.75, and the bounding is the inverse of that
  // sum. The cases below change octaves alone and then both, so either setter must leave it up to
  // date.
  EXPECT_FLOAT_EQ(n.fractalBounding(), 1 / 1.75f);
  n.SetFractalOctaves(1);
  EXPECT_FLOAT_EQ(n.fractalBounding(), 1.0f);
  n.SetFractalOctaves(7);
  n.SetFractalGain(0.65f);
  float total = 0, amp = 1;
  for (int i = 0; i < 7; ++i) { total += amp; amp *= 0.65f; }
  EXPECT_FLOAT_EQ(n.fractalBounding(), 1 / total);
}

TEST(Noise, CellularDistanceStartsNearMinusOneAtFeaturePoints) {
  using DF = Noise::CellularDistanceFunction;
  using RT = Noise::CellularReturnType;
  for (DF df : {DF::Euclidean, DF::EuclideanSq, DF::Manhattan, DF::Hybrid}) {
    SCOPED_TRACE(static_cast<int>(df));
    Noise n(99);
    n.SetNoiseType(NT::Cellular);
    n.SetCellularDistanceFunction(df);
    n.SetFrequency(0.1f);
    float lo = 10, hi = -10;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) {
        // Neighbouring samples are 0.05 cells apart, so one falls within about 0.035 cells of any
        // feature point inside the patch. That is why the minimum must come close to -1.
        float v = n.GetNoise(x * 0.5f, y * 0.5f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    EXPECT_GE(lo, -1.0f);
    EXPECT_LT(lo, -0.95f);
    EXPECT_GT(hi, -0.6f);
    // distance2 is never below distance; the combined returns follow from both.
    for (int k = 0; k < 200; ++k) {
      float x = k * 1.7f, y = k * 0.3f;
      n.SetCellularReturnType(RT::Distance);
      // Returned distances are shifted down by 1; adding it back gives the raw distance that the
      // combined forms below are built from.
      float d0 = n.GetNoise(x, y) + 1;
      n.SetCellularReturnType(RT::Distance2);
      float d1 = n.GetNoise(x, y) + 1;
      EXPECT_GE(d1, d0);
      n.SetCellularReturnType(RT::Distance2Add);
      // With d0 = 0.4 and d1 = 0.8, the four combined returns are -0.4 for add, -0.6 for sub,
      // -0.84 for mul and -0.5 for div.
      EXPECT_NEAR(n.GetNoise(x, y), (d0 + d1) * 0.5f - 1, 1e-5f);
      n.SetCellularReturnType(RT::Distance2Sub);
      EXPECT_NEAR(n.GetNoise(x, y), d1 - d0 - 1, 1e-5f);
      n.SetCellularReturnType(RT::Distance2Mul);
      EXPECT_NEAR(n.GetNoise(x, y), d1 * d0 * 0.5f - 1, 1e-5f);
      n.SetCellularReturnType(RT::Distance2Div);
      EXPECT_NEAR(n.GetNoise(x, y), d0 / d1 - 1, 1e-5f);
      n.SetCellularReturnType(RT::CellValue);
      float cv = n.GetNoise(x, y);
      EXPECT_GE(cv, -1.0f);
      EXPECT_LE(cv, 1.0f);
    }
  }
}

TEST(Noise, CellularJitterZeroGivesRegularGrid) {
  Noise n(5);
  n.SetNoiseType(Noise::NoiseType::Cellular);
  n.SetFrequency(1);
  n.SetCellularJitter(0);
  // Feature points sit on the integer lattice: distance 0 there, 0.5 mid-cell (squared 0.5).
  EXPECT_NEAR(n.GetNoise(3, 4), -1.0f, 1e-6f);
  // Relies on squared distance being the default: 0.25 + 0.25 - 1 = -0.5, where plain Euclidean
  // would give about -0.29.
  EXPECT_NEAR(n.GetNoise(3.5f, 4.5f), -0.5f, 1e-6f);
}

TEST(Noise, FrequencyScalesCoordinates) {
  Noise a(3), b(3);
  a.SetFrequency(0.02f);
  b.SetFrequency(0.04f);
  // Half the frequency at twice the coordinates is the same lattice point: for k = 10 both sample
  // (0.4, 0.8).
  for (int k = 0; k < 50; ++k) EXPECT_NEAR(a.GetNoise(k * 2.0f, k * 4.0f), b.GetNoise(k * 1.0f, k * 2.0f), 1e-5f);
}

TEST(Noise, DomainWarpMovesWithinAmplitudeAndIsDeterministic) {
  for (auto wt : {Noise::DomainWarpType::OpenSimplex2, Noise::DomainWarpType::BasicGrid}) {
    for (FT ft : {FT::None, FT::DomainWarpProgressive, FT::DomainWarpIndependent}) {
      Noise n(11);
      n.SetDomainWarpType(wt);
      n.SetFractalType(ft);
      n.SetDomainWarpAmp(30);
      float maxMove = 0;
      for (int k = 0; k < 200; ++k) {
        eng::Vector2 p{k * 5.0f, k * -3.0f};
        eng::Vector2 q = n.DomainWarp(p);
        EXPECT_EQ(q.x, n.DomainWarp(p).x);
        // Measured per axis, not as a length, so a diagonal move may be longer than the amplitude
        // and still pass.
        maxMove = std::max({maxMove, std::fabs(q.x - p.x), std::fabs(q.y - p.y)});
      }
      EXPECT_GT(maxMove, 1.0f);
      EXPECT_LE(maxMove, 30.0f * 1.05f);
    }
  }
}

TEST(PerlinNoise, StaysInUnitRangeAndIsHalfOnLattice) {
  float lo = 1, hi = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) {
      float v = eng::PerlinNoise(x * 0.173f - 20, y * 0.219f + 1000);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      // A step of 0.001 must change the value by less than 0.01, which a jump at a cell border
      // would exceed.
      EXPECT_LT(std::fabs(eng::PerlinNoise(x * 0.173f - 20 + 0.001f, y * 0.219f + 1000) - v), 0.01f);
    }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_LT(lo, 0.2f);
  EXPECT_GT(hi, 0.8f);
  // Zero gradient noise maps to the middle of the 0 to 1 range, and a NaN coordinate must give
  // that same neutral value instead of spreading.
  EXPECT_FLOAT_EQ(eng::PerlinNoise(3, -7), 0.5f);
  EXPECT_FLOAT_EQ(eng::PerlinNoise(NAN, 1), 0.5f);
}

}  // namespace
