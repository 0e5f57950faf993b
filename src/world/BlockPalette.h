#pragma once
// The block palette of a layer: one tile per block id (index = id, 0 empty),
// named by the block table, drawn as a procedural 8 x 8 sprite whose colour
// suggests the material. The look is ours; the names bind.
#include <vector>

#include "engine/core/Math.h"
#include "engine/tilemap/Tilemap.h"

class BlockPalette {
 public:
  static std::vector<eng::TilePtr> Build();
  static eng::Color ColorOf(int id);
};
