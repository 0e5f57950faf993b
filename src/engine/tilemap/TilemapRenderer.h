#pragma once
// Draws the Tilemap on the same object: every cell's tile sprite with the
// cell's orientation, tinted by the tile's, the cell's, the map's and this
// renderer's colour. Only chunks in view are visited; tiles are batched per
// texture.
//
// A chunk seen the same way three frames in a row (same cells, tint and pixel placement) is
// drawn from a cache: its opaque tiles, pre-drawn into a render texture at
// screen scale and copied in one call, plus the few tiles the device would
// not blit whole (cut by the view's edge, translucent, rotated), kept as
// ready vertices. The pixels are the same as drawing every tile, and a
// steady frame allocates nothing. While the view moves every frame, tiles
// are drawn directly.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/RenderDraw.h"
#include "engine/tilemap/Tilemap.h"

namespace eng {

class Texture;
class RenderTexture;

class TilemapRenderer : public Renderer {
 public:
  TilemapRenderer();
  ~TilemapRenderer() override;
  Color color = Color::white();
  Rect worldBounds() const override;
  void Draw(const RenderView& view) override;
  void OnDisable() override;
  // Tiles drawn by the last Draw (from the cache or directly).
  int tilesDrawn() const { return tilesDrawn_; }
  // Chunks the last Draw took from the cache.
  int chunksFromCache() const { return chunksFromCache_; }

 private:
  struct Batch {
    const Texture* texture = nullptr;
    std::vector<DrawVertex> verts;
  };
  // How a chunk was last seen: what a cache entry is valid for.
  struct ChunkKey {
    Vector2Int origin{};
    uint64_t version = 0, revision = 0;
    float m[6] = {};
    Color tint;
    int clip[4] = {};
    bool operator==(const ChunkKey& o) const;
  };
  struct ChunkCache;
  Tilemap* map() const;
  ChunkCache& CacheFor(Vector2Int origin);
  // Appends the chunk's visible tiles to `out` (per texture, in the order they appear).
  void CollectTiles(const Tilemap& m, Vector2Int origin, const Affine2D& toPx, const Rect& localView, Color tint,
                    std::vector<Batch>& out, int& used);
  void DrawBatches(const std::vector<Batch>& batches, int used);
  bool BuildCache(ChunkCache& c, const std::vector<Batch>& batches, int used);

  int tilesDrawn_ = 0;
  int chunksFromCache_ = 0;
  std::vector<Batch> scratch_;
  int scratchUsed_ = 0;
  std::vector<std::unique_ptr<ChunkCache>> caches_;
  mutable std::vector<Tilemap::ChunkView> chunkViews_;  // reused by every frame's chunk walk
  std::vector<Batch> building_;
};

}  // namespace eng
