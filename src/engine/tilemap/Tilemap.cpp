/*
 * Cells live in lazily created chunks found by a packed key, and each non-empty cell stores a
 * palette index plus one. Tile writes end in WriteCellIn, which keeps the counts, versions and
 * dirty list in step; colour and orientation writes raise versions but leave the dirty list alone,
 * since they do not alter which cells are solid. Set a cell's tile before its colour or
 * orientation, because those are ignored on an empty cell. Dirty chunk keys collect until
 * TakeDirtyChunks hands them over, and SolidMask then gives the solid cells of a key.
 */
#include "engine/tilemap/Tilemap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tilemap/TilemapCollider2D.h"

namespace eng {

namespace {
constexpr int kN = Tilemap::kChunkSize;
// Rounds towards negative infinity, for b > 0, so that chunks stay equally wide across zero: with
// b = 64, -1 and -64 give -1 and -65 gives -2. Mod matches it, giving 63 for -1.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int Mod(int a, int b) { int m = a % b; return m < 0 ? m + b : m; }

}  // namespace

// Arrays are column-major: the cell at (x, y) from origin sits at x * kN + y. count is the number
// of non-zero entries in cell, and queued keeps a chunk from entering dirty_ twice.
struct Tilemap::Chunk {
  uint16_t cell[kN * kN] = {};   // palette index + 1; 0 empty
  uint8_t orient[kN * kN] = {};  // bits 0-1 quarter turns, 2 flip x, 3 flip y
  std::unique_ptr<Color[]> colors;  // allocated on the first non-white tint
  int count = 0;
  uint64_t version = 1;
  bool queued = false;  // in dirty_
  Vector2Int origin{};
};

// Rounds to the nearest quarter turn and wraps into 0..3: -90 gives 3 and 450 gives 1. A zero
// scale is not a flip.
TileOrientation TileOrientation::FromRotationScale(float degrees, float sx, float sy) {
  int q = static_cast<int>(std::lround(degrees / 90.0f));
  q = ((q % 4) + 4) % 4;
  return {static_cast<uint8_t>(q), sx < 0, sy < 0};
}

Tilemap::Tilemap() = default;

void Tilemap::OnEnable() {
  // A collider added before this map picks it up now.
  if (auto* c = GetComponent<TilemapCollider2D>(); c && collider_ != c) {
    // Linked both ways. Cells written before the link had no collider to notify, so its shapes are
    // marked dirty here. Enabling again with the same collider does nothing.
    collider_ = c;
    c->map_ = this;
    c->MarkShapesDirty();
  }
}
// Defined here because destroying the unique_ptr chunks needs the complete Chunk type, which the
// header only declares.
Tilemap::~Tilemap() = default;

Vector2Int Tilemap::ChunkOfCell(Vector2Int c) const {
  return {FloorDiv(c.x - alignment_.x, kN), FloorDiv(c.y - alignment_.y, kN)};
}

// With alignment (0, 0), cell (-1, 2) gives 63 * 64 + 2 = 4034.
int Tilemap::LocalIndex(Vector2Int c) const {
  return Mod(c.x - alignment_.x, kN) * kN + Mod(c.y - alignment_.y, kN);
}

Vector2Int Tilemap::ChunkOrigin(uint64_t key) const {
  Vector2Int ck = ChunkOfKey(key);
  return {alignment_.x + ck.x * kN, alignment_.y + ck.y * kN};
}

void Tilemap::SetChunkAlignment(Vector2Int a) {
  if (a == alignment_) return;
  // Re-file existing cells under the new alignment.
  struct Saved { Vector2Int c; TilePtr t; Color col; TileOrientation o; };
  std::vector<Saved> cells;
  for (auto& [key, ch] : chunks_)
    ForEachCellInChunk(ch->origin, [&](Vector2Int c, const Tile&, Color col, TileOrientation o) {
      cells.push_back({c, GetTileShared(c), col, o});
    });
  // Brings tileCount_ back to 0 before the chunks go; dropping them directly would leave the old
  // count, and the writes below would add to it.
  ClearAllTiles();
  chunks_.clear();
  // The cached pointer would dangle after the clear. ~0 is also the key of chunk (-1, -1), which
  // is fine here: the null pointer is the right answer until ChunkFor creates that chunk and
  // updates the cache.
  lastKey_ = ~0ull;
  lastChunk_ = nullptr;
  dirty_.clear();
  alignment_ = a;
  for (auto& s : cells) {
    // The tile goes first, as SetColor and SetOrientation skip empty cells.
    SetTile(s.c, s.t);
    SetColor(s.c, s.col);
    SetOrientation(s.c, s.o);
  }
  if (collider_) collider_->MarkShapesDirty();
}

Tilemap::Chunk* Tilemap::FindChunk(Vector2Int cell) const {
  Vector2Int ck = ChunkOfCell(cell);
  uint64_t key = ChunkKey(ck.x, ck.y);
  if (key == lastKey_) return lastChunk_;
  auto it = chunks_.find(key);
  Chunk* ch = it == chunks_.end() ? nullptr : it->second.get();
  // Misses are not cached, so a chunk created later is not hidden by an old null. Const reads also
  // write this cache, so one map must not be read from several threads at once.
  if (ch) {
    lastKey_ = key;
    lastChunk_ = ch;
  }
  return ch;
}

Tilemap::Chunk& Tilemap::ChunkFor(Vector2Int cell) {
  if (Chunk* ch = FindChunk(cell)) return *ch;
  Vector2Int ck = ChunkOfCell(cell);
  uint64_t key = ChunkKey(ck.x, ck.y);
  auto ch = std::make_unique<Chunk>();
  ch->origin = {alignment_.x + ck.x * kN, alignment_.y + ck.y * kN};
  Chunk* raw = ch.get();
  // Chunks are held by pointer, so growth of the map leaves lastChunk_ and pointers held by
  // callers valid.
  chunks_.emplace(key, std::move(ch));
  lastKey_ = key;
  lastChunk_ = raw;
  return *raw;
}

// Tiles are told apart by address, so two equal Tile objects take two entries. The palette holds a
// shared reference, which keeps an address from being reused while it is a key here.
uint16_t Tilemap::PaletteIndex(const TilePtr& tile) {
  auto it = paletteIndex_.find(tile.get());
  if (it != paletteIndex_.end()) return it->second;
  if (palette_.size() >= 0xFFFE) return 0;  // palette full: treated as empty
  palette_.push_back(tile);
  auto idx = static_cast<uint16_t>(palette_.size());
  paletteIndex_.emplace(tile.get(), idx);
  return idx;
}

// Queues the chunk once until TakeDirtyChunks resets queued, so a thousand writes to it add one
// key and notify the collider once. key must be the chunk's own.
void Tilemap::Touch(Chunk& ch, uint64_t key) {
  ++ch.version;
  ++revision_;
  if (!ch.queued) {
    ch.queued = true;
    dirty_.push_back(key);
    if (collider_) collider_->MarkPartsDirty();
  }
}

void Tilemap::WriteCell(Vector2Int cell, uint16_t idx) {
  // Clearing a cell in a chunk that does not exist must not create the chunk.
  Chunk* ch = idx ? &ChunkFor(cell) : FindChunk(cell);
  if (!ch) return;
  Vector2Int ck = ChunkOfCell(cell);
  WriteCellIn(*ch, LocalIndex(cell), idx, ChunkKey(ck.x, ck.y));
}

inline void Tilemap::WriteCellIn(Chunk& ch, int i, uint16_t idx, uint64_t key) {
  uint16_t old = ch.cell[i];
  if (old == idx) return;
  // Placing or clearing a tile counts as a solidity change whatever its type. Swapping one Grid
  // tile for another does not: the version rises for renderers, but the collider has nothing to
  // rebuild.
  bool solidChange = true;
  if (old && idx) {
    bool a = palette_[old - 1]->colliderType != TileColliderType::None;
    bool b = palette_[idx - 1]->colliderType != TileColliderType::None;
    solidChange = a != b;
  }
  ch.cell[i] = idx;
  if (!old) { ++ch.count; ++tileCount_; }
  // Only clearing resets orientation and tint; a tile that replaces another inherits both.
  if (!idx) {
    --ch.count;
    --tileCount_;
    ch.orient[i] = 0;
    if (ch.colors) ch.colors[i] = Color::white();
  }
  if (solidChange) {
    Touch(ch, key);
  } else {
    ++ch.version;
    ++revision_;
  }
}

void Tilemap::SetTile(Vector2Int cell, const TilePtr& tile) {
  WriteCell(cell, tile ? PaletteIndex(tile) : 0);
}

void Tilemap::SetTiles(const std::vector<Vector2Int>& cells, const std::vector<TilePtr>& tiles) {
  if (tiles.empty()) return;
  for (size_t i = 0; i < cells.size(); ++i) {
    // Cells beyond the end of a longer tile list are cleared, while an empty list changes nothing.
    const TilePtr& t = tiles.size() == 1 ? tiles[0] : (i < tiles.size() ? tiles[i] : nullptr);
    SetTile(cells[i], t);
  }
}

void Tilemap::SetTilesById(const CellBounds& area, const uint16_t* ids, size_t stride,
                           const std::vector<TilePtr>& tiles) {
  if (area.empty()) return;
  // Palette indices resolved on first use, so the palette grows in the same
  // order as with SetTile.
  constexpr int32_t kUnresolved = -1;
  std::vector<int32_t> lut(tiles.size(), kUnresolved);
  for (int x = area.xMin; x < area.xMax; ++x) {
    const uint16_t* column = ids + static_cast<size_t>(x - area.xMin) * stride;
    // Each run of the column inside one chunk: the chunk looked up once, its
    // cells consecutive in the chunk's column-major storage.
    for (int y0 = area.yMin; y0 < area.yMax;) {
      // Last row of this chunk, exclusive: with alignment 0, y0 = 70 is 6 rows in, so the run ends
      // at 70 + 58 = 128 or at yMax if that comes first.
      const int y1 = std::min(area.yMax, y0 + (kN - Mod(y0 - alignment_.y, kN)));
      const Vector2Int ck = ChunkOfCell({x, y0});
      const uint64_t key = ChunkKey(ck.x, ck.y);
      Chunk* ch = FindChunk({x, y0});
      const int first = LocalIndex({x, y0});
      for (int y = y0; y < y1; ++y) {
        const uint16_t id = column[y - area.yMin];
        uint16_t idx = 0;
        if (id < lut.size()) {
          int32_t& e = lut[id];
          if (e == kUnresolved) e = tiles[id] ? PaletteIndex(tiles[id]) : 0;
          idx = static_cast<uint16_t>(e);
        }
        // The chunk is created at the first non-empty id, so a run of empty ids allocates nothing.
        if (!ch) {
          if (!idx) continue;
          ch = &ChunkFor({x, y});
        }
        WriteCellIn(*ch, first + (y - y0), idx, key);
      }
      y0 = y1;
    }
  }
}

void Tilemap::FillBlock(const CellBounds& area, const TilePtr& tile) {
  uint16_t idx = tile ? PaletteIndex(tile) : 0;
  for (int x = area.xMin; x < area.xMax; ++x)
    for (int y = area.yMin; y < area.yMax; ++y) WriteCell({x, y}, idx);
}

// The pointer is owned by the palette, which keeps its entry even after the cell is cleared.
const Tile* Tilemap::GetTile(Vector2Int cell) const {
  Chunk* ch = FindChunk(cell);
  if (!ch) return nullptr;
  uint16_t idx = ch->cell[LocalIndex(cell)];
  return idx ? palette_[idx - 1].get() : nullptr;
}

TilePtr Tilemap::GetTileShared(Vector2Int cell) const {
  Chunk* ch = FindChunk(cell);
  if (!ch) return nullptr;
  uint16_t idx = ch->cell[LocalIndex(cell)];
  return idx ? palette_[idx - 1] : nullptr;
}

SpritePtr Tilemap::GetSprite(Vector2Int cell) const {
  const Tile* t = GetTile(cell);
  return t ? t->sprite : nullptr;
}

bool Tilemap::IsSolid(Vector2Int cell) const {
  const Tile* t = GetTile(cell);
  return t && t->colliderType != TileColliderType::None;
}

Color Tilemap::GetColor(Vector2Int cell) const {
  Chunk* ch = FindChunk(cell);
  if (!ch || !ch->colors) return Color::white();
  return ch->colors[LocalIndex(cell)];
}

void Tilemap::SetColor(Vector2Int cell, Color c) {
  Chunk* ch = FindChunk(cell);
  int i = LocalIndex(cell);
  // Like the engine's tilemaps, an empty cell keeps no colour.
  if (!ch || !ch->cell[i]) return;
  if (!ch->colors) {
    // White is what a chunk without an array already reports, so neither memory nor a new version
    // is needed.
    if (c == Color::white()) return;
    ch->colors = std::make_unique<Color[]>(kN * kN);
    std::fill(ch->colors.get(), ch->colors.get() + kN * kN, Color::white());
  }
  ch->colors[i] = c;
  ++ch->version;
  ++revision_;
}

TileOrientation Tilemap::GetOrientation(Vector2Int cell) const {
  Chunk* ch = FindChunk(cell);
  if (!ch) return {};
  uint8_t o = ch->orient[LocalIndex(cell)];
  return {static_cast<uint8_t>(o & 3), (o & 4) != 0, (o & 8) != 0};
}

void Tilemap::SetOrientation(Vector2Int cell, TileOrientation o) {
  Chunk* ch = FindChunk(cell);
  int i = LocalIndex(cell);
  if (!ch || !ch->cell[i]) return;
  // Packs into four bits: 3 quarter turns with flipX is 3 | 4 = 7. Turns beyond 3 wrap, so 5 is
  // stored as 1.
  ch->orient[i] = static_cast<uint8_t>((o.quarterTurns & 3) | (o.flipX ? 4 : 0) | (o.flipY ? 8 : 0));
  ++ch->version;
  ++revision_;
}

// Chunks stay allocated for reuse and are queued as dirty, so the collider learns that they are
// now empty.
void Tilemap::ClearAllTiles() {
  for (auto& [key, ch] : chunks_) {
    if (ch->count == 0) continue;
    std::fill(std::begin(ch->cell), std::end(ch->cell), uint16_t{0});
    std::fill(std::begin(ch->orient), std::end(ch->orient), uint8_t{0});
    ch->colors.reset();
    tileCount_ -= ch->count;
    ch->count = 0;
    Touch(*ch, key);
  }
}

// Scans the cells of each non-empty chunk on every call. A lone tile at (3, 5) gives {3, 5, 4, 6}.
CellBounds Tilemap::cellBounds() const {
  CellBounds b;
  bool any = false;
  for (auto& [key, ch] : chunks_) {
    if (ch->count == 0) continue;
    for (int i = 0; i < kN; ++i)
      for (int j = 0; j < kN; ++j) {
        if (!ch->cell[i * kN + j]) continue;
        int x = ch->origin.x + i, y = ch->origin.y + j;
        if (!any) {
          b = {x, y, x + 1, y + 1};
          any = true;
        } else {
          b.xMin = std::min(b.xMin, x);
          b.yMin = std::min(b.yMin, y);
          b.xMax = std::max(b.xMax, x + 1);
          b.yMax = std::max(b.yMax, y + 1);
        }
      }
  }
  return b;
}

void Tilemap::SetCellSize(Vector2 s) {
  // Written as a negated test so that NaN is refused along with zero and negative sizes;
  // LocalToCell divides by these.
  if (!(s.x > 0) || !(s.y > 0)) return;
  cellSize_ = s;
  ++revision_;
  if (collider_) collider_->MarkShapesDirty();
}

Vector2Int Tilemap::LocalToCell(Vector2 l) const {
  // floor, not a plain cast, puts -0.5 in cell -1; a cast would round it to 0.
  return {static_cast<int>(std::floor(l.x / cellSize_.x)), static_cast<int>(std::floor(l.y / cellSize_.y))};
}
Vector2Int Tilemap::WorldToCell(Vector2 w) const {
  Vector3 l = transform().InverseTransformPoint({w.x, w.y, 0});
  return LocalToCell({l.x, l.y});
}
Vector2 Tilemap::CellToLocal(Vector2Int c) const { return {c.x * cellSize_.x, c.y * cellSize_.y}; }
Vector2 Tilemap::CellToWorld(Vector2Int c) const {
  Vector2 l = CellToLocal(c);
  return transform().TransformPoint({l.x, l.y, 0});
}
Vector2 Tilemap::GetCellCenterLocal(Vector2Int c) const {
  // Follows the tile anchor: it is the middle at (0.5, 0.5), but the bottom-left corner at (0, 0).
  return {(c.x + tileAnchor_.x) * cellSize_.x, (c.y + tileAnchor_.y) * cellSize_.y};
}
Vector2 Tilemap::GetCellCenterWorld(Vector2Int c) const {
  Vector2 l = GetCellCenterLocal(c);
  return transform().TransformPoint({l.x, l.y, 0});
}

std::vector<Tilemap::ChunkView> Tilemap::chunks() const {
  std::vector<ChunkView> out;
  chunks(out);
  return out;
}

void Tilemap::chunks(std::vector<ChunkView>& out) const {
  out.clear();
  for (auto& [key, ch] : chunks_)
    if (ch->count > 0) out.push_back({ch->origin, ch->version});
  // The hash map has no fixed order, so views are sorted by row, then by column.
  std::sort(out.begin(), out.end(), [](const ChunkView& a, const ChunkView& b) {
    return a.origin.y != b.origin.y ? a.origin.y < b.origin.y : a.origin.x < b.origin.x;
  });
}

void Tilemap::ForEachCellInChunk(
    Vector2Int chunkOrigin,
    const std::function<void(Vector2Int, const Tile&, Color, TileOrientation)>& fn) const {
  Chunk* ch = FindChunk(chunkOrigin);
  if (!ch || ch->count == 0) return;
  // Visits row by row from the bottom, though storage runs by column.
  for (int j = 0; j < kN; ++j)
    for (int i = 0; i < kN; ++i) {
      int k = i * kN + j;
      if (!ch->cell[k]) continue;
      uint8_t o = ch->orient[k];
      fn({ch->origin.x + i, ch->origin.y + j}, *palette_[ch->cell[k] - 1],
         ch->colors ? ch->colors[k] : Color::white(),
         TileOrientation{static_cast<uint8_t>(o & 3), (o & 4) != 0, (o & 8) != 0});
    }
}

bool Tilemap::SolidMask(uint64_t key, std::vector<uint8_t>& out) const {
  // Sized and zeroed before any return, so the mask is usable even when the result is false.
  out.assign(kN * kN, 0);
  auto it = chunks_.find(key);
  if (it == chunks_.end() || it->second->count == 0) return false;
  const Chunk& ch = *it->second;
  bool any = false;
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j < kN; ++j) {
      uint16_t idx = ch.cell[i * kN + j];
      if (idx && palette_[idx - 1]->colliderType != TileColliderType::None) {
        // Transposes from column-major to row-major: cell (2, 1) is read at 129 and written at 66.
        out[j * kN + i] = 1;
        any = true;
      }
    }
  return any;
}

// Includes chunks whose cells were all cleared, unlike chunks(), and in no fixed order.
std::vector<uint64_t> Tilemap::chunkKeys() const {
  std::vector<uint64_t> out;
  for (auto& [key, ch] : chunks_) out.push_back(key);
  return out;
}

std::vector<uint64_t> Tilemap::TakeDirtyChunks() {
  std::vector<uint64_t> out;
  out.swap(dirty_);
  for (uint64_t k : out) {
    auto it = chunks_.find(k);
    // Resetting the flag lets the next solidity change queue the chunk again; left set, later
    // changes would go unreported.
    if (it != chunks_.end()) it->second->queued = false;
  }
  return out;
}

}  // namespace eng
