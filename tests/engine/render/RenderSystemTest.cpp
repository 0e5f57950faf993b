#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/io/Image.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapShadowCaster2D.h"
#include "RenderFixture.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class RenderTest : public test::RenderFixture {
 protected:
  SpriteRenderer* Box(const char* name, Vector3 pos, Color c, float units = 1) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Solid(10, 10, Color::white(), 10.0f / units);
    sr->color = c;
    return sr;
  }
};

struct Watcher : Component {
  int visible = 0, invisible = 0, willRender = 0;
  void OnBecameVisible() override { ++visible; }
  void OnBecameInvisible() override { ++invisible; }
  void OnWillRenderObject() override { ++willRender; }
};

}  // namespace

TEST_F(RenderTest, SpriteDrawnWhereTheCameraMapsIt) {
  Box("red", {2, 1, 0}, Color::red());
  Image img = Frame();
  ASSERT_EQ(img.width, 160);
  ASSERT_EQ(img.height, 90);
  // World (2, 1) is pixel (100, 35) with y down; the box spans 10 pixels.
  EXPECT_EQ(Rgb(img, 100, 35), 0xFF0000u);
  EXPECT_EQ(Rgb(img, 96, 31), 0xFF0000u);
  EXPECT_EQ(Rgb(img, 108, 35), 0x000000u);
  EXPECT_EQ(Rgb(img, 5, 5), 0x000000u);
  EXPECT_EQ(rs->renderersDrawn(), 1);
}

TEST_F(RenderTest, TheScreenIsClearedWhereTheCameraDoesNotClearIt) {
  // A camera filling the screen clears it whole (the screen's own clear is then left out); one over half of
  // it leaves the other half to the screen's clear, not to the last frame's pixels.
  auto* wall = Box("wall", {0, 0, 0}, Color::white(), 20);
  cam->backgroundColor = Color::blue();
  EXPECT_EQ(Rgb(Frame(), 5, 5), 0xFFFFFFu);
  wall->SetEnabled(false);
  Image img = Frame();
  EXPECT_EQ(Rgb(img, 5, 5), 0x0000FFu);
  EXPECT_EQ(Rgb(img, 155, 85), 0x0000FFu);
  cam->rect = {0.5f, 0, 0.5f, 1};
  wall->SetEnabled(true);
  Frame();
  wall->SetEnabled(false);
  img = Frame();
  EXPECT_EQ(Rgb(img, 5, 45), 0x000000u);
  EXPECT_EQ(Rgb(img, 150, 45), 0x0000FFu);
}

TEST_F(RenderTest, AScreenCoveredByAnOpaqueOverlayDrawsNoCameraUnderIt) {
  // While an overlay will paint the whole screen, the cameras under it are left
  // out and the screen is only cleared; once it stops covering they draw again.
  Box("red", {2, 1, 0}, Color::red());
  bool covered = true;
  rs->screenCovered = [&] { return covered; };
  Image img = Frame();
  EXPECT_TRUE(rs->screenCoveredThisFrame());
  EXPECT_EQ(rs->renderersDrawn(), 0);
  EXPECT_NE(Rgb(img, 100, 35), 0xFF0000u);
  covered = false;
  img = Frame();
  EXPECT_FALSE(rs->screenCoveredThisFrame());
  EXPECT_EQ(rs->renderersDrawn(), 1);
  EXPECT_EQ(Rgb(img, 100, 35), 0xFF0000u);
  rs->screenCovered = nullptr;
}

TEST_F(RenderTest, SortingLayerThenOrderThenDepth) {
  SortingLayer::SetLayers({"Background", "Default", "Foreground"});
  auto* a = Box("a", {0, 0, 0}, Color::red());
  auto* b = Box("b", {0, 0, 0}, Color::green());
  b->sortingOrder = -1;
  EXPECT_EQ(Rgb(Frame(), 80, 45), 0xFF0000u);  // higher order on top
  b->sortingOrder = 1;
  EXPECT_EQ(Rgb(Frame(), 80, 45), 0x00FF00u);
  a->SetSortingLayerName("Foreground");
  EXPECT_EQ(Rgb(Frame(), 80, 45), 0xFF0000u);  // layer beats order
  a->SetSortingLayerName("Default");
  b->sortingOrder = 0;
  a->transform().SetPosition({0, 0, -1});  // nearer the camera
  EXPECT_EQ(Rgb(Frame(), 80, 45), 0xFF0000u);
  EXPECT_EQ(SortingLayer::NameToID("Nope"), 0);
}

TEST_F(RenderTest, VisibilityAndWillRenderCallbacks) {
  auto* sr = Box("w", {0, 0, 0}, Color::white());
  auto* w = sr->gameObject()->AddComponent<Watcher>();
  step();
  EXPECT_EQ(w->visible, 1);
  EXPECT_EQ(w->willRender, 1);
  EXPECT_TRUE(sr->isVisible());
  step(2);
  EXPECT_EQ(w->visible, 1);
  EXPECT_EQ(w->willRender, 3);
  sr->transform().SetPosition({50, 0, 0});  // off screen
  step();
  EXPECT_EQ(w->invisible, 1);
  EXPECT_EQ(w->willRender, 3);  // only while visible
  sr->transform().SetPosition({7.5f, 0, 0});  // half out of the right edge still counts
  step();
  EXPECT_EQ(w->visible, 2);
  sr->SetEnabled(false);
  step();
  EXPECT_EQ(w->invisible, 2);
  sr->SetEnabled(true);
  cam->cullingMask = ~(1u << 5);
  sr->gameObject()->SetLayer(5);
  step();
  EXPECT_EQ(w->visible, 2);  // culled layer
}

TEST_F(RenderTest, CameraConversionsWithRollAndViewport) {
  cam->transform().SetPosition({3, -2, -10});
  Vector3 s = cam->WorldToScreenPoint({4, -2, 0});
  EXPECT_NEAR(s.x, 90, 1e-3f);
  EXPECT_NEAR(s.y, 45, 1e-3f);
  EXPECT_NEAR(s.z, 10, 1e-3f);
  cam->transform().SetRotation(90);
  s = cam->WorldToScreenPoint({4, -2, 0});  // world +x appears downward after a 90-degree roll
  EXPECT_NEAR(s.x, 80, 1e-3f);
  EXPECT_NEAR(s.y, 35, 1e-3f);
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{-5.5f, 7.25f, 1}, Vector3{100, -3, 0}}) {
    Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
  }
  cam->transform().SetRotation(0);
  cam->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(cam->pixelWidth(), 80);
  Vector3 v = cam->WorldToViewportPoint({3, -2, 0});
  EXPECT_NEAR(v.x, 0.5f, 1e-4f);
  EXPECT_NEAR(v.y, 0.5f, 1e-4f);
  EXPECT_TRUE(cam->IsVisible({3, -2, 0.1f, 0.1f}));
  EXPECT_FALSE(cam->IsVisible({30, -2, 0.1f, 0.1f}));
  EXPECT_EQ(Camera::main(), cam);
}

TEST_F(RenderTest, RenderTextureTargetReadsBack) {
  auto rt = RenderTexture::Create(40, 30);
  GameObject* go = GameObject::Create("rt cam");
  go->transform().SetPosition({0, 0, -10});
  auto* c2 = go->AddComponent<Camera>();
  c2->orthographicSize = 1.5f;
  c2->backgroundColor = Color::blue();
  c2->targetTexture = rt;
  Box("g", {0, 0, 0}, Color::green());
  step();
  auto img = rt->ReadBack();
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 40);
  EXPECT_EQ(img->PixelRGBA(20, 15) >> 8, 0x00FF00u);
  EXPECT_EQ(img->PixelRGBA(1, 1) >> 8, 0x0000FFu);
  EXPECT_EQ(rt->GetPixelRGBA(20, 15) >> 8, 0x00FF00u);
  // The texture can be drawn like any other.
  auto* shown = Box("shown", {-5, 0, 0}, Color::white(), 2);
  shown->sprite = Sprite::FromTexture(rt, 20);
  EXPECT_EQ(Rgb(Frame(), 30, 45), 0x00FF00u);
}

TEST_F(RenderTest, ManualCameraRenderIntoTargetOutsideTheFrame) {
  // Export path: a disabled camera rendered on demand, then read back and encoded.
  auto rt = RenderTexture::Create(32, 18);
  GameObject* go = GameObject::Create("export cam");
  go->transform().SetPosition({0, 0, -10});
  auto* c2 = go->AddComponent<Camera>();
  c2->orthographicSize = 0.9f;
  c2->backgroundColor = Color::white();
  c2->targetTexture = rt;
  c2->SetEnabled(false);
  auto* far = Box("far", {30, 0, 0}, Color::red());
  auto* w = far->gameObject()->AddComponent<Watcher>();
  Box("g", {0, 0, 0}, Color::green());
  step();
  c2->transform().SetPosition({30, 0, -10});
  c2->Render();
  EXPECT_EQ(rt->ReadBack()->PixelRGBA(16, 9) >> 8, 0xFF0000u);  // drawn though off the main view
  EXPECT_EQ(w->visible, 0);  // and the frame's visibility is untouched
  EXPECT_FALSE(far->isVisible());
  c2->transform().SetPosition({0, 0, -10});
  c2->Render();
  auto img = rt->ReadBack();
  ASSERT_TRUE(img);
  EXPECT_EQ(img->PixelRGBA(16, 9) >> 8, 0x00FF00u);
  EXPECT_EQ(img->PixelRGBA(1, 1) >> 8, 0xFFFFFFu);
  auto jpg = img->EncodeJpeg(80);
  ASSERT_GT(jpg.size(), 100u);
  auto back = Image::Decode(jpg.data(), jpg.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 32);
}

TEST_F(RenderTest, ScreenshotPngAtEndOfFrame) {
  Box("red", {0, 0, 0}, Color::red());
  auto file = dataDir() / "shots" / "frame.png";
  rs->CaptureScreenshot(file);
  EXPECT_FALSE(Files::Exists(file));
  step();
  ASSERT_TRUE(Files::Exists(file));
  auto img = Image::LoadFile(file);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 160);
  EXPECT_EQ(img->PixelRGBA(80, 45), 0xFF0000FFu);
  std::string err;
  EXPECT_FALSE(Image::Decode("not a png", 9, &err));
  EXPECT_FALSE(err.empty());
}

TEST_F(RenderTest, LightLayerDimsAndLights) {
  Box("wall", {0, 0, 0}, Color::white(), 16);
  EXPECT_EQ(Rgb(Frame(), 80, 45), 0xFFFFFFu);  // no lights: unlit
  auto* global = GameObject::Create("global")->AddComponent<Light2D>();
  global->lightType = Light2DType::Global;
  global->intensity = 0.25f;
  Image dim = Frame();
  EXPECT_NEAR(int(dim.PixelRGBA(80, 45) >> 24), 64, 3);
  auto* lamp = GameObject::Create("lamp")->AddComponent<Light2D>();
  lamp->transform().SetPosition({4, 0, 0});
  lamp->color = Color::red();
  lamp->pointLightOuterRadius = 2;
  Image lit = Frame();
  uint32_t nearLamp = lit.PixelRGBA(120, 45), far = lit.PixelRGBA(40, 45);
  EXPECT_GT(nearLamp >> 24, 200u);               // red added near the lamp
  EXPECT_NEAR(int((nearLamp >> 16) & 0xFF), 64, 3);  // green stays ambient
  EXPECT_NEAR(int(far >> 24), 64, 3);
  EXPECT_NEAR(Light2D::LightAt({4, 0}).r, 1.25f, 1e-4f);
  // A spot lights only its cone (around the light's up direction).
  lamp->transform().SetPosition({-4, -2, 0});
  lamp->pointLightOuterRadius = 3;
  lamp->pointLightOuterAngle = 60;
  Image spot = Frame();
  EXPECT_GT(spot.PixelRGBA(40, 50) >> 24, 150u);        // one unit above the lamp
  EXPECT_NEAR(int(spot.PixelRGBA(60, 65) >> 24), 64, 3);  // two units to its right: outside the cone
  EXPECT_GT(Light2D::LightAt({-4, -1}).r, 0.5f);
  EXPECT_NEAR(Light2D::LightAt({-2, -2}).r, 0.25f, 1e-4f);
}

TEST_F(RenderTest, MaterialsAndGlobals) {
  auto* sr = Box("m", {0, 0, 0}, Color::white());
  MaterialPtr inst = sr->material();
  EXPECT_NE(inst, Material::DefaultSprite());
  inst->SetColor(Color{0, 0, 1, 1});
  inst->SetFloat("_Blend", 0.5f);
  EXPECT_TRUE(inst->HasProperty("_Color"));  // declared by the shader
  EXPECT_TRUE(inst->HasProperty("_Blend"));
  EXPECT_FALSE(inst->HasProperty("_Other"));
  EXPECT_FALSE(Material::DefaultSprite()->HasProperty("_Blend"));
  EXPECT_EQ(Shader::Find("No/Such Shader"), nullptr);
  Material placeholder("No/Such Shader");
  EXPECT_EQ(placeholder.shader()->name(), "No/Such Shader");
  EXPECT_FALSE(placeholder.HasProperty("_Color"));
  EXPECT_EQ(Rgb(Frame(), 80, 45), 0x0000FFu);
  Shader::EnableKeyword("SCREEN_NOISE");
  Shader::SetGlobalFloat("_Vignette", 0.3f);
  EXPECT_TRUE(Shader::IsKeywordEnabled("SCREEN_NOISE"));
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Vignette"), 0.3f);
  inst->EnableKeyword("K");
  Material copy(*inst);
  EXPECT_TRUE(copy.IsKeywordEnabled("K"));
  EXPECT_FLOAT_EQ(copy.GetFloat("_Blend"), 0.5f);
}

TEST_F(RenderTest, CaptureIntoRenderTextureAndBlit) {
  Box("red", {0, 0, 0}, Color::red(), 4.5f);
  auto rt = RenderTexture::Create(16, 9);
  rs->CaptureIntoRenderTexture(rt);
  step();
  auto img = rt->ReadBack();
  ASSERT_TRUE(img);
  EXPECT_EQ(img->PixelRGBA(8, 4) >> 8, 0xFF0000u);  // scaled down 10x
  EXPECT_EQ(img->PixelRGBA(0, 0) >> 8, 0x000000u);
  auto tex = Texture::Create(2, 2, Color::green());
  auto big = RenderTexture::Create(8, 8);
  Draw::Blit(*tex, *big);
  EXPECT_EQ(big->ReadBack()->PixelRGBA(7, 7), 0x00FF00FFu);
  // Texture round trips through PNG and JPEG.
  auto png = tex->EncodePng();
  auto back = Texture::Create(1, 1);
  ASSERT_TRUE(back->LoadImage(png.data(), png.size()));
  EXPECT_EQ(back->width(), 2);
  EXPECT_EQ(back->GetPixelRGBA(1, 1), 0x00FF00FFu);
  auto jpg = tex->EncodeJpeg(90);
  ASSERT_TRUE(back->LoadImage(jpg.data(), jpg.size()));
  EXPECT_GT(back->GetPixel(0, 0).g, 0.9f);
  EXPECT_FALSE(back->LoadImage("xx", 2));
  EXPECT_EQ(back->width(), 2);  // unchanged
}

TEST_F(RenderTest, ScreenSizeOverrideResizesTheOffscreenFrame) {
  Screen::SetSize(320, 180);
  Box("red", {0, 0, 0}, Color::red());
  Image img = Frame();
  EXPECT_EQ(img.width, 320);
  EXPECT_EQ(img.height, 180);
  EXPECT_EQ(Rgb(img, 160, 90), 0xFF0000u);  // twenty pixels a unit now
  EXPECT_EQ(Rgb(img, 168, 90), 0xFF0000u);
  EXPECT_EQ(Rgb(img, 172, 90), 0x000000u);
  EXPECT_EQ(cam->pixelWidth(), 320);
}

TEST_F(RenderTest, GlobalsDoNotLeakBetweenTests) {
  EXPECT_FALSE(Shader::IsKeywordEnabled("SCREEN_NOISE"));
  EXPECT_FALSE(Shader::HasGlobal("_Vignette"));
  EXPECT_EQ(SortingLayer::layers(), std::vector<std::string>{"Default"});
}

namespace {
// A crafted 16-bit PNM header once overflowed the decoder's buffer: only PNG
// and JPEG are decoded, everything else is refused with a reason.
TEST(ImageDecodeTest, RefusesFormatsOtherThanPngAndJpeg) {
  const unsigned char pnm[] = {80, 54, 54, 13, 53, 54, 11, 54, 54, 53, 11};
  std::string err;
  EXPECT_FALSE(eng::Image::Decode(pnm, sizeof pnm, &err).has_value());
  EXPECT_FALSE(err.empty());
  const unsigned char bmp[] = {'B', 'M', 0x3a, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0x18, 0};
  EXPECT_FALSE(eng::Image::Decode(bmp, sizeof bmp, &err).has_value());
}

// A JPEG Huffman table whose counts add up to more than 256 codes made the old
// decoder write past its table (found by the fuzzer; the same bytes as
// fuzz/corpus/image_decode/huffman_overflow.jpg, huffman_hidden.jpg and
// huffman_fill_bytes.jpg). Each is refused, however the table is hidden.
TEST(ImageDecodeTest, JpegHuffmanTableWithTooManyCodesIsRefused) {
  const unsigned char jpg[] = {0xff, 0xd8, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x00, 0x49, 0x44, 0x41, 0x54, 0x35, 0xaf, 0x06, 0x1e, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x64, 0x62, 0x66, 0x01, 0x00, 0xff, 0xff, 0xee, 0x01, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0xff, 0xff, 0xff, 0xff};
  // A table of the right length whose sixteen counts add up to 272 codes.
  std::vector<unsigned char> many = {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x23, 0x00};
  many.insert(many.end(), 16, 17);
  many.resize(many.size() + 272, 0);
  many.insert(many.end(), {0xFF, 0xD9});
  // The same table behind an application segment that holds what looks like
  // a second, harmless table reaching past the real one's marker.
  std::vector<unsigned char> hidden = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 23, 0xFF, 0xC4, 0x00, 40, 0x00, 21};
  hidden.resize(27, 0);
  hidden.insert(hidden.end(), many.begin() + 2, many.end());
  // Behind fill bytes, a table cut short.
  std::vector<unsigned char> filled(23, 0xFF);
  filled.insert(filled.end(), {0xD8, 0xFF, 0xC4, 0x00, 0x07, 0x00, 0x00, 0x00, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xD8});
  filled.resize(filled.size() + 30, 0xFF);
  const std::vector<std::vector<unsigned char>> cases = {{jpg, jpg + sizeof jpg}, many, hidden, filled};
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(eng::Image::Decode(c.data(), c.size(), &err).has_value()) << c.size();
    EXPECT_FALSE(err.empty()) << c.size();
  }
}

// An IDAT chunk of length zero ahead of the data is legal PNG; the decoder once
// copied it from a null buffer (undefined behaviour the fuzzer stops on). The
// same bytes as fuzz/corpus/image_decode/empty_idat.png.
TEST(ImageDecodeTest, EmptyIdatChunkDecodes) {
  const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0xd,  0xa,  0x1a, 0xa,  0x0,  0x0,  0x0,  0xd,  0x49, 0x48, 0x44, 0x52, 0x0,
      0x0,  0x0,  0x1,  0x0,  0x0,  0x0,  0x1,  0x8,  0x6,  0x0,  0x0,  0x0,  0x1f, 0x15, 0xc4, 0x89, 0x0,
      0x0,  0x0,  0x0,  0x49, 0x44, 0x41, 0x54, 0x35, 0xaf, 0x6,  0x1e, 0x0,  0x0,  0x0,  0xd,  0x49, 0x44,
      0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x64, 0x62, 0x66, 0x1,  0x0,  0x0,  0x19, 0x0,  0xb,  0xe7, 0x5a,
      0x46, 0xa4, 0x0,  0x0,  0x0,  0x0,  0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  std::string err;
  auto img = eng::Image::Decode(png, sizeof png, &err);
  ASSERT_TRUE(img) << err;
  EXPECT_EQ(img->PixelRGBA(0, 0), 0x01020304u);
  // Without the data chunk it is refused, not read from nowhere.
  std::vector<unsigned char> noData(png, png + 45);
  noData.insert(noData.end(), png + 70, png + sizeof png);
  EXPECT_FALSE(eng::Image::Decode(noData.data(), noData.size(), &err));
  // A chunk claiming more bytes than the file holds is refused before the
  // decoder reserves room for it.
  std::vector<unsigned char> liar(png, png + sizeof png);
  liar[45] = 0x45;
  EXPECT_FALSE(eng::Image::Decode(liar.data(), liar.size(), &err));
  EXPECT_FALSE(err.empty());
}
}  // namespace

TEST_F(RenderTest, NegligibleRollDrawsAxisAligned) {
  // Under half a pixel over the whole view: the view is square to the axes.
  for (float deg : {1e-3f, -1e-3f, 1e-30f, 360.0f}) {
    cam->transform().SetRotation(deg);
    Affine2D m = cam->WorldToPixelMatrix();
    EXPECT_EQ(m.b, 0.0f) << deg;
    EXPECT_EQ(m.c, 0.0f) << deg;
  }
  // A roll that moves a corner by a pixel or more stays.
  for (float deg : {0.5f, -2.0f, 180.0f}) {
    cam->transform().SetRotation(deg);
    EXPECT_NE(cam->WorldToPixelMatrix().b, 0.0f) << deg;
  }
}

TEST_F(RenderTest, StretchedSolidBlendsLikeACopy) {
  // A half-transparent white over red, and an opaque blue strip: the fill of
  // a single-colour texture gives what the copy of it gave.
  Box("red", {0, 0, 1}, Color::red(), 20);
  auto* veil = Box("veil", {0, 0, 0}, Color(1, 1, 1, 0.5f), 20);
  veil->sortingOrder = 1;
  auto* strip = Box("strip", {-6, 0, 0}, Color::blue(), 2);
  strip->sortingOrder = 2;
  auto* nothing = Box("clear", {5, 3, 0}, Color(0, 1, 0, 0), 2);
  nothing->sortingOrder = 3;
  Image img = Frame();
  uint32_t px = Rgb(img, 120, 45);
  EXPECT_EQ(px >> 16, 255u);
  EXPECT_NEAR(double((px >> 8) & 255), 128, 1);
  EXPECT_NEAR(double(px & 255), 128, 1);
  EXPECT_EQ(Rgb(img, 20, 45), 0x0000FFu);
  EXPECT_EQ(Rgb(img, 130, 15), Rgb(img, 120, 45));  // the invisible quad left it alone
}

TEST_F(RenderTest, TiledSpriteFarLargerThanTheViewDrawsItsPartInView) {
  // 64 x 64 tiles of a two-colour tile: the view sees 16 x 9 of them.
  auto tex = Texture::Create(2, 1);
  tex->filterMode = FilterMode::Point;
  tex->SetPixel(0, 0, Color::red());
  tex->SetPixel(1, 0, Color::green());
  GameObject* go = GameObject::Create("back");
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::FromTexture(tex, 2);  // one unit wide, half a unit high
  sr->drawMode = SpriteDrawMode::Tiled;
  sr->size = {64, 32};
  go->transform().SetPosition({0.25f, 0, 0});
  for (bool flip : {false, true}) {
    sr->flipX = flip;
    Image img = Frame();
    // Tile columns: left half red, right half green (mirrored when flipped).
    EXPECT_EQ(Rgb(img, 83, 45), flip ? 0x00FF00u : 0xFF0000u) << flip;
    EXPECT_EQ(Rgb(img, 88, 45), flip ? 0xFF0000u : 0x00FF00u) << flip;
    EXPECT_EQ(Lit(img, {0, 0, 160, 90}), 160 * 90) << flip;
  }
}

TEST_F(RenderTest, TintedScaledOpaquePiecesDrawTheSameEveryFrame) {
  // An opaque two-texel tile, tinted grey and scaled: the first frame draws it
  // the slow way round once, later frames copy that; a rotated, untinted copy
  // of the same texture drawn after it keeps its own colours.
  auto tex = Texture::Create(2, 1);
  tex->filterMode = FilterMode::Point;
  tex->SetPixel(0, 0, Color::red());
  tex->SetPixel(1, 0, Color::green());
  auto sprite = Sprite::FromTexture(tex, 1);  // 20 x 10 pixels
  GameObject* go = GameObject::Create("tile");
  go->transform().SetPosition({-3, 0, 0});
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = sprite;
  sr->color = Color(0.5f, 0.5f, 0.5f, 1);
  GameObject* other = GameObject::Create("turned");
  other->transform().SetPosition({3, 0, 0});
  other->transform().SetRotation(30);
  auto* turned = other->AddComponent<SpriteRenderer>();
  turned->sprite = sprite;
  turned->sortingOrder = 1;
  Image first = Frame();
  Image second = Frame();
  EXPECT_EQ(Rgb(first, 45, 45), 0x800000u);
  EXPECT_EQ(Rgb(first, 55, 45), 0x008000u);
  EXPECT_EQ(Rgb(second, 45, 45), 0x800000u);
  EXPECT_EQ(Rgb(second, 55, 45), 0x008000u);
  for (const Image* img : {&first, &second}) {
    EXPECT_EQ(Rgb(*img, 106, 45), 0xFF0000u);  // the turned tile, drawn untinted
  }
}

TEST_F(RenderTest, ShadowedLightStopsAtWallsAndLightsTheirFace) {
  Box("ground", {0, 0, 0}, Color::white(), 16);
  auto* walls = GameObject::Create("walls");
  auto* map = walls->AddComponent<Tilemap>();
  walls->AddComponent<TilemapShadowCaster2D>();
  auto rock = std::make_shared<Tile>();
  auto glass = std::make_shared<Tile>();
  glass->castsShadows = false;
  for (int y = -5; y < 5; ++y) map->SetTile({2, y}, rock);  // a wall one cell thick at x 2..3
  auto* lamp = GameObject::Create("lamp")->AddComponent<Light2D>();
  lamp->transform().SetPosition({-1, 0, 0});
  lamp->pointLightOuterRadius = 8;
  lamp->shadowsEnabled = true;
  lamp->shadowIntensity = 1;
  auto red = [](const Image& img, float wx) { return int(img.PixelRGBA(int(80 + wx * 10), 45) >> 24); };

  Image shadowed = Frame();
  EXPECT_GT(red(shadowed, 0), 150);    // in front of the wall
  EXPECT_GT(red(shadowed, 2.3f), 40);  // the wall's face
  EXPECT_EQ(red(shadowed, 4), 0);      // behind it
  EXPECT_GT(Light2D::LightAt({0, 0}).r, 0.5f);
  EXPECT_EQ(Light2D::LightAt({4, 0}).r, 0.0f);

  // Part of the light gets through, as the shadow intensity says.
  lamp->shadowIntensity = 0.5f;
  const float unshadowed = 1 - 5.0f / 8;
  EXPECT_NEAR(Light2D::LightAt({4, 0}).r, 0.5f * unshadowed, 1e-4f);
  EXPECT_GT(red(Frame(), 4), 20);

  // Without shadows, or through glass, the wall stops nothing.
  lamp->shadowIntensity = 1;
  lamp->shadowsEnabled = false;
  const int open = red(Frame(), 4);
  EXPECT_GT(open, 40);
  lamp->shadowsEnabled = true;
  for (int y = -5; y < 5; ++y) map->SetTile({2, y}, glass);
  EXPECT_NEAR(red(Frame(), 4), open, 10);  // the fan samples the same falloff as the disc
  EXPECT_NEAR(Light2D::LightAt({4, 0}).r, unshadowed, 1e-4f);

  // A lamp set inside a wall shines out of it.
  for (int y = -5; y < 5; ++y) map->SetTile({2, y}, rock);
  lamp->transform().SetPosition({2.5f, 0, 0});
  Image inWall = Frame();
  EXPECT_GT(red(inWall, 0.5f), 100);
  EXPECT_GT(red(inWall, 4.5f), 100);
}

// A light keeps its rays between frames; whatever changes a caster it touches (a cell set or cleared,
// the map moved or switched off, a new caster) or the light's own place or cone casts them again.
TEST_F(RenderTest, ALightsRaysFollowEveryChangeOfItsCasters) {
  auto* walls = GameObject::Create("walls");
  auto* map = walls->AddComponent<Tilemap>();
  auto* caster = walls->AddComponent<TilemapShadowCaster2D>();
  auto rock = std::make_shared<Tile>();
  for (int y = -5; y < 5; ++y) map->SetTile({2, y}, rock);
  auto* lamp = GameObject::Create("lamp")->AddComponent<Light2D>();
  lamp->transform().SetPosition({-1, 0, 0});
  lamp->pointLightOuterRadius = 8;
  lamp->shadowsEnabled = true;
  lamp->shadowIntensity = 1;
  // How far the ray along +x reaches (the first ray points that way).
  auto reach = [&] { return lamp->Outline().front().x - lamp->transform().position().x; };
  const float wall = reach();
  EXPECT_NEAR(wall, 3.6f, 0.01f);  // the wall at x 2 and its face
  EXPECT_EQ(lamp->Outline(), lamp->Outline());
  map->SetTile({2, 0}, nullptr);
  EXPECT_FLOAT_EQ(reach(), 8) << "a cleared cell lets the ray through";
  map->SetTile({0, 0}, rock);
  EXPECT_NEAR(reach(), 1.6f, 0.01f) << "a cell set nearer stops it there";
  map->SetTile({0, 0}, nullptr);
  map->SetTile({2, 0}, rock);
  EXPECT_NEAR(reach(), wall, 0.01f);
  walls->transform().SetPosition({2, 0, 0});
  EXPECT_NEAR(reach(), wall + 2, 0.01f) << "the moved map";
  caster->SetEnabled(false);
  EXPECT_FLOAT_EQ(reach(), 8) << "a caster switched off";
  caster->SetEnabled(true);
  auto* near = GameObject::Create("near");
  near->AddComponent<Tilemap>()->SetTile({1, 0}, rock);
  near->AddComponent<TilemapShadowCaster2D>();
  EXPECT_NEAR(reach(), 2.6f, 0.01f) << "a new caster";
  lamp->transform().SetPosition({-2, 0, 0});
  EXPECT_NEAR(reach(), 3.6f, 0.01f) << "the light moved";
  lamp->pointLightOuterRadius = 2.5f;
  EXPECT_FLOAT_EQ(reach(), 2.5f) << "a shorter reach";
  // In the frame's light walk the casters are listed once for every light: the same rays, and a caster
  // out of the list's reach (switched off before the walk) is not seen.
  lamp->pointLightOuterRadius = 8;
  const std::vector<Vector2> outside = lamp->Outline();
  {
    Light2D::CasterWalk walk;
    EXPECT_EQ(lamp->Outline(), outside);
  }
  near->GetComponent<TilemapShadowCaster2D>()->SetEnabled(false);
  {
    Light2D::CasterWalk walk;
    EXPECT_NEAR(reach(), wall + 3, 0.01f) << "the nearer caster switched off before the walk";
  }
  lamp->transform().SetPosition({-1, 0, 0});
  {
    Light2D::CasterWalk walk;
    EXPECT_NEAR(reach(), wall + 2, 0.01f) << "a light moved between walks";
  }
}

TEST_F(RenderTest, UnlitRenderersAndVolumesDrawOverTheLightLayer) {
  auto* lit = Box("lit", {-3, 0, 0}, Color::white());
  auto* glow = Box("glow", {3, 0, 0}, Color::white());
  glow->lit = false;
  auto* dark = GameObject::Create("dark")->AddComponent<Light2D>();
  dark->lightType = Light2DType::Global;
  dark->intensity = 0;
  Image img = Frame();
  EXPECT_EQ(Rgb(img, 50, 45), 0x000000u);   // darkened by the empty light layer
  EXPECT_EQ(Rgb(img, 110, 45), 0xFFFFFFu);  // drawn after it
  (void)lit;
  // A light's volume glows over the frame, lit or not.
  auto* lamp = GameObject::Create("lamp")->AddComponent<Light2D>();
  lamp->transform().SetPosition({0, 3, 0});
  lamp->pointLightOuterRadius = 1;
  EXPECT_EQ(Rgb(Frame(), 80, 15), 0x000000u);  // nothing to light there
  lamp->volumeIntensity = 0.5f;
  lamp->volumeIntensityEnabled = true;
  EXPECT_GT(int(Frame().PixelRGBA(80, 15) >> 24), 60);
  // The scene's exposure scales every light.
  dark->intensity = 1;
  Light2D::sceneExposure = 0.5f;
  EXPECT_NEAR(int(Frame().PixelRGBA(50, 45) >> 24), 128, 3);
}
