#pragma once
// Terrain of layers 4 to 6: soil and limestone turning to snow at the bottom
// (4), the ice layer shaped by its authored colour map (5) and the fungal
// layer of heavy rock (6).
#include <optional>
#include <vector>

#include "engine/noise/Noise.h"
#include "world/LayerTerrain.h"

class IceMap;

class TerrainMiddleLayers : public LayerTerrain {
 public:
  // Layer 5 reads the given map (the shipped one when none is given).
  TerrainMiddleLayers(WorldGeneration& world, int depth, const IceMap* iceMap = nullptr);

  void Column(int x) override;
  // Ores; on layer 6 also the wood bars.
  void PostPass() override;
  std::vector<const eng::Noise*> Fields() const override { return PresentFields({&caveNoise, &toxicNoise, &biomeMap2, &marbleMap}); }

 private:
  void ColumnSoil(int x);
  void ColumnIce(int x);
  void ColumnFungal(int x);

  WorldGeneration& w_;
  int depth_;
  const IceMap* ice_ = nullptr;
  std::optional<eng::Noise> caveNoise, toxicNoise, biomeMap2, marbleMap;
  std::vector<float> iceRowFrequency_, iceRowThreshold_;  // layer 5's curves by row
};
