#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/io/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapRenderer.h"
#include "RenderFixture.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class PrimitivesTest : public test::RenderFixture {};

// Draws text through Draw in the GUI pass.
struct TextPainter : EngineSystem {
  std::string text;
  TextLayoutResult layout;
  int SystemOrder() const override { return 200; }
  void GUI() override {
    TextStyle st;
    st.size = 20;
    layout = Draw::Text({4, 4, 150, 40}, text, st, false);
  }
};

}  // namespace

TEST_F(PrimitivesTest, TilemapCellsDrawWithOrientationAndTint) {
  GameObject* go = GameObject::Create("Map");
  auto* map = go->AddComponent<Tilemap>();
  auto* tr = go->AddComponent<TilemapRenderer>();
  auto tex = Texture::Create(2, 2, Color::red());
  tex->SetPixel(0, 0, Color::green());  // top-left texel green
  tex->filterMode = FilterMode::Point;
  auto tile = std::make_shared<Tile>();
  tile->sprite = Sprite::FromTexture(tex, 2);  // one cell a tile
  map->SetTile({0, 0}, tile);                   // world [0,1] x [0,1] -> pixels x 80..90, y 35..45
  map->SetTile({-3, -1}, tile);
  map->SetOrientation({-3, -1}, {0, true, false});  // mirrored: green on the top-right
  map->SetTile({2, 0}, tile);
  map->SetColor({2, 0}, Color{0, 0, 1, 1});  // red x blue tint = black, green x blue = black
  Image img = Frame();
  EXPECT_EQ(Rgb(img, 82, 37), 0x00FF00u);
  EXPECT_EQ(Rgb(img, 88, 43), 0xFF0000u);
  // Cell (-3, -1) covers pixels x 50..60, y 45..55; mirrored, its green texel is top-right.
  EXPECT_EQ(Rgb(img, 52, 47), 0xFF0000u);
  EXPECT_EQ(Rgb(img, 57, 47), 0x00FF00u);
  EXPECT_EQ(Rgb(img, 103, 40), 0x000000u);
  EXPECT_EQ(tr->tilesDrawn(), 3);
  // Cells far outside the view cost nothing and the map stays visible.
  map->SetTile({400, 400}, tile);
  Frame();
  EXPECT_EQ(tr->tilesDrawn(), 3);
  EXPECT_TRUE(tr->isVisible());
  // Within a chunk in view, only the cells near the view are drawn.
  map->FillBlock({-32, -32, 32, 32}, tile);
  Frame();
  EXPECT_GE(tr->tilesDrawn(), 16 * 9);
  EXPECT_LT(tr->tilesDrawn(), 400);
}

TEST_F(PrimitivesTest, LineRendererStripWidthsAndColours) {
  auto* lr = GameObject::Create("Line")->AddComponent<LineRenderer>();
  lr->SetPositions({{-5, 0, 0}, {5, 0, 0}});
  lr->startWidth = lr->endWidth = 1;
  lr->startColor = Color::red();
  lr->endColor = Color::blue();
  Image img = Frame();
  EXPECT_GT(img.PixelRGBA(32, 45) >> 24, 200u);  // near the start: red
  EXPECT_GT((img.PixelRGBA(128, 45) >> 8) & 0xFF, 200u);  // near the end: blue
  EXPECT_EQ(Rgb(img, 80, 35), 0u);  // one unit wide: nothing five pixels out
  EXPECT_EQ(Rgb(img, 80, 52), 0u);
  lr->useWorldSpace = false;
  lr->transform().SetPosition({0, 3, 0});
  EXPECT_NE(Rgb(Frame(), 80, 15), 0u);
  EXPECT_NEAR(lr->worldBounds().height, 1, 1e-4f);
}

TEST_F(PrimitivesTest, LineRendererWidthCurveShapesTheStrip) {
  auto* lr = GameObject::Create("Line")->AddComponent<LineRenderer>();
  lr->SetPositions({{-5, 0, 0}, {0, 0, 0}, {5, 0, 0}});
  lr->widthCurve = {1, 3, 1};  // thick in the middle only
  EXPECT_NEAR(lr->WidthAt(0), 1, 1e-5f);
  EXPECT_NEAR(lr->WidthAt(0.25f), 2, 1e-5f);
  EXPECT_NEAR(lr->WidthAt(0.5f), 3, 1e-5f);
  EXPECT_NEAR(lr->WidthAt(1), 1, 1e-5f);
  EXPECT_NEAR(lr->worldBounds().height, 3, 1e-4f);
  Image img = Frame();
  EXPECT_NE(Rgb(img, 80, 35), 0u);  // three units wide at the middle
  EXPECT_EQ(Rgb(img, 8, 35), 0u);   // one unit at the start
  lr->widthCurve = {2};
  EXPECT_NEAR(lr->WidthAt(0.9f), 2, 1e-5f);
}

TEST_F(PrimitivesTest, ParticlesEmitBurstLiveAndDie) {
  GameObject* go = GameObject::Create("Sparks");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->rateOverTime = 0;
  ps->startLifetime = 0.5f;
  ps->startSpeed = 0;
  ps->startSize = 2;
  ps->startColor = Color::yellow();
  ps->bursts.push_back({0.1f, 20, 2, 0.2f, 1});
  EXPECT_TRUE(ps->isPlaying());  // play on awake
  step(3, 1.0f / 60);
  EXPECT_EQ(ps->particleCount(), 0);
  step(6, 1.0f / 60);  // 0.15 s: first cycle
  EXPECT_EQ(ps->particleCount(), 20);
  EXPECT_GT(Lit(Frame(), {60, 25, 40, 40}), 50);
  step(12, 1.0f / 60);  // 0.35 s: second cycle
  EXPECT_EQ(ps->particleCount(), 40);
  std::vector<Particle> parts;
  ASSERT_EQ(ps->GetParticles(parts), 40);
  for (auto& p : parts) p.position = {-6, 0, 0};
  parts.resize(5);
  ps->SetParticles(parts);
  EXPECT_EQ(ps->particleCount(), 5);
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  // Emission by rate over time, capped at maxParticles.
  ps->rateOverTime = 100;
  ps->maxParticles = 30;
  ps->bursts.clear();
  ps->Play();
  step(30, 1.0f / 60);
  EXPECT_EQ(ps->particleCount(), 30);
  ps->Stop();
  step(60, 1.0f / 60);  // lifetimes run out
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(PrimitivesTest, ParticleRandomnessLeavesTheGlobalSequenceAlone) {
  uint32_t before = Random::global().state().s0;
  auto* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
  ps->Emit(50);
  EXPECT_EQ(ps->particleCount(), 50);
  EXPECT_EQ(Random::global().state().s0, before);
  // Same seed, same particles.
  auto* a = GameObject::Create("A")->AddComponent<ParticleSystem>();
  auto* b = GameObject::Create("B")->AddComponent<ParticleSystem>();
  for (auto* p : {a, b}) {
    p->useAutoRandomSeed = false;
    p->randomSeed = 42;
    p->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  }
  a->Emit(3);
  b->Emit(3);
  std::vector<Particle> pa, pb;
  a->GetParticles(pa);
  b->GetParticles(pb);
  ASSERT_EQ(pa.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pa[size_t(i)].velocity, pb[size_t(i)].velocity);
}

class ParticleSeedTest : public test::EngineTest {};

// An automatic seed is not taken from the object's id: one more object made before a system (a
// played sound, the camera's listener) must not change what the system draws.
TEST_F(ParticleSeedTest, AnAutomaticSeedDoesNotDependOnTheObjectsMadeBeforeIt) {
  auto velocities = [&](int extraObjects) {
    restartEngine();
    for (int i = 0; i < extraObjects; ++i) GameObject::Create("Extra")->AddComponent<SpriteRenderer>();
    auto* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
    ps->Emit(3);
    std::vector<Particle> out;
    ps->GetParticles(out);
    std::vector<Vector2> v;
    for (const Particle& p : out) v.push_back({p.velocity.x, p.velocity.y});
    return v;
  };
  const auto alone = velocities(0);
  ASSERT_EQ(alone.size(), 3u);
  for (int extra : {1, 7}) {
    const auto after = velocities(extra);
    ASSERT_EQ(after.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(after[i].x, alone[i].x) << extra;
      EXPECT_EQ(after[i].y, alone[i].y) << extra;
    }
  }
}

TEST_F(PrimitivesTest, CjkTextDrawsWithNoMissingGlyphs) {
  auto* painter = engine().AddOwnedSystem<TextPainter>();
  painter->text = "\xED\x95\x9C\xEA\xB8\x80 \xE4\xB8\xAD\xE6\x96\x87 \xE3\x81\x8B\xE3\x81\xAA";  // 한글 中文 かな
  Image img = Frame();
  EXPECT_EQ(painter->layout.missingCount, 0);
  ASSERT_EQ(painter->layout.glyphs.size(), 8u);
  // Every visible glyph put pixels inside its own advance box.
  for (auto& g : painter->layout.glyphs) {
    if (!g.visible) continue;
    const LineInfo& ln = painter->layout.lines[size_t(g.line)];
    EXPECT_GT(Lit(img, {4 + g.x, 4 + ln.y, g.advance, ln.height}), 10) << uint32_t(g.codepoint);
  }
  EXPECT_EQ(Lit(img, {120, 60, 40, 30}), 0);
}

TEST_F(PrimitivesTest, DrawClipAndMatrix) {
  struct Painter : EngineSystem {
    void GUI() override {
      Draw::PushClip({0, 0, 80, 90});
      Draw::FillRect({60, 10, 40, 10}, Color::white());  // cut at x = 80
      Draw::PopClip();
      Draw::PushClip({20, 60, 30, 20});
      Draw::FillRect({10, 65, 100, 5}, Color::red());  // cut on both sides by a clip away from the origin
      Draw::PushClip({0, 0, 30, 90});                    // nested: the intersection x 20..30
      Draw::FillRect({0, 75, 160, 3}, Color::blue());
      Draw::PopClip();
      Draw::PopClip();
      Affine2D m;
      m.tx = 100;
      m.ty = 50;
      Draw::SetMatrix(m);
      Draw::FillRect({0, 0, 10, 10}, Color::green());
      Draw::SetMatrix(Affine2D{});
    }
  };
  engine().AddOwnedSystem<Painter>();
  Image img = Frame();
  EXPECT_EQ(Rgb(img, 70, 15), 0xFFFFFFu);
  EXPECT_EQ(Rgb(img, 85, 15), 0u);
  EXPECT_EQ(Rgb(img, 105, 55), 0x00FF00u);
  EXPECT_EQ(Rgb(img, 25, 67), 0xFF0000u);
  EXPECT_EQ(Rgb(img, 45, 67), 0xFF0000u);
  EXPECT_EQ(Rgb(img, 15, 67), 0u);
  EXPECT_EQ(Rgb(img, 55, 67), 0u);
  EXPECT_EQ(Rgb(img, 25, 76), 0x0000FFu);
  EXPECT_EQ(Rgb(img, 35, 76), 0u);
  EXPECT_FALSE(Draw::Ready());  // outside a frame, with the screen as target
}

// A clip that cuts through a line of text, at a place off the pixel grid, leaves
// the pixels inside it as the uncut line draws them: cut glyphs are not resampled.
TEST_F(PrimitivesTest, TextCutByAClipDrawsTheRestAsUncut) {
  struct Painter : EngineSystem {
    Rect clip{};  // none while empty
    int SystemOrder() const override { return 200; }
    void GUI() override {
      TextStyle st;
      st.size = 14;
      if (clip.width > 0) Draw::PushClip(clip);
      // Latin and CJK glyphs (the CJK ones from the fallback face, taller than its line).
      Draw::Text({3.4f, 10.6f, 150, 40}, "#4087 \xE6\xA4\x9C\xE4\xBD\x93\xE7\x8A\xB6\xE6\x85\x8B", st, false);
      if (clip.width > 0) Draw::PopClip();
    }
  };
  auto* painter = engine().AddOwnedSystem<Painter>();
  const Image whole = Frame();
  ASSERT_GT(Lit(whole, {0, 0, 160, 90}), 100);
  // The last one ends off the grid: the pixels it covers in part are not cut either.
  for (Rect clip : {Rect{0, 0, 160, 22}, Rect{0, 18, 160, 72}, Rect{0, 0, 61, 90}, Rect{3.7f, 9.6f, 60.6f, 10.6f}}) {
    painter->clip = clip;
    const Image cut = Frame();
    int differing = 0, outside = 0;
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 160; ++x) {
        const bool touched = x + 1 > clip.x && x < clip.xMax() && y + 1 > clip.y && y < clip.yMax();
        if (touched) differing += Rgb(cut, x, y) != Rgb(whole, x, y);
        else outside += Rgb(cut, x, y) != 0;
      }
    EXPECT_EQ(differing, 0) << clip.x << " " << clip.y << " " << clip.width << " " << clip.height;
    EXPECT_EQ(outside, 0);
    EXPECT_GT(Lit(cut, clip), 20);
  }
}

TEST_F(PrimitivesTest, SpriteFlipSlicedAndTiledModes) {
  // 4 x 4 texture: left half red, right half green, a 1-pixel blue border.
  auto tex = Texture::Create(4, 4, Color::red());
  tex->filterMode = FilterMode::Point;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      if (x >= 2) tex->SetPixel(x, y, Color::green());
      if (x == 0 || y == 0 || x == 3 || y == 3) tex->SetPixel(x, y, Color::blue());
    }
  auto sprite = Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}, 4, {1, 1, 1, 1});
  GameObject* go = GameObject::Create("S");
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = sprite;  // one unit: pixels 75..85 x 40..50
  Image img = Frame();
  EXPECT_EQ(Rgb(img, 78, 45), 0xFF0000u);
  EXPECT_EQ(Rgb(img, 81, 45), 0x00FF00u);
  sr->flipX = true;
  img = Frame();
  EXPECT_EQ(Rgb(img, 78, 45), 0x00FF00u);
  EXPECT_EQ(Rgb(img, 81, 45), 0xFF0000u);
  sr->flipX = false;
  // Sliced to 4 x 2 units: the border stays a quarter unit thick, the middle stretches.
  sr->drawMode = SpriteDrawMode::Sliced;
  sr->size = {4, 2};
  img = Frame();
  EXPECT_EQ(Rgb(img, 61, 45), 0x0000FFu);   // left border, x 60..62.5
  EXPECT_EQ(Rgb(img, 70, 45), 0xFF0000u);   // stretched red half
  EXPECT_EQ(Rgb(img, 90, 45), 0x00FF00u);
  EXPECT_EQ(Rgb(img, 80, 36), 0x0000FFu);   // top border, y 35..37.5
  EXPECT_NEAR(sr->worldBounds().width, 4, 1e-4f);
  // Tiled 3 x 1 units: three copies side by side.
  sr->drawMode = SpriteDrawMode::Tiled;
  sr->size = {3, 1};
  img = Frame();
  for (int x0 : {65, 75, 85}) {
    EXPECT_EQ(Rgb(img, x0 + 3, 45), 0xFF0000u) << x0;
    EXPECT_EQ(Rgb(img, x0 + 7, 45), 0x00FF00u) << x0;
  }
  EXPECT_EQ(Rgb(img, 97, 45), 0u);
  // A sprite loaded from a PNG file draws like a procedural one.
  auto file = dataDir() / "s.png";
  ASSERT_TRUE(tex->SavePng(file));
  auto loaded = Texture::LoadFile(file);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetPixelRGBA(2, 1), 0x00FF00FFu);
  EXPECT_FALSE(Texture::LoadFile(dataDir() / "missing.png"));
}
