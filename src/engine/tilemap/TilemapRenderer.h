#pragma once
// Draws the Tilemap on the same object: every cell's tile sprite with the
// cell's orientation, tinted by the tile's, the cell's, the map's and this
// renderer's colour. Only chunks in view are visited; tiles are batched per
// texture.
#include "engine/render/Renderer.h"

namespace eng {

class Tilemap;

class TilemapRenderer : public Renderer {
 public:
  Color color = Color::white();
  Rect worldBounds() const override;
  void Draw(const RenderView& view) override;
  // Tiles drawn by the last Draw.
  int tilesDrawn() const { return tilesDrawn_; }

 private:
  Tilemap* map() const;
  int tilesDrawn_ = 0;
};

}  // namespace eng
