// A tiled sprite seen the same way twice is drawn from a render texture of
// its tiles: the frame must be the same pixels as drawing them directly,
// with what lies beneath still showing through the gaps between tiles.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "RenderFixture.h"

using namespace eng;

namespace {

class TileCacheTest : public test::RenderFixture {
 protected:
  // A 16 x 16 pixel-art texture of stones; `alpha` for every texel.
  static SpritePtr Stones(float alpha) {
    auto tex = Texture::Create(16, 16, Color::clear());
    tex->filterMode = FilterMode::Point;
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) {
        float k = (x * 7 + y * 13) % 5 * 0.15f + 0.3f;
        tex->SetPixel(x, y, {k, k * 0.8f, 1 - k, alpha});
      }
    return Sprite::FromTexture(tex, 16);
  }
  SpriteRenderer* Backdrop(SpritePtr s, Vector2 size) {
    auto* sr = GameObject::Create("Back")->AddComponent<SpriteRenderer>();
    sr->sprite = std::move(s);
    sr->drawMode = SpriteDrawMode::Tiled;
    sr->size = size;
    sr->sortingOrder = 0;
    return sr;
  }
};

TEST_F(TileCacheTest, CachedTilesGiveTheSamePixelsAsDrawnOnes) {
  // A scale of 12.16 pixels a unit leaves one-pixel gaps between tiles, and a
  // camera off the pixel grid cuts the tiles at the view's edges.
  cam->orthographicSize = 3.7f;
  cam->transform().SetPosition({0.37f, -0.21f, -10});
  auto* under = GameObject::Create("Under")->AddComponent<SpriteRenderer>();
  under->sprite = Sprite::Solid(4, 4, Color::white(), 4);
  under->transform().SetLocalScale({40, 40, 1});
  under->color = {0.9f, 0.2f, 0.1f, 1};
  under->sortingOrder = -1;
  struct Case {
    const char* name;
    float alpha, rotation;
    Color tint;
  };
  const Case cases[] = {
      {"opaque", 1, 0, Color::white()},
      {"tinted", 1, 0, {0.5f, 0.6f, 0.7f, 1}},
      {"rotated", 1, 17, Color::white()},
      {"see-through", 0.6f, 0, Color::white()},  // never cached: drawn directly every frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRenderer* sr = Backdrop(Stones(c.alpha), {13, 9});
    sr->color = c.tint;
    sr->flipX = true;
    sr->transform().SetRotation(c.rotation);
    Image first = Frame();  // seen the first time: drawn directly
    EXPECT_FALSE(sr->tilesFromCache());
    Image second = Frame();  // seen again: the cache is built
    Image third = Frame();   // copied from the cache
    EXPECT_EQ(sr->tilesFromCache(), c.alpha == 1);
    EXPECT_EQ(Differing(first, second), 0);
    EXPECT_EQ(Differing(first, third), 0);
    EXPECT_GT(Lit(first, {0, 0, 160, 90}), 160 * 80);
    // What lies beneath changes: the gaps show it at once.
    under->color = {0.1f, 0.8f, 0.3f, 1};
    Image changed = Frame();
    EXPECT_EQ(sr->tilesFromCache(), c.alpha == 1);
    under->color = {0.9f, 0.2f, 0.1f, 1};
    EXPECT_EQ(Differing(Frame(), third), 0);
    if (c.alpha == 1 && c.rotation == 0) {
      EXPECT_GT(Differing(changed, third), 0);  // the gaps
    }
    // The view moves: drawn directly again, as a fresh renderer draws it.
    cam->transform().SetPosition({0.52f, -0.33f, -10});
    Image moved = Frame();
    EXPECT_FALSE(sr->tilesFromCache());
    Frame();
    EXPECT_EQ(Differing(Frame(), moved), 0);
    cam->transform().SetPosition({0.37f, -0.21f, -10});
    Engine::DestroyImmediate(sr->gameObject());
  }
}

}  // namespace
