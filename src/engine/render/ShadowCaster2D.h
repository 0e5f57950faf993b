#pragma once
// What stops 2D light: a light with shadows on lights only what its rays reach
// before they enter a caster (plus the face of the caster itself). Casters
// fill a light's occupancy grid, which the light then marches through.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// A square grid of cells around a light: cell (i, j) covers
// [origin + (i, j) * cell, origin + (i + 1, j + 1) * cell).
struct OccupancyGrid {
  Vector2 origin;
  float cell = 1;
  int size = 0;
  std::vector<uint8_t> solid;  // size * size, row-major from the bottom
  bool At(int i, int j) const { return i >= 0 && j >= 0 && i < size && j < size && solid[size_t(j * size + i)]; }
  Vector2 CellCentre(int i, int j) const { return {origin.x + (float(i) + 0.5f) * cell, origin.y + (float(j) + 0.5f) * cell}; }
};

class ShadowCaster2D : public Component {
 public:
  ShadowCaster2D();
  ~ShadowCaster2D() override;

  // World area the caster may fill (an empty rectangle: nothing).
  virtual Rect shadowBounds() const = 0;
  // The caster's finest cell, in world units (the grid of a light it touches uses it).
  virtual float shadowCellSize() const { return 1; }
  // Marks the grid cells whose centre lies in the caster.
  virtual void Rasterize(OccupancyGrid& grid) const = 0;
  // A count that changes whenever what Rasterize marks may change (with its bounds, which lights check
  // too), so that lights can keep their rays while it holds. False: not known, lights recast every frame.
  virtual bool shadowRevision(uint64_t* revision) const {
    (void)revision;
    return false;
  }

  // Casters that are active and enabled.
  static std::vector<ShadowCaster2D*> Active();
  // Calls fn with each of them, without building the list (every shadowed light in view asks each frame).
  template <typename F>
  static void ForEachActive(F&& fn) {
    for (ShadowCaster2D* c : Registered())
      if (c && c->gameObject() && !c->pendingDestroy() && c->isActiveAndEnabled()) fn(c);
  }

 private:
  // Every caster in creation order (one destroyed during a walk leaves a null there).
  static std::vector<ShadowCaster2D*>& Registered();
  size_t registryIndex_ = 0;
};

}  // namespace eng
