// Recorded values: layers are generated from these fields, so a faster
// formulation must give the same bits, not just similar numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/noise/Noise.h"

namespace {
using eng::Noise;
using NT = Noise::NoiseType;
using FT = Noise::FractalType;
using CD = Noise::CellularDistanceFunction;
using CR = Noise::CellularReturnType;
using WT = Noise::DomainWarpType;

// Folds the float's bit pattern into a running FNV-1a hash, low byte first. Hashing bits instead
// of comparing values makes even a last-digit change visible, and 0.0f and -0.0f, which compare
// equal, hash differently.
uint64_t Mix(uint64_t h, float v) {
  uint32_t bits;
  // memcpy reads the bits without breaking the aliasing rules that a pointer cast would.
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 4; ++i) {
    h ^= (bits >> (8 * i)) & 0xFFu;
    h *= 0x100000001b3ull;
  }
  return h;
}

// A 48 x 48 patch around the origin (negative coordinates included), at a
// frequency that crosses many lattice cells.
uint64_t PatchHash(const Noise& n, bool warp) {
  // The hash depends on the order of samples as well as their values. Swapping the loops or
  // hashing y before x would change every recorded number.
  uint64_t h = 0xcbf29ce484222325ull;
  for (int y = -24; y < 24; ++y)
    for (int x = -24; x < 24; ++x) {
      // At the test's frequency of 0.043, x runs from -88.55 to 85.35, about -3.8 to 3.7 lattice
      // cells. The offsets keep samples off the origin.
      float fx = x * 3.7f + 0.25f, fy = y * 2.9f - 0.5f;
      if (warp) {
        // The warp moves fx and fy in place, so the coordinates themselves are the output to hash.
        n.DomainWarp(fx, fy);
        h = Mix(Mix(h, fx), fy);
      } else {
        h = Mix(h, n.GetNoise(fx, fy));
      }
    }
  return h;
}

struct Recorded {
  // Also selects what is hashed: a name that begins with "warp" records DomainWarp, any other
  // records GetNoise.
  const char* name;
  NT type;
  FT fractal;
  CD distance;
  CR ret;
  WT warpType;
  float weighted;
  uint64_t hash;
};

// Hashes taken from the generator before its hot paths were inlined.
const Recorded kRecorded[] = {
    {"simplex2", NT::OpenSimplex2, FT::None, CD::EuclideanSq, CR::Distance, WT::OpenSimplex2, 0, 0xd6fc1e836f0c2befull},
    {"simplex2s", NT::OpenSimplex2S, FT::None, CD::EuclideanSq, CR::Distance, WT::OpenSimplex2, 0, 0x692969309c8cecfull},
    {"perlin", NT::Perlin, FT::None, CD::EuclideanSq, CR::Distance, WT::OpenSimplex2, 0, 0x1545d55252dfecfcull},
    {"value", NT::Value, FT::None, CD::EuclideanSq, CR::Distance, WT::OpenSimplex2, 0, 0x6512ea6de282d368ull},
    {"simplex2 fbm weighted", NT::OpenSimplex2, FT::FBm, CD::EuclideanSq, CR::Distance, WT::OpenSimplex2, 0.6f, 0xcd36a9460b4d557full},
    {"perlin ridged", NT::Perlin, FT::Ridged, CD::EuclideanSq, CR::Distance, WT::OpenSimplex2, 0.3f, 0xadb384ae6d4099a4ull},
    {"value pingpong", NT::Value, FT::PingPong, CD::EuclideanSq, CR::Distance, WT::OpenSimplex2, 0.2f, 0xc5f75b24bf0c8897ull},
    {"cellular euclid cell", NT::Cellular, FT::None, CD::Euclidean, CR::CellValue, WT::OpenSimplex2, 0, 0xe0ac17fdcd505d7ull},
    {"cellular euclid d", NT::Cellular, FT::None, CD::Euclidean, CR::Distance, WT::OpenSimplex2, 0, 0x8902dfe251a861a9ull},
    {"cellular sq d2", NT::Cellular, FT::None, CD::EuclideanSq, CR::Distance2, WT::OpenSimplex2, 0, 0x90c215fab621469bull},
    {"cellular manhattan add", NT::Cellular, FT::None, CD::Manhattan, CR::Distance2Add, WT::OpenSimplex2, 0, 0x25a0fb2a1ed7ce7dull},
    {"cellular hybrid sub", NT::Cellular, FT::None, CD::Hybrid, CR::Distance2Sub, WT::OpenSimplex2, 0, 0xd92724ba2adf8dedull},
    {"cellular sq mul", NT::Cellular, FT::None, CD::EuclideanSq, CR::Distance2Mul, WT::OpenSimplex2, 0, 0x44fbebceaa011ab8ull},
    {"cellular euclid div fbm", NT::Cellular, FT::FBm, CD::Euclidean, CR::Distance2Div, WT::OpenSimplex2, 0, 0xdaa496762ada9177ull},
    {"warp simplex", NT::OpenSimplex2, FT::None, CD::EuclideanSq, CR::Distance, WT::OpenSimplex2, 0, 0x75993f5880cabf96ull},
    {"warp grid progressive", NT::OpenSimplex2, FT::DomainWarpProgressive, CD::EuclideanSq, CR::Distance,
     WT::BasicGrid, 0, 0xca95edcc127ce4baull},
    {"warp simplex independent", NT::OpenSimplex2, FT::DomainWarpIndependent, CD::EuclideanSq, CR::Distance,
     WT::OpenSimplex2, 0, 0x2de4d1d3a7148f56ull},
};

// Each row gets a fresh generator with the same seed and has every listed setting applied, so no
// row depends on the one before it or on its place in the table.
TEST(NoiseRecorded, PatchesMatchRecordedBits) {
  for (const Recorded& r : kRecorded) {
    Noise n(-77);
    n.SetNoiseType(r.type);
    n.SetFractalType(r.fractal);
    n.SetFrequency(0.043f);
    n.SetFractalOctaves(4);
    n.SetFractalWeightedStrength(r.weighted);
    n.SetCellularDistanceFunction(r.distance);
    n.SetCellularReturnType(r.ret);
    n.SetCellularJitter(0.9f);
    n.SetDomainWarpType(r.warpType);
    n.SetDomainWarpAmp(12.5f);
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test:
    // true for "warp simplex", false for "simplex2".
    bool warp = std::string(r.name).rfind("warp", 0) == 0;
    uint64_t h = PatchHash(n, warp);
    // On a mismatch the message prints the new hash in hex, the form used in the table.
    EXPECT_EQ(h, r.hash) << r.name << ": 0x" << std::hex << h;
  }
}

// Covers the free PerlinNoise function, which takes no generator or settings: 1600 samples, with x
// from -7.3 to 7.13, go into one hash.
TEST(NoiseRecorded, PerlinHelperMatchesRecordedBits) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (int y = -20; y < 20; ++y)
    for (int x = -20; x < 20; ++x) h = Mix(h, eng::PerlinNoise(x * 0.37f + 0.1f, y * 0.29f - 0.3f));
  EXPECT_EQ(h, 0xfee527a676e9b9feull) << "0x" << std::hex << h;
}

}  // namespace
