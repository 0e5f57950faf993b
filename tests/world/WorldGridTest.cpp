#include <algorithm>
#include <set>
#include <tuple>

#include "engine/render/Camera.h"
#include "engine/physics/Physics2D.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "world/ChunkScript.h"
#include "world/WorldFixture.h"

using eng::Vector2;
using eng::Vector2Int;

namespace {

class WorldGridTest : public test::WorldTest {};

TEST_F(WorldGridTest, CoordinatesOnBothSidesOfTheOrigin) {
  MakeWorld(2, 2);  // 128 x 128 cells, halves 64
  ASSERT_EQ(world->width, 128u);
  ASSERT_EQ(world->halfWidth(), 64u);
  struct Case { Vector2 pos; Vector2Int cell; };
  const Case cases[] = {
      {{0.5f, 0.5f}, {64, 64}},     {{-0.5f, -0.5f}, {63, 63}},   {{-0.01f, 0}, {63, 64}},
      {{-64.5f, 3}, {0, 67}},       // up to one unit left of the grid: column 0
      {{-65.5f, -64.5f}, {-1, 0}},  // further left: a negative column
      {{63.9f, 63.9f}, {127, 127}}, {{70, -70}, {134, -6}},
  };
  for (const Case& c : cases) {
    Vector2Int got = world->WorldToBlockPos(c.pos);
    EXPECT_EQ(got, c.cell) << c.pos.x << "," << c.pos.y;
  }
  EXPECT_EQ(world->BlockToWorldPos({0, 0}), (Vector2{-63.5f, -63.5f}));
  EXPECT_EQ(world->BlockToWorldPos({64, 64}), (Vector2{0.5f, 0.5f}));
  // Clamped reads and writes; the no-update write stops one cell earlier.
  world->SetBlockNoUpdate({0, 0}, 5);
  EXPECT_EQ(world->GetBlock(Vector2Int{-1, 0}), 5);
  EXPECT_EQ(world->GetBlock(Vector2{-65.5f, -64.5f}), 5);
  world->SetBlock(Vector2Int{500, 3}, 2);
  EXPECT_EQ(world->Cell(127, 3), 2);
  world->SetBlockNoUpdate({500, 3}, 3);
  EXPECT_EQ(world->Cell(126, 3), 3);
  EXPECT_EQ(world->GetBlock(Vector2Int{900, 3}), 2);
  EXPECT_EQ(world->ChunkPosition(0, 0), (eng::Vector3{-32, -32, 0}));
  EXPECT_EQ(world->chunkObjects[world->ChunkIndex(1, 0)]->transform().position(), (eng::Vector3{32, -32, 0}));
}

TEST_F(WorldGridTest, OneChangeEventPerSetBlockAndNoneForFullRedraws) {
  MakeWorld(2, 2);
  int right = 0, left = 0;
  world->ChunkUpdatedAt(1, 0).AddListener([&] { ++right; });
  world->ChunkUpdatedAt(0, 0).AddListener([&] { ++left; });
  world->SetBlock(Vector2Int{64, 0}, 1);
  world->SetBlock(Vector2Int{127, 63}, 1);
  EXPECT_EQ(right, 2);
  EXPECT_EQ(left, 0);
  world->UpdateWorld();
  EXPECT_EQ(right, 2);
  // A listener may leave while the event runs; one added meanwhile waits for the next.
  int once = 0, late = 0;
  ChunkEvent& ev = world->ChunkUpdatedAt(0, 1);
  int id = 0;
  id = ev.AddListener([&] {
    ++once;
    ev.RemoveListener(id);
    ev.AddListener([&] { ++late; });
  });
  world->SetBlock(Vector2Int{0, 64}, 1);
  world->SetBlock(Vector2Int{0, 65}, 1);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(late, 1);
  world->UpdateWorld();
  // The redraw is batched: one pending redraw for the chunk, done before a query.
  EXPECT_EQ(world->pendingRedrawCount(), 0);  // UpdateWorld drew everything
  world->SetBlock(Vector2Int{65, 1}, 2);
  world->SetBlock(Vector2Int{66, 1}, 2);
  EXPECT_EQ(world->pendingRedrawCount(), 1);
  eng::Tilemap* chunk = world->GetClosestChunk({65, 1});
  EXPECT_EQ(world->pendingRedrawCount(), 0);
  EXPECT_EQ(chunk->GetTile(WorldGeneration::ChunkLocalTile({65, 1})), world->tiles[2].get());

  // Outside a multiplayer game the session's hooks let every write through.
  world->SetBlock(Vector2Int{70, 5}, 1);
  EXPECT_EQ(world->Cell(70, 5), 1);
  EXPECT_FALSE(ZQWorldStateSync::InterceptSetBlock({70, 5}, 1));
}

TEST_F(WorldGridTest, RayPassesThroughACellDugInTheSameFrame) {
  MakeWorld(2, 2);
  Fill(60, 0, 70, 60, 1);  // a rock pillar
  world->UpdateWorld();
  step(1);
  Vector2 top = world->BlockToWorldPos({64, 70});
  eng::RaycastHit2D hit = eng::Physics2D::Raycast(top, {0, -1}, 200, 1u << WorldGeneration::kChunkLayer);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->tag(), "BlockGround");
  EXPECT_NEAR(hit.point.y, world->BlockToWorldPos({64, 60}).y + 0.5f, 0.02f);
  // Dig a shaft through the pillar and look again without a frame passing.
  for (int y = 0; y <= 60; ++y) world->SetBlock(Vector2Int{64, y}, 0);
  hit = eng::Physics2D::Raycast(top, {0, -1}, 200, 1u << WorldGeneration::kChunkLayer);
  EXPECT_FALSE(hit);
}

TEST_F(WorldGridTest, ThousandWritesInOneChunkCostOneRebuild) {
  MakeWorld(2, 2);
  world->UpdateWorld();
  eng::Physics2D::SyncTransforms();
  auto* col = world->chunkObjects[world->ChunkIndex(1, 1)]->GetComponent<eng::TilemapCollider2D>();
  int before = col->rebuildCount();
  for (int i = 0; i < 1000; ++i) world->SetBlock(Vector2Int{64 + i % 64, 64 + (i / 64) * 3}, 1);
  EXPECT_TRUE(eng::Physics2D::OverlapPoint(world->BlockToWorldPos({64, 64})));
  EXPECT_EQ(col->rebuildCount() - before, 1);
}

TEST_F(WorldGridTest, ChunkWindowCentreForEvenChunkWidth) {
  MakeWorld(8, 4);
  eng::GameObject* camGo = eng::GameObject::Create("Camera");
  world->mainCam = camGo->AddComponent<eng::Camera>();
  camGo->transform().SetPosition({-10, 0, -10});
  world->UpdateChunkVisibility();
  // Centre column 4: right of the centre line although the camera is left of it.
  for (int cx = 0; cx < 8; ++cx)
    for (int cy = 0; cy < 4; ++cy) {
      bool on = cx >= 2 && cx <= 6;
      EXPECT_EQ(world->chunkEnabled(cx, cy), on) << cx << "," << cy;
    }
  // Moving the window leaves chunks outside it as they were; its ring turns them off.
  camGo->transform().SetPosition({-200, 0, -10});  // centre 4 + (-200 / 64) = 1
  world->UpdateChunkVisibility();
  EXPECT_TRUE(world->chunkEnabled(0, 0));
  EXPECT_TRUE(world->chunkEnabled(3, 0));
  EXPECT_FALSE(world->chunkEnabled(4, 0));  // ring
  EXPECT_TRUE(world->chunkEnabled(5, 0));   // outside the window: untouched
  world->generatingWorld = true;
  camGo->transform().SetPosition({200, 0, -10});
  world->UpdateChunkVisibility();  // frozen while generating
  EXPECT_TRUE(world->chunkEnabled(0, 0));
}

TEST_F(WorldGridTest, OrdinaryLayerSizeComesFromData) {
  auto [w, h] = WorldGeneration::LayerChunkCounts();
  EXPECT_EQ(w, 16u);
  EXPECT_EQ(h, 8u);
}

TEST_F(WorldGridTest, TileVariationSkipsNoVariationBlocks) {
  MakeWorld(1, 1);
  Fill(0, 0, 63, 63, 11);  // wood never varies
  world->Cell(5, 5) = 1;
  world->UpdateWorld();
  auto* script = world->chunkScripts[0];
  script->BeginRandomize();
  step(70);
  eng::Tilemap* map = world->chunks[0];
  EXPECT_EQ(map->GetOrientation(WorldGeneration::ChunkLocalTile({6, 6})), eng::TileOrientation{});
  // The one rock cell had its orientation drawn (it may still be the identity);
  // the generator is the 64-bit multiplicative step.
  EXPECT_EQ(WorldGeneration::lehmer64(1), 0xda942042e4dd58b5ULL);
  EXPECT_TRUE(script->hasRandomized);
}

TEST_F(WorldGridTest, TileMirroringVariesWithinAChunk) {
  // Rotation alone gives four orientations; mirror images add the other four.
  MakeWorld(1, 1);
  Fill(0, 0, 63, 63, 1);
  world->UpdateWorld();
  world->chunkScripts[0]->BeginRandomize();
  step(70);
  std::set<std::tuple<int, bool, bool>> seen;
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y) {
      auto o = world->chunks[0]->GetOrientation(WorldGeneration::ChunkLocalTile({x, y}));
      seen.insert({o.quarterTurns, o.flipX, o.flipY});
    }
  EXPECT_GT(seen.size(), 4u);
}

}  // namespace
