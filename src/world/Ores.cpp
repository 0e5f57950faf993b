// The ore pass: copper veins threaded through rock, ilmenite sprinkled on deep
// layers (or wherever titanium is forced).
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/TextUtil.h"
#include "world/TerrainIds.h"
#include "world/WorldGeneration.h"

namespace {
// -1, 0 or +1: a move with chance one half, either way with chance one half.
int VeinStep() {
  if (eng::Random::value() > 0.5f) return eng::Random::value() > 0.5f ? 1 : -1;
  return 0;
}
}  // namespace

void WorldGeneration::GenerateOres(bool forceTitanium) {
  if (worldBlocks.empty()) return;
  const float a = GetRunSettingFloat("oreamount");
  const int w = static_cast<int>(width), h = static_cast<int>(height);

  const int veins = static_cast<int>(eng::RoundHalfEven(static_cast<double>(a) * (chunkCount() / 2)));
  for (int v = 0; v < veins; ++v) {
    int x = static_cast<int>(eng::Random::Range(0.0f, static_cast<float>(width)));
    int y = static_cast<int>(eng::Random::Range(0.0f, static_cast<float>(height)));
    int n = eng::Random::Range(1, 26);
    for (int k = 0; k < n; ++k) {
      if (x >= 1 && x <= w - 2 && y >= 1 && y <= h - 2 && Cell(x, y) != block::kAir) Cell(x, y) = block::kCopper;
      int sx = VeinStep();
      int sy = VeinStep();
      x += sx;
      y += sy;
    }
  }

  if (biomeDepth > 3 || forceTitanium) {
    const long long spacing =
        a < 0.01f ? 102400 : static_cast<long long>(eng::RoundHalfEven(1024.0 / std::min(static_cast<double>(a), 999.0)));
    long long counter = 0;
    // About one draw per cell: the generator is looked up once.
    eng::RandomGenerator& rng = eng::Random::global();
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) {
        if (++counter <= spacing) continue;
        if (rng.Value() < 0.001f) {
          if (Cell(x, y) != block::kAir) Cell(x, y) = block::kIlmenite;
          counter = 0;
        }
      }
  }
}
