#pragma once
// The terrain of one generated layer: its noise fields, the per-cell rule of
// a column and the layer's post-pass (bar scatters, ores). The terrain stage
// drives it column by column with frame waits; tools and benchmarks run it
// straight through (GenerateTerrainNow).
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "engine/noise/Noise.h"

class WorldGeneration;

class LayerTerrain {
 public:
  virtual ~LayerTerrain() = default;
  virtual void Column(int x) = 0;
  virtual void PostPass() = 0;
  // The noise fields its columns sample (for measuring the terrain against them).
  virtual std::vector<const eng::Noise*> Fields() const = 0;

  // The noise terrain of layers 0 to 10 (none for other indices).
  static std::unique_ptr<LayerTerrain> Make(WorldGeneration& world, int depth);

 protected:
  static std::vector<const eng::Noise*> PresentFields(std::initializer_list<const std::optional<eng::Noise>*> all) {
    std::vector<const eng::Noise*> out;
    for (const auto* f : all)
      if (f->has_value()) out.push_back(&**f);
    return out;
  }
};

// The terrain and border passes of the world's layer (0 to 11, or the debug
// terrain when the world's override is Debug) straight through on a fresh
// grid, without frames and without structures or liquids: for tools and
// benchmarks. Returns false for a layer this code does not generate (the
// grid is then air).
bool GenerateTerrainNow(WorldGeneration& w);
