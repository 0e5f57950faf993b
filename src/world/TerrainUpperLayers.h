#pragma once
// Terrain of the upper layers (0 to 3): noise fields, the per-cell rules of a
// column and the post-pass. The terrain stage drives it column by column;
// tools and benchmarks can run it straight through.
#include <memory>
#include <optional>

#include "engine/noise/Noise.h"
#include "world/LayerTerrain.h"

class WorldGeneration;

class TerrainUpperLayers : public LayerTerrain {
 public:
  // Creates the layer's noise fields, seeded from the global generator.
  TerrainUpperLayers(WorldGeneration& world, int depth);

  void Column(int x) override;
  // Bar scatters, squares and ores.
  void PostPass() override;
  std::vector<const eng::Noise*> Fields() const override { return PresentFields({&caveNoise, &dirtPerlinNoise, &frequencyMap, &biomeMap, &toxicNoise, &biomeMap2, &marbleMap}); }
  // All columns then the post-pass, without yielding.
  void RunAll();

  int marbleCells() const { return marbleCounter_; }
  int marbleBackgrounds() const { return marbleBackgrounds_; }

 private:
  void ColumnLayer01(int x);
  void ColumnLayer23(int x);

  WorldGeneration& w_;
  int depth_;
  std::optional<eng::Noise> caveNoise, dirtPerlinNoise, frequencyMap, biomeMap, toxicNoise, biomeMap2, marbleMap;
  float minMarble_ = 1;
  int marbleCounter_ = 0;  // counts marble cells toward the next backdrop
  int marbleBackgrounds_ = 0;
};

// A bar scatter: bars of one block while a counter is below factor x chunks.
void ScatterBars(WorldGeneration& w, uint16_t block, bool vertical, int thickness, float factor, int lenLo, int lenHi);
// Squares of side irand(sideLo, sideHi) while a counter is below factor x chunks.
void ScatterSquares(WorldGeneration& w, uint16_t block, float factor, int sideLo, int sideHi);
