#pragma once
// Terrain of layer 7, the crystal mine: a patchwork of six rocks cut by 30
// tunnels from the top edge down, each segment ribbed with alloy, sometimes
// crossed by a plank, and lined with crystals on its walls.
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/noise/Noise.h"
#include "world/LayerTerrain.h"
#include "world/TerrainIds.h"

namespace eng {
class GameObject;
}

class TerrainCrystalMine : public LayerTerrain {
 public:
  static constexpr int kTunnels = 30;
  // Picked uniformly: mini 2 in 16, small 4, medium 5, big 4, massive 1.
  static constexpr const char* kPossibleCrystals[16] = {
      "crystalmini",   "crystalsmall", "crystalmedium", "crystalsmall", "crystalmedium", "crystalbig",
      "crystalsmall",  "crystalmedium", "crystalbig",   "crystalmedium", "crystalbig",   "crystalmini",
      "crystalsmall",  "crystalmedium", "crystalbig",   "crystalmassive"};

  explicit TerrainCrystalMine(WorldGeneration& world);

  // Marks the column's cells as rock still to be decided (solid, and a block
  // the tunnels never draw): the tunnels dig most of the layer out again, so
  // the rock field is sampled afterwards, in PostPass, only where they left the mark.
  void Column(int x) override;
  // The rock under the mark, then the ores.
  void PostPass() override;
  std::vector<const eng::Noise*> Fields() const override { return PresentFields({&marbleMap}); }
  // Digs one tunnel from a random point of the top edge to the bottom.
  void DigTunnel();
  // After the structures: every crystal checks the wall behind it (a crystal
  // component handles "GenerationFinished"; one without a wall removes itself).
  void FinishCrystals();

  // Crystal sites of the tunnels, in creation order; objects only where the template exists.
  struct Site {
    const char* id;
    eng::Vector2 position;
    float rotation;
  };
  const std::vector<Site>& sites() const { return sites_; }
  const std::vector<eng::Handle<eng::GameObject>>& crystals() const { return crystals_; }

 private:
  // A plain solid block, so anything that reads the grid meanwhile sees rock.
  static constexpr uint16_t kUndecidedRock = block::kHeavyRock;
  void Segment(eng::Vector2& p, eng::Vector2& d, float& r);
  void FillRock();

  WorldGeneration& w_;
  std::optional<eng::Noise> marbleMap;
  std::vector<Site> sites_;
  std::vector<eng::Handle<eng::GameObject>> crystals_;
};
