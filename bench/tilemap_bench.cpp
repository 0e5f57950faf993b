// Tilemap collider costs: a full rebuild of one 64 x 64 chunk, and 1,000
// random cell writes followed by one query (which pays the lazy rebuild).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Random.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"

namespace {

struct World {
  eng::Engine engine;
  eng::Tilemap* map;
  eng::TilemapCollider2D* collider;
  eng::TilePtr rock = std::make_shared<eng::Tile>();
  // `noise`: cells solid at random (about 60 %), the worst case for merging;
  // otherwise rock with smooth caves, as terrain looks.
  explicit World(bool noise = true) {
    auto* go = eng::GameObject::Create("Chunk");
    map = go->AddComponent<eng::Tilemap>();
    collider = go->AddComponent<eng::TilemapCollider2D>();
    eng::RandomGenerator rng(7);
    for (int x = 0; x < 64; ++x)
      for (int y = 0; y < 64; ++y) {
        bool solid = noise ? rng.Value() < 0.6f : std::sin(x * 0.21f) + std::sin(y * 0.17f + x * 0.05f) > -0.4f;
        if (solid) map->SetTile({x, y}, rock);
      }
    eng::Physics2D::SyncTransforms();
  }
};

void BM_ChunkColliderFullRebuild(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    w.collider->MarkShapesDirty();
    eng::Physics2D::SyncTransforms();
  }
}
BENCHMARK(BM_ChunkColliderFullRebuild)->Unit(benchmark::kMicrosecond);

void BM_ChunkColliderFullRebuildCaves(benchmark::State& state) {
  World w(false);
  for (auto _ : state) {
    w.collider->MarkShapesDirty();
    eng::Physics2D::SyncTransforms();
  }
}
BENCHMARK(BM_ChunkColliderFullRebuildCaves)->Unit(benchmark::kMicrosecond);

void BM_ThousandWritesThenQuery(benchmark::State& state) {
  World w;
  eng::RandomGenerator rng(11);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      eng::Vector2Int c{rng.Range(0, 64), rng.Range(0, 64)};
      w.map->SetTile(c, rng.Value() < 0.5f ? w.rock : nullptr);
    }
    benchmark::DoNotOptimize(eng::Physics2D::Raycast({32.5f, 70}, {0, -1}, 100));
  }
}
BENCHMARK(BM_ThousandWritesThenQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
