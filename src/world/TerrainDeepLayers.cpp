#include "world/TerrainDeepLayers.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Random.h"
#include "world/TerrainIds.h"
#include "world/TerrainNoise.h"
#include "world/TerrainUpperLayers.h"
#include "world/WorldGeneration.h"

using terrain::FT;
using terrain::MakeField;
using terrain::NT;
using terrain::Sample;

TerrainDeepLayers::TerrainDeepLayers(WorldGeneration& world, int depth) : w_(world), depth_(depth) {
  if (depth_ == 8) {
    marbleMap = MakeField(NT::Value, 0.06f);
    toxicNoise = MakeField(NT::OpenSimplex2S, 0.03f);
    caveNoise = MakeField(NT::OpenSimplex2, 0.03f);
    ScaffoldingPoles();
  } else if (depth_ == 9) {
    caveNoise = MakeField(NT::OpenSimplex2, 0.012f, FT::FBm);
    caveNoise->SetFractalOctaves(6);
  } else {
    caveNoise = MakeField(NT::OpenSimplex2, 0.02f, FT::FBm);
    caveNoise->SetFractalOctaves(4);
    caveNoise->SetFractalLacunarity(1.7f);
    caveNoise->SetFractalGain(0.51f);
    caveNoise->SetFractalWeightedStrength(0.01f);
    toxicNoise = MakeField(NT::OpenSimplex2, 0.02f);
  }
}

void TerrainDeepLayers::ScaffoldingPoles() {
  const int width = static_cast<int>(w_.width), height = static_cast<int>(w_.height);
  const float limit = eng::Random::Range(0.8f, 0.9f) * static_cast<float>(w_.chunkCount());
  for (int c = 0; static_cast<float>(c) < limit; ++c) {
    const int x0 = eng::Random::Range(0, width);
    const int y0 = eng::Random::Range(0, height);
    const int len = eng::Random::Range(8, 64);
    for (int k = 0; k < len; ++k) {
      const int y = y0 + k;
      if (x0 >= width || y >= height) continue;
      w_.Cell(x0, y) = block::kScaffolding;
      // A rung every fifth row.
      if (k % 5 == 0) {
        if (x0 + 1 < width) w_.Cell(x0 + 1, y) = block::kScaffolding;
        if (x0 - 1 >= 0) w_.Cell(x0 - 1, y) = block::kScaffolding;
      }
    }
  }
}

void TerrainDeepLayers::Column(int x) {
  if (depth_ == 8) ColumnHot(x);
  else if (depth_ == 9) ColumnMantle(x);
  else ColumnAscent(x);
}

void TerrainDeepLayers::ColumnHot(int x) {
  const int height = static_cast<int>(w_.height), halfW = static_cast<int>(w_.halfWidth());
  for (int y = 0; y < height; ++y) {
    uint16_t b = w_.Cell(x, y);  // air or a pole
    // Heated rock wins over heavy rock: where it lies the toxic field is not needed.
    if (std::abs(x - halfW) > 3 && Sample(*marbleMap, x, y) > 0.65f) b = block::kHeatedRock;
    else if (Sample(*toxicNoise, x, y) < -0.3f) b = block::kHeavyRock;
    // Sampled at 2.5 times the row: flat lenses.
    if (b != block::kAir && caveNoise->GetNoise(static_cast<float>(x), 2.5f * static_cast<float>(y)) > 0.75f)
      b = block::kObsidian;
    w_.Cell(x, y) = b;
  }
}

void TerrainDeepLayers::ColumnMantle(int x) {
  const int height = static_cast<int>(w_.height), halfW = static_cast<int>(w_.halfWidth());
  const float h = static_cast<float>(height);
  const float side = static_cast<float>(std::abs(x - halfW)) / h * 6;
  for (int y = 0; y < height; ++y) {
    const float rise = static_cast<float>(height - y) / h * 0.35f;
    // Where the bowl's test holds for any value the field can take, the field
    // decides nothing. The margin is far above the test's rounding error.
    if (1 - 0.01f * static_cast<float>(y) + rise + side > terrain::kSimplexBound + 0.01f) {
      w_.Cell(x, y) = block::kMantle;
      continue;
    }
    const float n = Sample(*caveNoise, x, y) + rise;
    uint16_t b = block::kAir;
    if (n > 0.25f) b = n > 0.36f ? block::kGabbro : block::kObsidian;
    // The mantle's bowl: the bottom rows and both sides, rising outward.
    if (1 - 0.01f * static_cast<float>(y) + n + side > 0) b = block::kMantle;
    w_.Cell(x, y) = b;
  }
}

void TerrainDeepLayers::ColumnAscent(int x) {
  const int height = static_cast<int>(w_.height);
  for (int y = 0; y < height; ++y) {
    // The floor rows are grass whatever the fields say, and mush wins over the
    // cave field: a field is sampled only where it decides the cell.
    uint16_t b = block::kCrimsonGrass;
    if (y > 2) {
      if (Sample(*toxicNoise, x, y) > 0.88f) {
        b = block::kMush;
      } else {
        const float c = Sample(*caveNoise, x, y);
        b = c > 0.25f ? (c > 0.35f ? block::kLightRock : block::kCrimsonGrass) : block::kAir;
      }
      if (y == 3 && eng::Random::value() > 0.8f) b = block::kCrimsonGrass;
    }
    w_.Cell(x, y) = b;
  }
}

void TerrainDeepLayers::PostPass() {
  if (depth_ == 9) {
    ScatterBars(w_, block::kConcreteTile, false, 3, eng::Random::Range(0.15f, 0.15f), 6, 64);
    ScatterBars(w_, block::kConcreteTile, true, 3, eng::Random::Range(0.35f, 0.35f), 6, 60);
    for (int i = 0; i < 3; ++i) w_.GenerateOres(false);
  } else {
    w_.GenerateOres(false);
  }
}
