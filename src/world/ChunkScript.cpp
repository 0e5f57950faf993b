/*
 * Once the world has finished generating, the first draw of a chunk starts a routine that walks
 * its tiles column by column and gives each a random quarter turn and mirroring.
 */
#include "world/ChunkScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tilemap/Tilemap.h"
#include "world/BlockInfo.h"
#include "world/WorldGeneration.h"

uint64_t ChunkScript::Next(uint64_t s) { return WorldGeneration::lehmer64(s); }

void ChunkScript::OnWillRenderObject() {
  if (hasRandomized) return;
  WorldGeneration* w = WorldGeneration::world;
  if (!w || w->generatingWorld) return;
  BeginRandomize();
}

void ChunkScript::BeginRandomize() {
  // Set before the routine runs, because draws in later frames would otherwise start it again.
  hasRandomized = true;
  StartRoutine(RandomizeTiles());
}

eng::Routine ChunkScript::RandomizeTiles() {
  constexpr int N = WorldGeneration::CHUNKSIZE;
  uint64_t s = static_cast<uint64_t>(eng::Random::Range(0, 2147483647));
  auto* map = GetComponent<eng::Tilemap>();
  for (int i = 0; i < N; ++i) {
    // Looked up again after each yield, since the world may have changed between frames.
    WorldGeneration* w = WorldGeneration::world;
    if (w && map) {
      w->FlushChunkRedraws();
      for (int j = 0; j < N; ++j) {
        uint16_t id = w->GetBlock(eng::Vector2Int{pos.x * N + i, pos.y * N + j});
        if (BlockInfo::NoVariation(id)) continue;
        uint64_t s1 = Next(s);
        uint64_t s2 = Next(s1);
        s = s2;
        // The remainder is 0 to 4, so s2 = 13 gives 3 and a turn of 270 degrees.
        float rot = static_cast<float>(s2 % 5) * 90.0f;
        // The mirror bits come from the top: an odd multiplier never changes
        // the lowest bit, so it would mirror every tile of a chunk alike.
        float sx = (s1 >> 63) ? 1.0f : -1.0f;
        float sy = (s2 >> 63) ? 1.0f : -1.0f;
        map->SetOrientation({i - N / 2, j - N / 2}, eng::TileOrientation::FromRotationScale(rot, sx, sy));
      }
    }
    co_await eng::NextFrame();
  }
  co_await eng::NextFrame();
}
