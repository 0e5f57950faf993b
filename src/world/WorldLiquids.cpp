// Seeding a layer's liquids by pouring into random basins.
#include "engine/core/Random.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

// The chunk count times perChunk gives the number of pours, and a fraction rounds up: 2.5 makes 3.
// The top 32 rows are left out, and repeated points are possible.
void WorldGeneration::PlaceLiquids(float perChunk, uint8_t type, int maxFill) {
  if (!FluidManager::main) return;
  float pours = static_cast<float>(chunkWidth) * static_cast<float>(chunkHeight) * perChunk;
  float hw = static_cast<float>(halfWidth()), hh = static_cast<float>(halfHeight());
  for (int i = 0; static_cast<float>(i) < pours; ++i) {
    float x = eng::Random::Range(-hw, hw);
    float y = eng::Random::Range(-hh, hh - 32);
    FluidManager::main->StartFill({static_cast<int>(x + hw), static_cast<int>(y + hh)}, type, maxFill);
  }
}
