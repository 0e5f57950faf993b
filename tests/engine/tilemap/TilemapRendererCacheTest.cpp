// A chunk drawn from its cache must give exactly the pixels of drawing every
// tile: the first frame of a view draws directly, the next ones from the cache.
#include <memory>
#include <string>

#include "../render/RenderFixture.h"
#include "engine/render/RenderDevice.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapRenderer.h"

using namespace eng;

namespace {

class TilemapCacheTest : public test::RenderFixture {
 protected:
  Tilemap* map = nullptr;
  TilemapRenderer* tr = nullptr;
  std::vector<TilePtr> tiles;

  // 4 x 4 texels with a distinct corner, so mirroring and turns show; one tile see-through.
  TilePtr MakeTile(Color base, float alpha) {
    auto tex = Texture::Create(4, 4, Color(base.r, base.g, base.b, alpha));
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, Color(1, 1, 1, alpha));
    tex->SetPixel(3, 1, Color(0, 0, 0, alpha));
    auto t = std::make_shared<Tile>();
    t->sprite = Sprite::FromTexture(tex, 4);
    return t;
  }

  void SetUp() override {
    RenderFixture::SetUp();
    tiles = {MakeTile({0.8f, 0.2f, 0.2f}, 1), MakeTile({0.2f, 0.7f, 0.3f}, 1), MakeTile({0.3f, 0.3f, 0.9f}, 0.5f)};
    GameObject* go = GameObject::Create("Map");
    map = go->AddComponent<Tilemap>();
    map->SetChunkAlignment({-32, -32});  // a chunk border runs through the view
    tr = go->AddComponent<TilemapRenderer>();
    for (int x = -40; x < 40; ++x)
      for (int y = -30; y < 30; ++y) {
        unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
        if (h % 7 == 0) continue;  // holes
        Vector2Int c{x, y};
        map->SetTile(c, tiles[h % 3]);
        map->SetOrientation(c, {static_cast<uint8_t>(h / 3 % 4), (h / 12 & 1) != 0, (h / 24 & 1) != 0});
        if (h % 11 == 0) map->SetColor(c, Color(1, 0.6f, 0.6f, 1));
      }
  }

  static int Differing(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
      if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++n;
    return n;
  }
};

TEST_F(TilemapCacheTest, CachedFramesMatchDirectDrawingAtAnyPlacement) {
  struct View {
    float x, y, size;
  };
  // Whole-pixel and fractional placements, zoomed in and out, across the chunk border.
  const View views[] = {{0, 0, 4.5f},       {0.37f, -0.81f, 4.5f}, {3.13f, 2.71f, 4.5f}, {-5.55f, 1.05f, 3.3f},
                        {10.2f, -3.3f, 6.1f}, {-31.7f, 0.4f, 2.0f}, {0.05f, 0.05f, 9.7f}};
  for (const View& v : views) {
    SCOPED_TRACE("view " + std::to_string(v.x) + ", " + std::to_string(v.y) + " size " + std::to_string(v.size));
    cam->transform().SetPosition({v.x, v.y, -10});
    cam->orthographicSize = v.size;
    Image direct = Frame();
    EXPECT_EQ(tr->chunksFromCache(), 0);
    int tiles = tr->tilesDrawn();
    Image built = Frame();
    Image cached = Frame();
    EXPECT_GT(tr->chunksFromCache(), 0);
    EXPECT_EQ(tr->tilesDrawn(), tiles);
    EXPECT_EQ(Differing(direct, built), 0);
    EXPECT_EQ(Differing(direct, cached), 0);
  }
}

TEST_F(TilemapCacheTest, ChangesRedrawAndUncacheablePlacementsDrawDirectly) {
  cam->transform().SetPosition({0.3f, 0.2f, -10});
  Frame();
  Frame();
  Image before = Frame();
  int cachedChunks = tr->chunksFromCache();
  ASSERT_GT(cachedChunks, 0);
  // A written cell and a new tint are seen at once; only the written chunk is redrawn.
  map->SetTile({0, 0}, map->HasTile({0, 0}) ? nullptr : tiles[0]);
  Image direct = Frame();
  EXPECT_EQ(tr->chunksFromCache(), cachedChunks - 1);
  EXPECT_GT(Differing(before, direct), 0);
  Frame();
  EXPECT_EQ(Differing(direct, Frame()), 0);
  EXPECT_GT(tr->chunksFromCache(), 0);
  tr->color = Color(0.5f, 1, 1, 1);
  Image tinted = Frame();
  Frame();
  EXPECT_EQ(Differing(tinted, Frame()), 0);
  EXPECT_GT(Differing(direct, tinted), 0);

  // A turned map is never cached and still draws.
  map->transform().SetRotation(30);
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(tr->chunksFromCache(), 0);
  EXPECT_GT(tr->tilesDrawn(), 0);

  // Switched off and on again: the cache is rebuilt, the picture is the same.
  map->transform().SetRotation(0);
  Image back = Frame();
  tr->SetEnabled(false);
  Frame();
  tr->SetEnabled(true);
  Frame();
  Frame();
  EXPECT_EQ(Differing(back, Frame()), 0);
  EXPECT_GT(tr->chunksFromCache(), 0);
}

// Headless runs skip the pixels of frames nobody captures: the captured frames
// must still match full drawing, and the skipped ones must not poison the cache.
TEST_F(TilemapCacheTest, UncapturedFramesDrawNothingAndLeaveTheCacheSound) {
  cam->transform().SetPosition({2.3f, 0.2f, -10});
  Image expected = Frame();  // drawn tile by tile
  ASSERT_GT(Lit(expected, {0, 0, 160, 90}), 0);
  cam->transform().SetPosition({0.3f, 0.2f, -10});
  Frame();
  rs->SetDrawOnlyCapturedFrames(true);
  cam->transform().SetPosition({2.3f, 0.2f, -10});
  for (int i = 0; i < 4; ++i) step();  // would build the caches, but draw nothing
  EXPECT_FALSE(rs->device().discardDraws());  // only for the frame's own pass
  Image first = Frame();
  Frame();
  Image cached = Frame();
  EXPECT_GT(tr->chunksFromCache(), 0);
  EXPECT_EQ(Differing(first, expected), 0);
  EXPECT_EQ(Differing(cached, expected), 0);
}

}  // namespace
