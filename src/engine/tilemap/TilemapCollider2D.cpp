#include "engine/tilemap/TilemapCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/tilemap/Tilemap.h"

namespace eng {

TilemapCollider2D::TilemapCollider2D() = default;
TilemapCollider2D::~TilemapCollider2D() {
  // Sibling components may already be gone: only the registered map is touched.
  if (Tilemap* t = map_.get())
    if (t->collider_ == this) t->collider_ = nullptr;
}

Tilemap* TilemapCollider2D::tilemap() const { return gameObject() ? GetComponent<Tilemap>() : nullptr; }

void TilemapCollider2D::OnEnable() {
  if (Tilemap* t = tilemap()) {
    t->collider_ = this;
    map_ = t;
    t->TakeDirtyChunks();  // the first build covers everything
  }
  Collider2D::OnEnable();
  // The physics world lets upright bodies slide over the seams of such boxes.
  if (auto* rec = static_cast<ColliderRec*>(native())) rec->gridCells = true;
}

std::vector<uint64_t> TilemapCollider2D::TakeDirtyParts() {
  Tilemap* t = tilemap();
  if (!t) return {};
  if (t->collider_ != this) {  // the map came after this collider
    t->collider_ = this;
    map_ = t;
  }
  return t->TakeDirtyChunks();
}

void TilemapCollider2D::BuildShapes(std::vector<ColliderShape>& out,
                                    const std::vector<uint64_t>* onlyParts) const {
  Tilemap* t = tilemap();
  if (!t) return;
  constexpr int N = Tilemap::kChunkSize;
  std::vector<uint64_t> keys = onlyParts ? *onlyParts : t->chunkKeys();
  std::vector<uint8_t> mask;
  Vector2 cs = t->cellSize();
  Vector2 off = offset();
  for (uint64_t key : keys) {
    ++rebuildCount_;
    if (!t->SolidMask(key, mask)) continue;
    Vector2Int origin = t->ChunkOrigin(key);
    int ox = origin.x, oy = origin.y;
    // Greedy merge: widest run along a row, then grown upwards while the
    // rows above hold the same run.
    for (int y = 0; y < N; ++y) {
      for (int x = 0; x < N; ++x) {
        if (!mask[y * N + x]) continue;
        int w = 1;
        while (x + w < N && mask[y * N + x + w]) ++w;
        int h = 1;
        for (; y + h < N; ++h) {
          bool full = true;
          for (int k = 0; k < w && full; ++k) full = mask[(y + h) * N + x + k] != 0;
          if (!full) break;
        }
        for (int r = 0; r < h; ++r)
          for (int k = 0; k < w; ++k) mask[(y + r) * N + x + k] = 0;
        Vector2 min{(ox + x) * cs.x + off.x, (oy + y) * cs.y + off.y};
        Vector2 size{w * cs.x, h * cs.y};
        ColliderShape s = shapes::Box(min + size * 0.5f, size);
        s.part = key;
        out.push_back(std::move(s));
      }
    }
  }
}

}  // namespace eng
