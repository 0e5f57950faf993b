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

  void Column(int x) override;
  // Ores.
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
  void Segment(eng::Vector2& p, eng::Vector2& d, float& r);

  WorldGeneration& w_;
  std::optional<eng::Noise> marbleMap;
  std::vector<Site> sites_;
  std::vector<eng::Handle<eng::GameObject>> crystals_;
};
