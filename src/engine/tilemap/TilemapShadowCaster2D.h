#pragma once
// Makes the solid cells of the tilemap on the same object stop 2D light
// (tiles with castsShadows off, such as glass, let it through).
#include "engine/render/ShadowCaster2D.h"

namespace eng {

class Tilemap;

class TilemapShadowCaster2D : public ShadowCaster2D {
 public:
  Rect shadowBounds() const override;
  float shadowCellSize() const override;
  void Rasterize(OccupancyGrid& grid) const override;
  bool shadowRevision(uint64_t* revision) const override;

 private:
  Tilemap* map() const;
  mutable uint64_t boundsRevision_ = 0;
  mutable Vector3 boundsAt_{};
  mutable Rect bounds_{};
};

}  // namespace eng
