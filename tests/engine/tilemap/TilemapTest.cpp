/*
 * Checks the tile grid: cell storage in 64 x 64 chunks, conversion between world and cell
 * coordinates, and the solidity data that colliders use. Writes through the map update its counts,
 * bounds, versions and a list of dirty chunks, which a caller takes and thereby empties. Several
 * tests therefore drain that list first, so that what they read next comes from the write being
 * tested. The last test holds the bulk write to the results of single-cell writes.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class TilemapTest : public test::EngineTest {};

TEST_F(TilemapTest, CellsAcrossChunksAndNegativeCoordinates) {
  auto* map = GameObject::Create("Map")->AddComponent<Tilemap>();
  auto a = std::make_shared<Tile>();
  auto b = std::make_shared<Tile>();
  b->spriteId = 4;
  EXPECT_TRUE(map->cellBounds().empty());
  // Chosen around the 64-cell seams: the chunks are (0,0) for two of the cells, then (-1,-1),
  // (1,0) and (-2,2), which makes four.
  const Vector2Int cells[] = {{0, 0}, {-1, -1}, {63, 63}, {64, 0}, {-65, 130}};
  for (Vector2Int c : cells) map->SetTile(c, a);
  // Overwrites a filled cell, so the tile count stays at 5.
  map->SetTile({64, 0}, b);
  EXPECT_EQ(map->tileCount(), 5);
  EXPECT_EQ(map->GetTile({-1, -1}), a.get());
  EXPECT_EQ(map->GetTile({64, 0})->spriteId, 4);
  EXPECT_EQ(map->GetTile({-1, 0}), nullptr);
  // The maximum is exclusive: the largest x is 64 and the largest y is 130, giving 65 and 131.
  EXPECT_EQ(map->cellBounds(), (CellBounds{-65, -1, 65, 131}));
  // Division rounds down: -1 falls in chunk -1 and -65 in chunk -2. Truncating toward zero would
  // give 0 and -1 and mix negative cells into the wrong chunks.
  EXPECT_EQ(map->ChunkOfCell({-1, -65}), (Vector2Int{-1, -2}));
  EXPECT_EQ(map->chunks().size(), 4u);  // (0,0) and (63,63) share one

  // Colour and orientation live with the cell and go with it.
  map->SetColor({-1, -1}, Color(1, 0, 0, 0.5f));
  // 270 degrees become 3 quarter turns and a negative x scale becomes the x flip. A full 360 wraps
  // to 0 turns.
  map->SetOrientation({-1, -1}, TileOrientation::FromRotationScale(270, -1, 1));
  EXPECT_EQ(map->GetColor({-1, -1}), Color(1, 0, 0, 0.5f));
  EXPECT_EQ(map->GetOrientation({-1, -1}), (TileOrientation{3, true, false}));
  EXPECT_EQ(TileOrientation::FromRotationScale(360, 1, -1), (TileOrientation{0, false, true}));
  map->SetColor({5, 5}, Color::red());  // an empty cell keeps no colour
  EXPECT_EQ(map->GetColor({5, 5}), Color::white());
  // Clearing and refilling the cell must not bring back the earlier tint or turn.
  map->SetTile({-1, -1}, nullptr);
  map->SetTile({-1, -1}, a);
  EXPECT_EQ(map->GetColor({-1, -1}), Color::white());
  EXPECT_EQ(map->GetOrientation({-1, -1}), TileOrientation{});

  int visited = 0;
  map->ForEachCellInChunk({0, 0}, [&](Vector2Int c, const Tile& t, Color, TileOrientation) {
    ++visited;
    EXPECT_EQ(&t, a.get());
    EXPECT_TRUE(c == (Vector2Int{0, 0}) || c == (Vector2Int{63, 63}));
  });
  EXPECT_EQ(visited, 2);
  map->ClearAllTiles();
  EXPECT_EQ(map->tileCount(), 0);
  EXPECT_TRUE(map->cellBounds().empty());
}

TEST_F(TilemapTest, CoordinatesFollowTheTransformAndCellSize) {
  GameObject* go = GameObject::Create("Map");
  go->transform().SetPosition({10, -4, 0});
  auto* map = go->AddComponent<Tilemap>();
  EXPECT_EQ(map->WorldToCell({10.5f, -3.5f}), (Vector2Int{0, 0}));
  // 9.9 - 10 = -0.1 rounds down to cell -1, not to 0.
  EXPECT_EQ(map->WorldToCell({9.9f, -4.1f}), (Vector2Int{-1, -1}));
  // The centre adds half a cell and the object's position: -32 + 0.5 + 10 = -21.5 and 31 + 0.5 - 4
  // = 27.5.
  EXPECT_EQ(map->GetCellCenterWorld({-32, 31}), (Vector2{-21.5f, 27.5f}));
  map->SetCellSize({0.5f, 2});
  // Cell size scales the index before the position is added: 2 * 0.5 + 10 = 11 and 1 * 2 - 4 = -2.
  // The result is the cell's lower corner.
  EXPECT_EQ(map->CellToWorld({2, 1}), (Vector2{11, -2}));
}

TEST_F(TilemapTest, ColliderAddedBeforeItsMapStillCollides) {
  GameObject* go = GameObject::Create("Map");
  // No map exists on the object yet, so the collider has to pick it up later. The queries run
  // without a step in between, so the new tile must count at once.
  go->AddComponent<TilemapCollider2D>();
  auto* map = go->AddComponent<Tilemap>();
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
  map->SetTile({0, 0}, std::make_shared<Tile>());
  EXPECT_NE(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
}

TEST_F(TilemapTest, SolidMaskAndDirtyChunks) {
  auto* map = GameObject::Create("Map")->AddComponent<Tilemap>();
  auto solid = std::make_shared<Tile>();
  auto open = std::make_shared<Tile>();
  open->colliderType = TileColliderType::None;
  // The bounds exclude their maximum, so this fills 4 x 2 = 8 cells, the count expected from the
  // mask. The open tile adds nothing to it.
  map->FillBlock({0, 0, 4, 2}, solid);
  map->SetTile({10, 10}, open);
  auto dirty = map->TakeDirtyChunks();
  EXPECT_EQ(dirty.size(), 1u);
  EXPECT_TRUE(map->TakeDirtyChunks().empty());
  std::vector<uint8_t> mask;
  ASSERT_TRUE(map->SolidMask(Tilemap::ChunkKey(0, 0), mask));
  int solidCount = 0;
  for (uint8_t m : mask) solidCount += m;
  EXPECT_EQ(solidCount, 8);
  // The mask is stored row by row, y * 64 + x, so this is cell (3, 1).
  EXPECT_EQ(mask[1 * 64 + 3], 1);
  // Swapping a solid tile for another solid one does not dirty the collider.
  auto solid2 = std::make_shared<Tile>();
  map->SetTile({0, 0}, solid2);
  EXPECT_TRUE(map->TakeDirtyChunks().empty());
  // Solid to open changes the collision shape, so the chunk is reported again.
  map->SetTile({0, 0}, open);
  EXPECT_EQ(map->TakeDirtyChunks().size(), 1u);

  // A map centred on its object keeps cells -32..31 in one storage chunk.
  map->SetChunkAlignment({-32, -32});
  EXPECT_EQ(map->GetTile({1, 1}), solid.get());  // cells survive re-filing
  map->SetTile({-32, -32}, solid);
  map->SetTile({31, 31}, solid);
  EXPECT_EQ(map->ChunkOfCell({-32, -32}), map->ChunkOfCell({31, 31}));
  // With the origin at -32, chunk 0 starts at cell -32, and -33 belongs to the chunk before it.
  EXPECT_NE(map->ChunkOfCell({-33, 0}), map->ChunkOfCell({-32, 0}));
  EXPECT_EQ(map->ChunkOrigin(Tilemap::ChunkKey(0, 0)), (Vector2Int{-32, -32}));
}

// A block written from a list of ids gives the map SetTile would give cell by
// cell: the same cells, counts, versions and dirty chunks in the same order,
// over chunk seams, negative cells, clears and solid/open swaps.
TEST_F(TilemapTest, BlockWrittenByIdMatchesCellByCellWrites) {
  auto solid = std::make_shared<Tile>();
  auto solid2 = std::make_shared<Tile>();
  auto open = std::make_shared<Tile>();
  open->colliderType = TileColliderType::None;
  const std::vector<TilePtr> tiles = {nullptr, solid, open, solid2};  // id 0 and ids past the end clear
  const CellBounds area{-70, -40, 75, 90};
  // Ids are stored column by column: the area is 130 high, so columns start 133 entries apart. The
  // 3 spare entries also hold random ids, which must not reach the map.
  const size_t stride = static_cast<size_t>(area.height()) + 3;  // columns with room to spare
  std::vector<uint16_t> ids(static_cast<size_t>(area.width()) * stride, 0);
  uint32_t r = 12345;
  for (uint16_t& id : ids) {
    // Unsigned arithmetic wraps by definition and the seed is fixed, so every run gets the same
    // ids.
    r = r * 1664525u + 1013904223u;
    id = static_cast<uint16_t>((r >> 24) % 6);  // 4 and 5 are past the list
  }
  auto* byCell = GameObject::Create("ByCell")->AddComponent<Tilemap>();
  auto* byId = GameObject::Create("ById")->AddComponent<Tilemap>();
  // Both maps need identical starting contents, and their dirty lists are drained so that only the
  // writes below are compared.
  for (Tilemap* m : {byCell, byId}) {
    m->SetChunkAlignment({-32, -32});
    m->FillBlock({-50, -10, 20, 30}, open);  // cells there before, some to be cleared or turned solid
    m->SetTile({70, 80}, solid2);
    m->TakeDirtyChunks();
  }
  for (int x = area.xMin; x < area.xMax; ++x)
    for (int y = area.yMin; y < area.yMax; ++y) {
      const uint16_t id = ids[static_cast<size_t>(x - area.xMin) * stride + static_cast<size_t>(y - area.yMin)];
      byCell->SetTile({x, y}, id < tiles.size() ? tiles[id] : nullptr);
    }
  byId->SetTilesById(area, ids.data(), stride, tiles);

  EXPECT_EQ(byId->tileCount(), byCell->tileCount());
  EXPECT_EQ(byId->revision(), byCell->revision());
  EXPECT_EQ(byId->cellBounds(), byCell->cellBounds());
  // Looks one cell beyond the area on each side, so a write that spills over the edge shows up.
  for (int x = area.xMin - 1; x <= area.xMax; ++x)
    for (int y = area.yMin - 1; y <= area.yMax; ++y)
      ASSERT_EQ(byId->GetTile({x, y}), byCell->GetTile({x, y})) << x << "," << y;
  const auto a = byCell->chunks(), b = byId->chunks();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].origin, b[i].origin);
    EXPECT_EQ(a[i].version, b[i].version);
  }
  const std::vector<uint64_t> dirty = byCell->TakeDirtyChunks();
  // Makes sure the writes really crossed several chunks; two empty lists would also compare equal.
  EXPECT_GT(dirty.size(), 4u);
  EXPECT_EQ(byId->TakeDirtyChunks(), dirty);
  std::vector<uint8_t> ma, mb;
  for (uint64_t key : dirty) {
    ASSERT_EQ(byCell->SolidMask(key, ma), byId->SolidMask(key, mb));
    EXPECT_EQ(ma, mb);
  }
}

}  // namespace
