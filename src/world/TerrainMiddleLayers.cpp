#include "world/TerrainMiddleLayers.h"

#include "core/Utils.h"
#include "engine/core/Random.h"
#include "world/IceMap.h"
#include "world/TerrainIds.h"
#include "world/TerrainNoise.h"
#include "world/TerrainUpperLayers.h"
#include "world/WorldGeneration.h"

using terrain::CDF;
using terrain::CRT;
using terrain::FT;
using terrain::MakeField;
using terrain::NT;
using terrain::Sample;

namespace {
bool IsPureGreen(eng::Color c) {
  float d = c.r * c.r + (c.g - 1) * (c.g - 1) + c.b * c.b + (c.a - 1) * (c.a - 1);
  return d < 1e-10f;
}
}  // namespace

TerrainMiddleLayers::TerrainMiddleLayers(WorldGeneration& world, int depth, const IceMap* iceMap)
    : w_(world), depth_(depth) {
  if (depth_ == 4) {
    marbleMap = MakeField(NT::Value, 0.0189f, FT::Ridged);
    marbleMap->SetFractalOctaves(3);
    marbleMap->SetFractalLacunarity(2.29f);
    marbleMap->SetFractalGain(4);
    marbleMap->SetFractalWeightedStrength(1.2f);
    biomeMap2 = MakeField(NT::OpenSimplex2, 0.02f);
  } else if (depth_ == 5) {
    ice_ = iceMap ? iceMap : &IceMap::Shipped();
    biomeMap2 = MakeField(NT::OpenSimplex2, 0.05f, FT::FBm);
    biomeMap2->SetFractalOctaves(3);
    marbleMap = MakeField(NT::Cellular, 0.076f, FT::PingPong);
    toxicNoise = MakeField(NT::Cellular, 0.04f, FT::Ridged);
    toxicNoise->SetCellularDistanceFunction(CDF::EuclideanSq);
    toxicNoise->SetCellularReturnType(CRT::Distance);
    toxicNoise->SetCellularJitter(1);
    toxicNoise->SetFractalLacunarity(1.5f);
    caveNoise = MakeField(NT::Perlin, 0.08f);
  } else {
    caveNoise = MakeField(NT::Cellular, 0.03f, FT::PingPong);
    caveNoise->SetCellularJitter(2);
    toxicNoise = MakeField(NT::OpenSimplex2, 0.03f, FT::PingPong);
    marbleMap = MakeField(NT::Cellular, 0.045f, FT::Ridged);
    marbleMap->SetCellularDistanceFunction(CDF::EuclideanSq);
    marbleMap->SetCellularReturnType(CRT::Distance);
    marbleMap->SetCellularJitter(1);
    marbleMap->SetFractalLacunarity(1.5f);
  }
}

void TerrainMiddleLayers::Column(int x) {
  if (depth_ == 4) ColumnSoil(x);
  else if (depth_ == 5) ColumnIce(x);
  else ColumnFungal(x);
}

void TerrainMiddleLayers::ColumnSoil(int x) {
  const int height = static_cast<int>(w_.height);
  eng::RandomGenerator& rng = eng::Random::global();
  for (int y = 0; y < height; ++y) {
    const float rel = static_cast<float>(y) / static_cast<float>(height);
    marbleMap->SetFrequency(0.0189f - 0.002f * rel);
    const float n = Sample(*marbleMap, x, y) + rng.Range(-0.1f, 0.1f);
    uint16_t b = block::kAir;
    if (n > 0.15f && n < 0.25f) {
      b = block::kGrass;
      // The lowest band is snow, thinning out up to relative height 0.15.
      if (rel < 0.15f && rng.Value() < (0.15f - rel) * 15) b = block::kSnow;
    } else if (n >= 0.25f && n < 0.45f) {
      b = block::kSoil;
    } else if (n >= 0.45f && n < 0.66f) {
      b = block::kClay;
    } else if (n >= 0.66f) {
      b = block::kLimestone;
    }
    // The second field only clears cells: an empty one needs no sample of it.
    if (b != block::kAir && Sample(*biomeMap2, x, y) < -0.735f) b = block::kAir;
    w_.Cell(x, y) = b;
  }
}

void TerrainMiddleLayers::ColumnIce(int x) {
  const int height = static_cast<int>(w_.height);
  const float u = static_cast<float>(x) / static_cast<float>(w_.width);
  // The curves depend on the row only: evaluated once per row of the layer.
  if (iceRowFrequency_.size() != static_cast<size_t>(height)) {
    iceRowFrequency_.resize(height);
    iceRowThreshold_.resize(height);
    for (int y = 0; y < height; ++y) {
      const float rel = static_cast<float>(y) / static_cast<float>(height);
      iceRowFrequency_[y] = ice_->GenFrequency(rel);
      iceRowThreshold_[y] = ice_->MinThreshold(rel);
    }
  }
  for (int y = 0; y < height; ++y) {
    const float rel = static_cast<float>(y) / static_cast<float>(height);
    const eng::Color c = ice_->Sample(u, rel);
    // Above the bottom rows the toxic field decides a scrap draw, which stands
    // unless the map overrides the cell; the other fields only matter without it.
    const bool scrapRows = y < height - 64;
    const bool wall = c.r > 0.5f && c.b < 0.5f, wood = IsPureGreen(c);
    if (wall || wood) {
      if (scrapRows && Sample(*toxicNoise, x, y) > 0.1f) eng::Random::Range(3, 5);
      w_.Cell(x, y) = wood ? block::kWood : block::kInfinirock;
      continue;
    }
    const float toxic = Sample(*toxicNoise, x, y);
    if (toxic > 0.1f && scrapRows) {
      w_.Cell(x, y) = static_cast<uint16_t>(eng::Random::Range(3, 5));
      continue;
    }
    const float th = c.b > c.g + 0.2f ? -0.5f : iceRowThreshold_[y];
    uint16_t b = block::kAir;
    // Where even the field's bound cannot lift the red channel over the
    // threshold the cell stays air (the margin covers the product's rounding).
    if (c.r < 0 || c.r * terrain::kSimplexBound + 0.001f >= th) {
      biomeMap2->SetFrequency(iceRowFrequency_[y]);
      const float n = Sample(*biomeMap2, x, y);
      // Thin ice replaces ice and snow alike.
      if (c.r * n > th) b = toxic < -0.7f ? block::kThinIce : Sample(*marbleMap, x, y) > -0.25f ? block::kIce : block::kSnow;
    }
    if (b == block::kSnow && Sample(*caveNoise, x, y) > 0.45f) b = block::kPowderSnow;
    w_.Cell(x, y) = b;
  }
}

void TerrainMiddleLayers::ColumnFungal(int x) {
  const int height = static_cast<int>(w_.height);
  for (int y = 0; y < height; ++y) {
    const float rel = static_cast<float>(y) / static_cast<float>(height);
    const float m = Sample(*marbleMap, x, y);
    const bool patch = m > 0.1f, clay = m < -0.8f;
    uint16_t b = block::kAir;
    // A scrap patch covers whatever the cave field makes; only in the top
    // tenth does that field still decide a draw (the ice fade's).
    if ((!patch || rel > 0.9f) && Sample(*caveNoise, x, y) < -0.4f) {
      uint16_t c = block::kHeavyRock;
      // The top tenth fades into ice.
      if (rel > 0.9f && eng::Random::value() < Utils::Remap(rel, 0.9f, 1, 0, 1)) c = block::kIce;
      // Fungus only shows where neither a patch nor clay replaces the cell.
      b = !patch && !clay && Sample(*toxicNoise, x, y) > 0.35f ? block::kFungus : c;
    }
    if (patch) b = static_cast<uint16_t>(eng::Random::Range(3, 5));
    if (b != block::kAir && clay) b = block::kClay;
    w_.Cell(x, y) = b;
  }
}

void TerrainMiddleLayers::PostPass() {
  w_.GenerateOres(false);
  if (depth_ == 6) {
    ScatterBars(w_, block::kWood, false, 2, eng::Random::Range(0.35f, 0.4f), 6, 48);
    ScatterBars(w_, block::kWood, true, 2, eng::Random::Range(0.35f, 0.4f), 6, 48);
  }
}
