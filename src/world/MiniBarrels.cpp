// The mini barrels: scattered once a layer is finished, each with random liquids.
#include <cmath>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Templates.h"
#include "engine/physics/Physics2D.h"
#include "substances/Liquids.h"
#include "substances/WaterContainerItem.h"
#include "world/GroundLayer.h"
#include "world/PopulationTable.h"
#include "world/WorldGeneration.h"

// Attempts scale with loot rarity and the number of chunks. A try that starts in rock, or finds no
// floor within one chunk size below, is dropped and not repeated, so the attempt count is an upper
// limit on barrels.
void WorldGeneration::DistributeMiniBarrels() {
  float count = eng::Random::Range(0.18f, 0.2f) * totalLootRarity() * static_cast<float>(chunkCount());
  if (biomeDepth == 8) count *= 1.75f;
  if (!(count > 0)) return;
  // Rounding up gives any positive density at least one try: a count of 5.4 makes 6 attempts.
  const int attempts = static_cast<int>(std::ceil(count));
  const float hw = static_cast<float>(halfWidth()), hh = static_cast<float>(halfHeight());
  const uint32_t ground = GroundMask();
  const bool haveTemplate = PopulationTable::TemplateReady(kMiniBarrel);
  auto& liquids = Liquids::Registry();
  for (int a = 0; a < attempts; ++a) {
    eng::Vector2 p{eng::Random::Range(-hw, hw), eng::Random::Range(-hh, PlacementBodyY() - 5)};
    if (eng::Physics2D::OverlapPoint(p, ground)) continue;
    eng::RaycastHit2D hit = eng::Physics2D::Raycast(p, {0, -1}, static_cast<float>(CHUNKSIZE), ground);
    if (!hit) continue;
    const eng::Vector2 at = hit.point + eng::Vector2{0, 1};
    // Without the template the loop still records the site and makes the liquid draws below, so
    // later random results don't depend on whether the barrel exists.
    eng::GameObject* go = haveTemplate ? eng::Templates::Instantiate(kMiniBarrel, {at.x, at.y, 0}, 0) : nullptr;
    RecordEntitySite(kMiniBarrel, at, go != nullptr);
    WaterContainerItem* barrel = go ? go->GetComponent<WaterContainerItem>() : nullptr;
    // n = r1 x r2 x 8 to the nearest, at least 1 below 2 (so 0 and 1 both give one liquid).
    const float r1 = eng::Random::value(), r2 = eng::Random::value();
    int n = static_cast<int>(eng::RoundHalfEvenF(r1 * r2 * 8));
    if (n < 2) n = 1;
    for (int i = 0; i < n && !liquids.empty(); ++i) {
      auto it = liquids.begin();
      // The registry is walked from its start to a random entry, and the same liquid can come up
      // twice for one barrel.
      std::advance(it, eng::Random::Range(0, static_cast<int>(liquids.size())));
      const float b = eng::Random::value(), a2 = eng::Random::value();
      // Dividing by n shares one budget among the pours: with n = 4, b = 0.5 and a2 = 0.5 this
      // pour is 625, and n pours together can't exceed 10000.
      if (barrel) barrel->AddLiquid(it->first, a2 * (b * 10000 / static_cast<float>(n)));
    }
  }
}
