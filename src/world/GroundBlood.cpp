/*
 * Ties an object to the grid chunk it stands in. Start subscribes CheckGround to that chunk's
 * change event, CheckGround destroys the object once the block at its position reads 0, and
 * OnDestroy unsubscribes using the chunk coordinate and listener id that Start stored.
 */
#include "world/GroundBlood.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "world/WorldGeneration.h"

void GroundBlood::Start() {
  WorldGeneration* w = WorldGeneration::world;
  if (!w || w->ChunkUpdated.empty()) return;
  const eng::Vector3 p = transform().position();
  const eng::Vector2Int cell = w->WorldToBlockPos({p.x, p.y});
  const eng::Vector2Int c{cell.x / WorldGeneration::CHUNKSIZE, cell.y / WorldGeneration::CHUNKSIZE};
  if (!w->ChunkInGrid(c.x, c.y)) return;
  chunk_ = c;
  listener_ = w->ChunkUpdatedAt(c.x, c.y).AddListener([this] { CheckGround(); });
  layerEvents_ = w->ChunkUpdated.data();
}

void GroundBlood::CheckGround() {
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !gameObject() || gameObject()->pendingDestroy()) return;
  const eng::Vector3 p = transform().position();
  if (w->GetBlock(eng::Vector2{p.x, p.y}) == 0) eng::Engine::Destroy(gameObject());
}

void GroundBlood::OnDestroy() {
  WorldGeneration* w = WorldGeneration::world;
  // The table's address is compared first because a replaced table does not hold this listener,
  // and the same id could mean another one there.
  if (listener_ && w && w->ChunkUpdated.data() == layerEvents_ && w->ChunkInGrid(chunk_.x, chunk_.y) &&
      w->ChunkUpdated.size() > w->ChunkIndex(chunk_.x, chunk_.y))
    w->ChunkUpdatedAt(chunk_.x, chunk_.y).RemoveListener(listener_);
  listener_ = 0;
}
