// A generated layer drawn by its chunk renderers: the frames drawn from the
// chunk caches are the same pixels as the first frame of each view, which
// draws every tile (turned and mirrored as the chunks randomise them).
#include <optional>

#include "engine/core/Random.h"
#include "engine/io/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tilemap/TilemapRenderer.h"
#include "world/BlockPalette.h"
#include "world/TerrainUpperLayers.h"
#include "world/WorldFixture.h"

namespace {

class ChunkDrawingTest : public test::WorldTest {
 protected:
  eng::RenderSystem* rs = nullptr;
  eng::Camera* cam = nullptr;

  void SetUp() override {
    WorldTest::SetUp();
    eng::RenderSettings s;
    s.width = 480;
    s.height = 270;
    rs = eng::RenderSystem::Install(engine(), s);
    ASSERT_NE(rs, nullptr);
    auto* camGo = eng::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    cam = camGo->AddComponent<eng::Camera>();
    cam->orthographicSize = 15;
    MakeWorld(4, 2);
    world->tiles = BlockPalette::Build();
    world->mainCam = cam;
    eng::Random::InitState(21);
    ASSERT_TRUE(GenerateTerrainNow(*world));
    world->UpdateWorld();
  }
  eng::Image Frame() {
    std::optional<eng::Image> img;
    rs->RequestCapture([&](const eng::Image& i) { img = i; });
    step();
    return img ? *img : eng::Image{};
  }
  int FromCache() const {
    int n = 0;
    for (eng::Renderer* r : world->renderChunks)
      if (auto* tr = dynamic_cast<eng::TilemapRenderer*>(r))
        if (tr->isActiveAndEnabled() && cam->IsVisible(tr->worldBounds())) n += tr->chunksFromCache();
    return n;
  }
};

TEST_F(ChunkDrawingTest, CachedChunksDrawTheSamePixelsAsEveryTile) {
  const eng::Vector2 spots[] = {{0, 0}, {-37.3f, 12.61f}, {63.9f, -20.27f}, {0.51f, 31.5f}};
  for (eng::Vector2 p : spots) {
    cam->transform().SetPosition({p.x, p.y, -10});
    world->UpdateChunkVisibility();
    // The chunks turn their tiles one column a frame once they are seen.
    for (int i = 0; i < 70; ++i) step();
    // A new placement: its first frame draws every tile.
    cam->transform().SetPosition({p.x + 0.27f, p.y + 0.13f, -10});
    eng::Image direct = Frame();
    EXPECT_EQ(FromCache(), 0);
    Frame();
    eng::Image cached = Frame();
    EXPECT_GT(FromCache(), 0);
    ASSERT_EQ(direct.rgba.size(), cached.rgba.size());
    size_t differing = 0, lit = 0;
    for (size_t i = 0; i + 3 < direct.rgba.size(); i += 4) {
      differing += direct.rgba[i] != cached.rgba[i] || direct.rgba[i + 1] != cached.rgba[i + 1] ||
                   direct.rgba[i + 2] != cached.rgba[i + 2];
      lit += direct.rgba[i] + direct.rgba[i + 1] + direct.rgba[i + 2] > 0;
    }
    EXPECT_EQ(differing, 0u) << "at " << p.x << ", " << p.y;
    EXPECT_GT(lit, direct.rgba.size() / 8) << "the view shows terrain";
  }
}

}  // namespace
