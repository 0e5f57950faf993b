#pragma once
// The terrain of one generated layer: its noise fields, the per-cell rule of
// a column and the layer's post-pass (bar scatters, ores). The terrain stage
// drives it column by column with frame waits; tools and benchmarks run it
// straight through (GenerateTerrainNow).
#include <memory>

class WorldGeneration;

class LayerTerrain {
 public:
  virtual ~LayerTerrain() = default;
  virtual void Column(int x) = 0;
  virtual void PostPass() = 0;

  // The noise terrain of layers 0 to 10 (none for other indices).
  static std::unique_ptr<LayerTerrain> Make(WorldGeneration& world, int depth);
};

// The terrain and border passes of the world's layer (0 to 11, or the debug
// terrain when the world's override is Debug) straight through on a fresh
// grid, without frames and without structures or liquids: for tools and
// benchmarks. Returns false for a layer this code does not generate (the
// grid is then air).
bool GenerateTerrainNow(WorldGeneration& w);
