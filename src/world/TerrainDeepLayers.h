#pragma once
// Terrain of layers 8 to 10: hot rock crossed by scaffolding poles (8), a
// bowl of mantle under gabbro and obsidian (9) and the ascent layer of
// crimson grass, mush and light rock (10).
#include <optional>

#include "engine/noise/Noise.h"
#include "world/LayerTerrain.h"

class TerrainDeepLayers : public LayerTerrain {
 public:
  // Layer 8's poles are put up here, right after its fields are made.
  TerrainDeepLayers(WorldGeneration& world, int depth);

  void Column(int x) override;
  // Layer 9: the concrete bars and three ore passes; 8 and 10: the ores.
  void PostPass() override;
  std::vector<const eng::Noise*> Fields() const override { return PresentFields({&caveNoise, &toxicNoise, &marbleMap}); }

 private:
  void ScaffoldingPoles();
  void ColumnHot(int x);
  void ColumnMantle(int x);
  void ColumnAscent(int x);

  WorldGeneration& w_;
  int depth_;
  std::optional<eng::Noise> caveNoise, toxicNoise, marbleMap;
};
