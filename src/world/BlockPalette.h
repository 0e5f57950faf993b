#pragma once
// The block palette of a layer: one tile per block id (index = id, 0 empty),
// named by the block table, drawn as a procedural 8 x 8 sprite whose colour
// suggests the material. The look is ours; the names bind.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/Tilemap.h"

class BlockPalette {
 public:
  static std::vector<eng::TilePtr> Build();
  static eng::Color ColorOf(int id);
  // The backdrop sprite of a background path ("rockBackground", ...): a
  // procedural 16 x 16 stone pattern in the layer's tone, one cell per pixel
  // row (16 pixels a unit), made once per path. Glow paths are bright vents.
  static eng::SpritePtr Backdrop(const std::string& path);
};
