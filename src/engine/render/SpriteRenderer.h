#pragma once
// Draws a sprite at its object's transform: colour and alpha, flips, draw
// mode simple / sliced / tiled with a size, sorting layer and order.
#include <vector>

#include "engine/render/QuadCache.h"
#include "engine/render/Renderer.h"
#include "engine/sprite/Sprite.h"

namespace eng {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
 public:
  SpritePtr sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  // World size used by the sliced and tiled modes (the sprite's own size in simple mode).
  Vector2 size{1, 1};

  // Local bounds relative to the pivot (the size of the current mode).
  Rect localBounds() const;
  Rect worldBounds() const override;
  void Draw(const RenderView& view) override;
  // Whether the last frame's tiles came from the tile cache.
  bool tilesFromCache() const { return tileCache_.fromCache(); }

 private:
  // The tiled mode's many pieces, drawn as one batch or from a cache.
  QuadCache tileCache_;
  std::vector<DrawVertex> tileQuads_;
};

}  // namespace eng
