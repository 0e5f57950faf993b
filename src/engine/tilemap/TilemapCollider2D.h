#pragma once
// Collides with the solid cells of the Tilemap on the same object. Solid
// cells of each 64 x 64 chunk are merged into rectangles; only chunks written
// since the last rebuild are rebuilt, at most once per step (or on demand
// before a query).
#include "engine/physics/Collider2D.h"
#include "engine/core/Handle.h"

namespace eng {

class Tilemap;

class TilemapCollider2D : public Collider2D {
 public:
  TilemapCollider2D();
  ~TilemapCollider2D() override;
  Tilemap* tilemap() const;
  void BuildShapes(std::vector<ColliderShape>& out, const std::vector<uint64_t>* onlyParts) const override;
  std::vector<uint64_t> TakeDirtyParts() override;
  void OnEnable() override;
  // Number of chunk rebuilds so far (for tools and tests).
  int rebuildCount() const { return rebuildCount_; }

 private:
  friend class Tilemap;
  mutable int rebuildCount_ = 0;
  Handle<Tilemap> map_;  // the map this collider registered with
};

}  // namespace eng
