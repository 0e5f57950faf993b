#pragma once
// A grid of cells stored in 64 x 64 chunks. Each cell holds a tile of the
// map's palette, a colour and a quarter-turn rotation with mirroring. A
// TilemapCollider2D on the same object collides with the solid cells; writes
// only mark chunks dirty, so any number of them costs one collider rebuild.
// Drawing is the renderer's: it reads cells through the API below.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

namespace eng {

class TilemapCollider2D;

enum class TileColliderType { None, Grid };

// A palette entry, shared between maps.
struct Tile {
  std::string name;
  SpritePtr sprite;
  int spriteId = -1;  // index into a sprite sheet, when the tile comes from one
  Color color = Color::white();
  TileColliderType colliderType = TileColliderType::Grid;
  // A solid tile stops 2D light (see TilemapShadowCaster2D); clear for see-through ones.
  bool castsShadows = true;
};
using TilePtr = std::shared_ptr<Tile>;

// Orientation of one cell: quarter turns counter-clockwise, then mirroring.
struct TileOrientation {
  uint8_t quarterTurns = 0;  // 0..3
  bool flipX = false, flipY = false;
  constexpr bool operator==(const TileOrientation&) const = default;
  // From a rotation in degrees (any multiple of 90) and the signs of a scale.
  static TileOrientation FromRotationScale(float degrees, float scaleX, float scaleY);
  float degrees() const { return quarterTurns * 90.0f; }
};

// Inclusive-exclusive cell bounds.
struct CellBounds {
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // max exclusive
  int width() const { return xMax - xMin; }
  int height() const { return yMax - yMin; }
  bool empty() const { return xMax <= xMin || yMax <= yMin; }
  bool Contains(Vector2Int c) const { return c.x >= xMin && c.x < xMax && c.y >= yMin && c.y < yMax; }
  constexpr bool operator==(const CellBounds&) const = default;
};

class Tilemap : public Component {
 public:
  static constexpr int kChunkSize = 64;

  Tilemap();
  ~Tilemap() override;
  void OnEnable() override;

  // --- Cells --------------------------------------------------------------------
  void SetTile(Vector2Int cell, const TilePtr& tile);  // nullptr clears the cell
  // Many cells in one call (same length lists, or one tile for all cells).
  void SetTiles(const std::vector<Vector2Int>& cells, const std::vector<TilePtr>& tiles);
  void FillBlock(const CellBounds& area, const TilePtr& tile);
  // A block of cells given as indices into `tiles`, column by column: cell
  // (x, y) takes tiles[ids[(x - area.xMin) * stride + (y - area.yMin)]] (an
  // index past the end, or a null entry, clears it). The same as SetTile cell
  // by cell in that order, without a palette look-up per cell.
  void SetTilesById(const CellBounds& area, const uint16_t* ids, size_t stride, const std::vector<TilePtr>& tiles);
  const Tile* GetTile(Vector2Int cell) const;
  TilePtr GetTileShared(Vector2Int cell) const;
  bool HasTile(Vector2Int cell) const { return GetTile(cell) != nullptr; }
  SpritePtr GetSprite(Vector2Int cell) const;
  bool IsSolid(Vector2Int cell) const;
  // Cell tint (white by default); multiplied with the tile's and the map's colour when drawn.
  Color GetColor(Vector2Int cell) const;
  void SetColor(Vector2Int cell, Color c);
  TileOrientation GetOrientation(Vector2Int cell) const;
  void SetOrientation(Vector2Int cell, TileOrientation o);
  void ClearAllTiles();
  int tileCount() const { return tileCount_; }

  // --- Bounds and coordinates -------------------------------------------------------
  // Bounds of the cells holding tiles (empty when none).
  CellBounds cellBounds() const;
  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 s);
  Vector2 tileAnchor() const { return tileAnchor_; }  // (0.5, 0.5): tiles centred in cells
  void SetTileAnchor(Vector2 a) { tileAnchor_ = a; ++revision_; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; ++revision_; }
  Vector2Int WorldToCell(Vector2 world) const;
  Vector2Int LocalToCell(Vector2 local) const;
  Vector2 CellToLocal(Vector2Int cell) const;  // the cell's bottom-left corner
  Vector2 CellToWorld(Vector2Int cell) const;
  Vector2 GetCellCenterLocal(Vector2Int cell) const;
  Vector2 GetCellCenterWorld(Vector2Int cell) const;

  // --- For renderers and colliders ---------------------------------------------------
  struct ChunkView {
    Vector2Int origin;  // first cell of the chunk
    uint64_t version;   // changes with any cell of the chunk
  };
  std::vector<ChunkView> chunks() const;
  // The same into `out` (reused, so a caller that keeps it allocates nothing).
  void chunks(std::vector<ChunkView>& out) const;
  // Visits every non-empty cell of the chunk holding `chunkOrigin`.
  void ForEachCellInChunk(Vector2Int chunkOrigin,
                          const std::function<void(Vector2Int, const Tile&, Color, TileOrientation)>& fn) const;
  uint64_t revision() const { return revision_; }  // changes with any cell or setting
  static uint64_t ChunkKey(int cx, int cy) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
  }
  static Vector2Int ChunkOfKey(uint64_t key) {
    return {static_cast<int>(static_cast<uint32_t>(key >> 32)), static_cast<int>(static_cast<uint32_t>(key))};
  }
  Vector2Int ChunkOfCell(Vector2Int cell) const;
  // First cell of the storage chunk with this key.
  Vector2Int ChunkOrigin(uint64_t key) const;
  // Where storage chunks start: chunks cover [alignment + 64 k, alignment + 64 (k + 1)).
  // Set it before writing cells (a map centred on its object uses (−32, −32)).
  Vector2Int chunkAlignment() const { return alignment_; }
  void SetChunkAlignment(Vector2Int a);
  // Solid cells of one chunk as a 64 x 64 bitmap, row-major from the chunk origin.
  bool SolidMask(uint64_t chunkKey, std::vector<uint8_t>& out) const;
  std::vector<uint64_t> chunkKeys() const;
  std::vector<uint64_t> TakeDirtyChunks();

 private:
  friend class TilemapCollider2D;
  struct Chunk;
  Chunk* FindChunk(Vector2Int cell) const;
  int LocalIndex(Vector2Int cell) const;
  Chunk& ChunkFor(Vector2Int cell);
  uint16_t PaletteIndex(const TilePtr& tile);
  void Touch(Chunk& ch, uint64_t key);
  void WriteCell(Vector2Int cell, uint16_t idx);
  void WriteCellIn(Chunk& ch, int localIndex, uint16_t idx, uint64_t key);

  std::vector<TilePtr> palette_;  // index + 1 is stored in cells; 0 is empty
  std::unordered_map<const Tile*, uint16_t> paletteIndex_;
  std::unordered_map<uint64_t, std::unique_ptr<Chunk>> chunks_;
  mutable uint64_t lastKey_ = ~0ull;
  mutable Chunk* lastChunk_ = nullptr;
  std::vector<uint64_t> dirty_;
  int tileCount_ = 0;
  uint64_t revision_ = 1;
  Vector2 cellSize_{1, 1};
  Vector2 tileAnchor_{0.5f, 0.5f};
  Color color_ = Color::white();
  TilemapCollider2D* collider_ = nullptr;
  Vector2Int alignment_{};
};

}  // namespace eng
