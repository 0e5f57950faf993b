// On the offscreen screen the device writes opaque pieces and kept caches
// itself instead of asking the renderer for a copy. Drawn into a render
// texture the renderer does every copy, so the same draws there are the
// pixels the screen must show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "engine/io/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/Texture.h"
#include "RenderFixture.h"

using namespace eng;

namespace {

class DirectWriteTest : public test::RenderFixture {
 protected:
  static std::vector<DrawVertex> Quad(Rect r, Color c = Color::white(), Rect uv = {0, 0, 1, 1}) {
    DrawVertex a{{r.x, r.y}, c, {uv.x, uv.y}}, b{{r.xMax(), r.y}, c, {uv.xMax(), uv.y}};
    DrawVertex d{{r.xMax(), r.yMax()}, c, {uv.xMax(), uv.yMax()}}, e{{r.x, r.yMax()}, c, {uv.x, uv.yMax()}};
    return {a, b, d, a, d, e};
  }
  static TexturePtr Stones(int w, int h, float alpha) {
    auto t = Texture::Create(w, h);
    t->filterMode = FilterMode::Point;
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) {
        float k = float((x * 7 + y * 13) % 11) / 10;
        t->SetPixel(x, y, {k, 1 - k, 0.5f * k + 0.2f, alpha});
      }
    return t;
  }
  // A cache: opaque blocks with clear gaps, or see-through ones.
  RenderTexturePtr Cache(Color block) {
    auto rt = RenderTexture::Create(40, 30);
    RenderDevice& d = rs->device();
    d.SetTarget(rt.get());
    d.Clear(Color::clear());
    auto white = Texture::White();
    for (int i = 0; i < 4; ++i) {
      auto q = Quad({float(i * 10), float(i % 2 * 3), 9, 24}, block);
      d.Geometry(q.data(), 6, white.get());
    }
    d.SetTarget(nullptr);
    return rt;
  }
  // The same draws on the current target: opaque pieces unscaled, scaled and
  // tinted, a rotated piece between them, and the two caches.
  void Scene(const Texture& stones, RenderTexture& kept, RenderTexture& seeThrough) {
    RenderDevice& d = rs->device();
    d.Clear({0.1f, 0.2f, 0.3f, 1});
    // An atlas with see-through texels beside the opaque piece drawn from it.
    if (!atlas_) {
      atlas_ = Stones(32, 16, 1);
      for (int x = 16; x < 32; ++x)
        for (int y = 0; y < 16; ++y) atlas_->SetPixel(x, y, {1, 1, 1, 0.4f});
    }
    auto p = Quad({120.3f, 3.8f, 16, 16}, Color::white(), {0, 0, 0.5f, 1});
    d.Geometry(p.data(), 6, atlas_.get());
    p = Quad({118.6f, 30.2f, 23.4f, 19.7f}, {0.6f, 0.9f, 0.7f, 1}, {0, 0, 0.5f, 1});
    d.Geometry(p.data(), 6, atlas_.get());
    p = Quad({130, 60, 28, 20}, Color::white(), {0, 0, 1, 1});  // the whole atlas: blended
    d.Geometry(p.data(), 6, atlas_.get());
    auto q = Quad({3.6f, 2.2f, 32, 16}, Color::white(), {0, 0, 1, 0.5f});
    d.Geometry(q.data(), 6, &stones);
    q = Quad({20.4f, 10.9f, 54.7f, 27.3f}, {0.8f, 0.5f, 1, 1});
    d.Geometry(q.data(), 6, &stones);
    std::vector<DrawVertex> tri = {{{10, 5}, {1, 0, 0, 1}, {0, 0}}, {{70, 15}, {0, 1, 0, 1}, {1, 0}},
                                   {{30, 60}, {0, 0, 1, 1}, {0, 1}}};
    d.Geometry(tri.data(), 3, Texture::White().get());
    q = Quad({25, 20, 32, 32});  // over the triangle
    d.Geometry(q.data(), 6, &stones);
    q = Quad({51, 20, 40, 30});  // at whole pixels, as the caches place their copies
    d.Geometry(q.data(), 6, &kept);
    q = Quad({100, 50, 40, 30});
    d.Geometry(q.data(), 6, &seeThrough);
  }
  Image OnScreen(const Texture& stones, RenderTexture& kept, RenderTexture& seeThrough) {
    rs->device().SetTarget(nullptr);
    Scene(stones, kept, seeThrough);
    return *rs->device().ReadPixels();
  }
  Image InTexture(const Texture& stones, RenderTexture& kept, RenderTexture& seeThrough) {
    auto target = RenderTexture::Create(160, 90);
    rs->device().SetTarget(target.get());
    Scene(stones, kept, seeThrough);
    Image img = *rs->device().ReadPixels();
    rs->device().SetTarget(nullptr);
    return img;
  }
  // The same drawing on the screen (the device's own writes) and into a render
  // texture (the renderer's own paths).
  std::pair<Image, Image> ScreenAndTarget(const std::function<void(uint32_t)>& draw, uint32_t seed) {
    RenderDevice& d = rs->device();
    d.SetTarget(nullptr);
    draw(seed);
    Image screen = *d.ReadPixels();
    auto target = RenderTexture::Create(160, 90);
    d.SetTarget(target.get());
    draw(seed);
    Image img = *d.ReadPixels();
    d.SetTarget(nullptr);
    return {std::move(screen), std::move(img)};
  }
  TexturePtr atlas_;
};

TEST_F(DirectWriteTest, WrittenPiecesAndKeptCachesAreTheRenderersCopies) {
  auto stones = Stones(32, 32, 1);
  auto kept = Cache(Color(0.9f, 0.6f, 0.1f, 1));
  auto seeThrough = Cache(Color(0.2f, 0.9f, 0.4f, 0.5f));
  RenderDevice& d = rs->device();
  d.KeepPixels(*kept);
  d.KeepPixels(*seeThrough);  // not all opaque or clear: its copies keep blending
  Image screen = OnScreen(*stones, *kept, *seeThrough);
  EXPECT_EQ(Differing(screen, InTexture(*stones, *kept, *seeThrough)), 0);
  // Each draw shows: the pieces, the triangle beneath the last piece, both caches and their gaps.
  EXPECT_NE(screen.PixelRGBA(5, 4), screen.PixelRGBA(150, 5));
  EXPECT_NE(screen.PixelRGBA(30, 25), screen.PixelRGBA(60, 26));
  EXPECT_NE(screen.PixelRGBA(53, 30), screen.PixelRGBA(60, 30));  // a block and its gap
  EXPECT_NE(screen.PixelRGBA(102, 60), screen.PixelRGBA(150, 5));
  EXPECT_NE(screen.PixelRGBA(122, 6), screen.PixelRGBA(150, 5));
  EXPECT_NE(screen.PixelRGBA(120, 33), screen.PixelRGBA(150, 5));
  const uint32_t veiled = Rgb(screen, 152, 70) >> 16;  // 40 % white over the background's red of 26
  EXPECT_GT(veiled, 105u);
  EXPECT_LT(veiled, 130u);

  // Drawn into again, a kept cache is copied as it is now.
  d.SetTarget(kept.get());
  auto q = Quad({0, 0, 40, 30}, {0.3f, 0.1f, 0.7f, 1});
  d.Geometry(q.data(), 6, Texture::White().get());
  d.SetTarget(nullptr);
  Image changed = OnScreen(*stones, *kept, *seeThrough);
  EXPECT_EQ(Differing(changed, InTexture(*stones, *kept, *seeThrough)), 0);
  EXPECT_NE(changed.PixelRGBA(60, 30), screen.PixelRGBA(60, 30));  // the gap is filled
  // Kept again with no clear texel left.
  d.KeepPixels(*kept);
  EXPECT_EQ(Differing(OnScreen(*stones, *kept, *seeThrough), changed), 0);
}

// Triangles the device writes itself on the offscreen screen (turned and
// quarter-turned pieces, see-through and tinted ones, some cut by the clip or
// reaching past the screen) give the renderer's own triangle pixels.
TEST_F(DirectWriteTest, WrittenTrianglesAreTheRenderersTriangles) {
  auto stones = Stones(13, 9, 1);
  auto glass = Stones(8, 8, 0.55f);
  for (int x = 0; x < 8; ++x) glass->SetPixel(x, 3, {0.2f, 0.4f, 0.9f, 0});
  RenderDevice& d = rs->device();
  auto draw = [&](uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> U(0, 1);
    d.Clear({0.3f, 0.1f, 0.2f, 1});
    for (int i = 0; i < 160; ++i) {
      const Texture* tex = i % 3 == 0 ? glass.get() : stones.get();
      float cx = U(rng) * 190 - 15, cy = U(rng) * 120 - 15, w = 2 + U(rng) * 40, h = 2 + U(rng) * 30;
      float ang = i % 4 == 0 ? 1.5707964f * float(int(U(rng) * 4)) : U(rng) * 6.2831853f;
      float cs = std::cos(ang), sn = std::sin(ang);
      Color c = i % 5 == 0 ? Color(U(rng), U(rng), U(rng), 0.3f + 0.7f * U(rng)) : Color::white();
      // (Part of the texture on a quarter-turned piece would be the renderer's scaled copy, whose
      // blend depends on what the texture was drawn with before: not what this compares.)
      Rect uv = i % 7 == 0 && i % 4 != 0 ? Rect{0.25f, 0.1f, 0.5f, 0.7f} : Rect{0, 0, 1, 1};
      Vector2 p[4];
      const float lx[4] = {-w / 2, w / 2, w / 2, -w / 2}, ly[4] = {-h / 2, -h / 2, h / 2, h / 2};
      for (int k = 0; k < 4; ++k) p[k] = {cx + lx[k] * cs - ly[k] * sn, cy + lx[k] * sn + ly[k] * cs};
      if (i % 4 == 0) {  // quarter turns land on whole pixels, as a map's turned tiles do
        for (auto& q : p) q = {std::round(q.x) + 0.4f, std::round(q.y) + 0.7f};
      }
      const Vector2 t[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
      std::vector<DrawVertex> q;
      for (int k : {0, 1, 2, 0, 2, 3}) q.push_back({p[k], c, t[k]});
      if (i % 11 == 0) q[1].color = {0.5f, 1, 0.2f, 1};  // colours that differ: the renderer draws those
      if (i % 13 == 0) {
        Rect clip{20.5f, 10, 100, 60};
        d.SetClip(&clip);
      }
      d.Geometry(q.data(), 6, tex, i % 9 == 0 ? BlendMode::Opaque : BlendMode::Alpha);
      if (i % 13 == 0) d.SetClip(nullptr);
    }
  };
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    const auto [screen, img] = ScreenAndTarget(draw, seed);
    EXPECT_EQ(Differing(screen, img), 0) << "seed " << seed;
    EXPECT_GT(Lit(screen, {0, 0, 160, 90}), 160 * 90 / 2);
  }
}

// Mirrored opaque pieces (scaled, tinted, at their own size, from an atlas,
// partly off the screen) written by the device are the renderer's mirrored copies.
TEST_F(DirectWriteTest, WrittenMirroredPiecesAreTheRenderersCopies) {
  auto stones = Stones(5, 7, 1);
  auto atlas = Stones(12, 6, 1);
  for (int y = 0; y < 6; ++y) atlas->SetPixel(11, y, {1, 1, 1, 0.3f});
  RenderDevice& d = rs->device();
  auto draw = [&](uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> U(0, 1);
    d.Clear({0.3f, 0.1f, 0.2f, 1});
    for (int i = 0; i < 120; ++i) {
      const bool own = i % 5 == 0;  // at the texture's own size
      const bool piece = i % 3 == 0;
      const Texture& tex = piece ? *atlas : *stones;
      float x = U(rng) * 190 - 20, y = U(rng) * 120 - 20;
      float w = own ? float(piece ? 4 : 5) : 2 + U(rng) * 40, h = own ? float(piece ? 6 : 7) : 2 + U(rng) * 30;
      if (own) {
        x = std::floor(x) + 0.25f;
        y = std::floor(y) + 0.5f;
      }
      Rect uv = piece ? Rect{4.0f / 12, 0, 4.0f / 12, 1} : Rect{0, 0, 1, 1};
      float u0 = uv.x, u1 = uv.xMax(), v0 = uv.y, v1 = uv.yMax();
      if (i % 2 == 0) std::swap(u0, u1);
      if (i % 4 < 2 && i % 7 != 0) std::swap(v0, v1);
      Color c = i % 4 == 1 && !own ? Color(0.7f, 0.5f, 0.9f, 1) : Color::white();
      std::vector<DrawVertex> q = {{{x, y}, c, {u0, v0}},         {{x + w, y}, c, {u1, v0}},
                                   {{x + w, y + h}, c, {u1, v1}}, {{x, y}, c, {u0, v0}},
                                   {{x + w, y + h}, c, {u1, v1}}, {{x, y + h}, c, {u0, v1}}};
      if (i % 9 == 0) {
        Rect clip{10, 5, 140, 80};
        d.SetClip(&clip);
      }
      d.Geometry(q.data(), 6, &tex);
      if (i % 9 == 0) d.SetClip(nullptr);
    }
  };
  for (uint32_t seed : {7u, 8u, 9u}) {
    const auto [screen, img] = ScreenAndTarget(draw, seed);
    EXPECT_EQ(Differing(screen, img), 0) << "seed " << seed;
  }
}

// Scaled see-through copies (translucent pictures, tinted icons, pieces of an
// atlas) written by the device are the renderer's scaled blended copies.
TEST_F(DirectWriteTest, WrittenScaledBlendsAreTheRenderersCopies) {
  auto glass = Stones(7, 5, 0.6f);
  for (int x = 0; x < 7; ++x) glass->SetPixel(x, 2, {0.9f, 0.8f, 0.1f, x % 2 ? 1.0f : 0.0f});
  auto stones = Stones(9, 6, 1);
  auto smooth = Stones(6, 6, 0.7f);  // smoothed scaling: the renderer's own way
  smooth->filterMode = FilterMode::Bilinear;
  RenderDevice& d = rs->device();
  auto draw = [&](uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> U(0, 1);
    d.Clear({0.3f, 0.1f, 0.2f, 1});
    for (int i = 0; i < 150; ++i) {
      const Texture& tex = i % 7 == 3 ? *smooth : i % 2 ? *glass : *stones;
      float x = U(rng) * 150 - 5, y = U(rng) * 85 - 5, w = 1 + U(rng) * 50, h = 1 + U(rng) * 40;
      Color c = i % 2 ? Color(0.5f + 0.5f * U(rng), U(rng), 1, i % 3 ? 1.0f : U(rng))
                      : Color(U(rng), 1, U(rng), 0.1f + 0.8f * U(rng));
      Rect uv = i % 5 == 0 ? Rect{2.0f / tex.width(), 1.0f / tex.height(), 3.0f / tex.width(), 4.0f / tex.height()}
                           : Rect{0, 0, 1, 1};
      auto q = Quad({x, y, w, h}, c, uv);
      if (i % 8 == 0) {
        Rect clip{15, 10, 120, 60};
        d.SetClip(&clip);
      }
      d.Geometry(q.data(), 6, &tex);
      if (i % 8 == 0) d.SetClip(nullptr);
    }
  };
  for (uint32_t seed : {11u, 12u, 13u}) {
    const auto [screen, img] = ScreenAndTarget(draw, seed);
    EXPECT_EQ(Differing(screen, img), 0) << "seed " << seed;
  }
}

}  // namespace
