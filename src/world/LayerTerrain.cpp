/*
 * Fills the world grid for the current depth, choosing a generator through Make and running its
 * columns, any mine tunnels and its post pass in that order. The debug override and depth 11
 * bypass Make.
 */
#include "world/LayerTerrain.h"

#include "world/TerrainCrystalMine.h"
#include "world/TerrainDeepLayers.h"
#include "world/TerrainMiddleLayers.h"
#include "world/TerrainIds.h"
#include "world/TerrainUpperLayers.h"
#include "world/WorldGeneration.h"

// Returns null for depths outside 0 to 10, which the caller must check.
std::unique_ptr<LayerTerrain> LayerTerrain::Make(WorldGeneration& world, int depth) {
  if (depth >= 0 && depth <= 3) return std::make_unique<TerrainUpperLayers>(world, depth);
  if (depth >= 4 && depth <= 6) return std::make_unique<TerrainMiddleLayers>(world, depth);
  if (depth == 7) return std::make_unique<TerrainCrystalMine>(world);
  if (depth >= 8 && depth <= 10) return std::make_unique<TerrainDeepLayers>(world, depth);
  return nullptr;
}

// The result is false for an unknown depth, yet the grid is allocated and the border columns are
// built even then.
bool GenerateTerrainNow(WorldGeneration& w) {
  w.AllocateGrid();
  bool known = true;
  if (w.biomeOverride == WorldGeneration::OverrideSceneType::Debug) {
    for (int x = 0; x < static_cast<int>(w.width); ++x)
      for (int y = 0; y < static_cast<int>(w.halfHeight()); ++y) w.Cell(x, y) = block::kLightRock;
  } else if (w.biomeDepth == 11) {
    known = w.GenerateEndLabTerrain(false);
  } else if (std::unique_ptr<LayerTerrain> t = LayerTerrain::Make(w, w.biomeDepth)) {
    for (int x = 0; x < static_cast<int>(w.width); ++x) t->Column(x);
    if (auto* mine = dynamic_cast<TerrainCrystalMine*>(t.get()))
      for (int i = 0; i < TerrainCrystalMine::kTunnels; ++i) mine->DigTunnel();
    t->PostPass();
  } else {
    known = false;
  }
  w.GenerateBorderColumns();
  return known;
}
