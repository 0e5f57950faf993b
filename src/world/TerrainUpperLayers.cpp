/*
 * Builds the block grid of layers 0 to 3 from noise fields and random draws, then scatters bars
 * and squares over it. The constructor sets up the fields for its depth, Column picks one of two
 * rule sets by that depth and writes a full column of cells, and PostPass adds ores and scattered
 * shapes on top. Fields, cell rules and scatters share the global random stream, so the order and
 * number of draws decide what a seed produces. The marble counters carry over from column to
 * column, which also ties the result to the column order.
 */
#include "world/TerrainUpperLayers.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "world/TerrainIds.h"
#include "world/TerrainNoise.h"
#include "world/WorldGeneration.h"

namespace {
using terrain::FT;
using terrain::MakeField;
using terrain::NT;
using terrain::Sample;

constexpr const char* kMarbleBackground = "Special/marbleBackground";
}  // namespace

// The count rounds up: factor 0.37 with 20 chunks gives a limit of 7.4 and thus 8 bars. Bars
// overwrite whatever they cross, air included, and later bars cover earlier ones.
void ScatterBars(WorldGeneration& w, uint16_t block, bool vertical, int thickness, float factor, int lenLo, int lenHi) {
  const int width = static_cast<int>(w.width), height = static_cast<int>(w.height);
  const float limit = factor * static_cast<float>(w.chunkCount());
  for (int c = 0; static_cast<float>(c) < limit; ++c) {
    int x0 = eng::Random::Range(0, width);
    int y0 = eng::Random::Range(0, height);
    int len = eng::Random::Range(lenLo, lenHi);
    for (int j = 0; j < len; ++j)
      for (int k = 0; k < thickness; ++k) {
        int x = vertical ? x0 + k : x0 + j;
        int y = vertical ? y0 + j : y0 + k;
        // Offsets grow from a start inside the grid, so the upper bounds are the ones that need a
        // test; a bar that runs over them is cut off, not moved.
        if (x < width && y < height) w.Cell(x, y) = block;
      }
  }
}

void ScatterSquares(WorldGeneration& w, uint16_t block, float factor, int sideLo, int sideHi) {
  const int width = static_cast<int>(w.width), height = static_cast<int>(w.height);
  const float limit = factor * static_cast<float>(w.chunkCount());
  for (int c = 0; static_cast<float>(c) < limit; ++c) {
    int x0 = eng::Random::Range(0, width);
    int y0 = eng::Random::Range(0, height);
    int s = eng::Random::Range(sideLo, sideHi);
    for (int j = 0; j < s; ++j)
      for (int k = 0; k < s; ++k)
        if (x0 + j < width && y0 + k < height) w.Cell(x0 + j, y0 + k) = block;
  }
}

// MakeField draws a seed for each field, so reordering these calls reseeds the layer. Depths 0 and
// 1 leave toxicNoise, biomeMap2 and marbleMap empty; their column rules must not dereference them.
TerrainUpperLayers::TerrainUpperLayers(WorldGeneration& world, int depth) : w_(world), depth_(depth) {
  if (depth_ <= 1) {
    caveNoise = MakeField(NT::Cellular, 0.06f, FT::FBm);
    caveNoise->SetFractalOctaves(3);
    caveNoise->SetFractalLacunarity(1.5f);
    dirtPerlinNoise = MakeField(NT::Perlin, 0.035f, FT::FBm);
    dirtPerlinNoise->SetFractalOctaves(7);
    frequencyMap = MakeField(NT::Perlin, 0.00037f);
    biomeMap = MakeField(NT::Cellular, 0.04f, FT::Ridged);
    biomeMap->SetCellularDistanceFunction(eng::Noise::CellularDistanceFunction::EuclideanSq);
    biomeMap->SetCellularReturnType(eng::Noise::CellularReturnType::Distance);
    biomeMap->SetCellularJitter(1);
    biomeMap->SetFractalLacunarity(1.5f);
  } else {
    biomeMap = MakeField(NT::Value, 0.086f, FT::FBm);
    biomeMap->SetFractalOctaves(depth_ == 2 ? 2 : 3);
    biomeMap->SetFractalGain(0.49f);
    biomeMap->SetFractalWeightedStrength(2.34f);
    frequencyMap = MakeField(NT::OpenSimplex2, 0.006f);
    dirtPerlinNoise = MakeField(NT::Cellular, 0.02f, FT::Ridged);
    dirtPerlinNoise->SetFractalGain(0.65f);
    caveNoise = MakeField(NT::OpenSimplex2, 0.005f, FT::PingPong);
    caveNoise->SetFractalGain(0.35f);
    toxicNoise = MakeField(NT::OpenSimplex2, 0.012f, FT::PingPong);
    toxicNoise->SetFractalGain(0.3f);
    biomeMap2 = MakeField(NT::Cellular, 0.05f, FT::Ridged);
    biomeMap2->SetCellularDistanceFunction(eng::Noise::CellularDistanceFunction::EuclideanSq);
    biomeMap2->SetCellularReturnType(eng::Noise::CellularReturnType::Distance);
    biomeMap2->SetCellularJitter(1);
    biomeMap2->SetFractalLacunarity(1.5f);
    marbleMap = MakeField(NT::Perlin, depth_ == 2 ? 0.007f : 0.035f);
    minMarble_ = depth_ == 2 ? 0.45f : 1.0f;
  }
}

void TerrainUpperLayers::Column(int x) {
  if (depth_ <= 1) ColumnLayer01(x);
  else ColumnLayer23(x);
}

// The rules run in sequence and a later one may replace the block an earlier one chose, so their
// order is part of the result.
void TerrainUpperLayers::ColumnLayer01(int x) {
  const int height = static_cast<int>(w_.height);
  for (int y = 0; y < height; ++y) {
    // The cave frequency is reset per cell and has to be set before the sample below: a map value
    // of 0.5 gives 0.065, a value of -1 gives 0.05.
    caveNoise->SetFrequency(Sample(*frequencyMap, x, y) * 0.01f + 0.06f);
    uint16_t b = Sample(*caveNoise, x, y) > -0.715f ? block::kLightRock : block::kAir;
    const float bm = Sample(*biomeMap, x, y);
    // Scrap and trash patches are solid even where the caves are.
    const bool patch = bm > 0.1f;
    // The dirt field only picks the rock of a solid cell outside a patch (a
    // patch replaces it, and it never turns a cell to air): only those sample it.
    if (b != block::kAir && !patch) {
      const float d = Sample(*dirtPerlinNoise, x, y);
      if (d < -0.1f) b = d < -0.33f ? block::kSoil : block::kGravel;
    }
    // The draw is made just for solid cells, about one in a hundred of which changes. Drawing for
    // air too would shift the random stream for the cells that follow.
    if (b != block::kAir && eng::Random::value() > 0.99f) b = static_cast<uint16_t>(eng::Random::Range(1, 5));
    if (patch) b = static_cast<uint16_t>(eng::Random::Range(3, 5));
    if (b != block::kAir && bm < -0.8f) b = block::kClay;
    if (depth_ == 1 && static_cast<float>(y) < static_cast<float>(height) * 0.5f) {
      // k rises from 0 at row 0 to 1 at half height, and gravel turns to sand with chance 1 - k.
      // With height 200, row 50 has k = 0.5, so half the gravel turns. Sandstone uses 3 * k and
      // fades sooner: row 25 gives 0.75, a chance of one in four, and it reaches zero at a sixth
      // of the height.
      float k = 2 * (static_cast<float>(y) / static_cast<float>(height));
      if (eng::Random::value() > k && b == block::kGravel) b = block::kSand;
      if (static_cast<float>(y) < static_cast<float>(height) * 0.33f) {
        if (eng::Random::value() > 3 * k && b == block::kLightRock) b = block::kSandstone;
      }
    }
    w_.Cell(x, y) = b;
  }
}

void TerrainUpperLayers::ColumnLayer23(int x) {
  const int height = static_cast<int>(w_.height);
  const int halfW = static_cast<int>(w_.halfWidth()), halfH = static_cast<int>(w_.halfHeight());
  for (int y = 0; y < height; ++y) {
    float bm = Sample(*biomeMap, x, y);
    // The solid threshold drifts with frequencyMap: a sample of 0.4 gives 0.2, a sample of -0.4
    // gives 0.
    float t = Sample(*frequencyMap, x, y) * 0.25f + 0.1f;
    float m = Sample(*marbleMap, x, y);
    uint16_t b = block::kAir;
    if (m > minMarble_) {
      // Cells over the marble threshold count even when they end up as air, and the count is not
      // reset between columns.
      ++marbleCounter_;
      if (bm > t) b = Sample(*dirtPerlinNoise, x, y) < -0.1f ? block::kMarble : block::kLimestone;
      if (marbleCounter_ >= 101) {
        marbleCounter_ = 0;
        ++marbleBackgrounds_;
        eng::Vector2 p = w_.BlockToWorldPos(eng::Vector2Int{x, y});
        // The angle is drawn before the template is looked up, so the random stream stays the same
        // whether or not the backdrop exists.
        float angle = eng::Random::value() * 360.0f;
        if (eng::Templates::Exists(kMarbleBackground))
          eng::Templates::Instantiate(kMarbleBackground, eng::Vector3{p.x, p.y, 0}, angle);
      }
    } else {
      // Each rule overrides the ones below it; a field is sampled only where
      // no rule above has decided the cell.
      if (Sample(*biomeMap2, x, y) > 0.1f) b = static_cast<uint16_t>(eng::Random::Range(3, 5));
      else if (bm > 0.75f) b = block::kClay;
      else if (Sample(*caveNoise, x, y) > 0.65f) b = block::kGranite;
      else if (bm > t && Sample(*dirtPerlinNoise, x, y) < -0.4f) b = bm < t + 0.1f ? block::kSand : block::kSandstone;
      // The depth test comes first so that layer 2 makes no draw here.
      if (depth_ == 3 && b != block::kAir && 0.1f > eng::Random::value())
        b = static_cast<uint16_t>(15 + eng::Random::Range(0, 2));
    }
    if (depth_ == 3) {
      // Toxirock can fill air and replace marble as well, but the seven columns around the middle,
      // halfW - 3 to halfW + 3, stay free of it.
      if (Sample(*toxicNoise, x, y) < -0.8f && eng::Random::value() > 0.5f && std::abs(x - halfW) > 3)
        b = block::kToxirock;
      // Grass thins out with rising y. With height 200, row 0 gives 100 / 200, so half the solid
      // cells turn; row 50 gives 0.75, a quarter; from row 100 up the ratio is at least 1 and none
      // turn.
      if (b != block::kAir &&
          eng::Random::value() > static_cast<float>(y + halfH) / static_cast<float>(height))
        b = block::kGrass;
    }
    w_.Cell(x, y) = b;
  }
}

// Ores go in first, so bars and squares can cover them; the reverse order could put ore inside the
// bars.
void TerrainUpperLayers::PostPass() {
  w_.GenerateOres(false);
  if (depth_ == 0) {
    ScatterBars(w_, block::kWood, false, 2, eng::Random::Range(0.35f, 0.4f), 6, 48);
    ScatterBars(w_, block::kWood, true, 2, eng::Random::Range(0.35f, 0.4f), 6, 48);
  } else if (depth_ == 1) {
    ScatterBars(w_, block::kConcreteTile, false, 3, eng::Random::Range(0.35f, 0.5f), 6, 64);
    ScatterBars(w_, block::kConcreteTile, true, 3, eng::Random::Range(0.35f, 0.5f), 6, 60);
  } else {
    ScatterBars(w_, block::kWood, false, 2, eng::Random::Range(0.25f, 0.3f), 6, 48);
    ScatterBars(w_, block::kWood, true, 2, eng::Random::Range(0.24f, 0.3f), 6, 48);
    if (depth_ == 3) ScatterSquares(w_, block::kBricks, eng::Random::Range(0.5f, 0.6f), 4, 16);
  }
}

// Unlike the terrain stage, this places no structures or liquids and does not call UpdateWorld.
void TerrainUpperLayers::RunAll() {
  for (int x = 0; x < static_cast<int>(w_.width); ++x) Column(x);
  PostPass();
}
