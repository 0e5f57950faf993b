// Drawing of the retained UI and the immediate-mode GUI into the offscreen
// frame: colours land where the rectangles say, canvases and GUI depth
// stack in order, masks and fills cut what they should.
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "support/EngineFixture.h"

using namespace eng;
using namespace eng::ui;

namespace {

class DrawProbe : public Component {
 public:
  std::function<void()> draw;
  void OnGUI() override {
    if (draw) draw();
  }
};

class UiDrawTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RenderSettings rs;
    rs.width = 320;
    rs.height = 200;
    render = RenderSystem::Install(engine(), rs);
    ASSERT_NE(render, nullptr);
    render->keepLastFrame = true;
    engine().AddOwnedSystem<UiSystem>();
    engine().AddOwnedSystem<GuiSystem>();
    canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
  }
  ui::Image* Img(GameObject* parent, Rect screenBottomLeft, Color c) {
    GameObject* go = GameObject::Create("Img", parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    Vector2 origin;
    if (auto* p = rt->parentRect(); p && p->gameObject() != canvasObject) {
      Rect pr = p->worldRect();
      origin = {pr.x, pr.y};
    }
    rt->SetAnchoredPosition({screenBottomLeft.x - origin.x, screenBottomLeft.y - origin.y});
    rt->SetSizeDelta({screenBottomLeft.width, screenBottomLeft.height});
    auto* img = go->AddComponent<ui::Image>();
    img->color = c;
    return img;
  }
  // Pixel of the last frame at a point measured from the bottom-left.
  uint32_t At(int x, int yFromBottom) {
    const auto& f = render->lastFrame();
    EXPECT_TRUE(f.has_value());
    if (!f) return 0;
    return f->PixelRGBA(x, f->height - 1 - yFromBottom);
  }
  RenderSystem* render = nullptr;
  GameObject* canvasObject = nullptr;
};

TEST_F(UiDrawTest, ImagesStackBySiblingAndCanvasOrderUnderTheGui) {
  Img(canvasObject, {10, 10, 100, 100}, Color::red());
  Img(canvasObject, {60, 10, 100, 100}, Color::green());
  GameObject* over = GameObject::Create("Over");
  over->AddComponent<Canvas>()->SetSortingOrder(5);
  Img(over, {140, 10, 60, 60}, Color::blue());
  auto* probe = GameObject::Create("Gui")->AddComponent<DrawProbe>();
  // GUI y runs down: 200 - 190 = top 10 px of the screen.
  probe->draw = [] { GUI::DrawTexture({0, 0, 20, 10}, Texture::White(), ScaleMode::StretchToFill, true, 0, Color::yellow()); };
  step();
  EXPECT_EQ(At(20, 50), 0xFF0000FFu);
  EXPECT_EQ(At(80, 50), 0x00FF00FFu);   // the later sibling covers the first
  EXPECT_EQ(At(150, 20), 0x0000FFFFu);  // the higher canvas covers both
  EXPECT_EQ(At(150, 90), 0x00FF00FFu);
  EXPECT_EQ(At(5, 195) >> 8, 0xFFEB04u);  // the GUI draws over everything
  EXPECT_EQ(At(300, 150), 0x000000FFu);
}

TEST_F(UiDrawTest, MaskClipsChildrenAndFillsCut) {
  ui::Image* panel = Img(canvasObject, {0, 0, 100, 100}, Color::white());
  panel->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
  Img(panel->gameObject(), {50, 50, 200, 20}, Color::red());
  ui::Image* bar = Img(canvasObject, {150, 100, 100, 20}, Color::green());
  bar->type = ui::Image::Type::Filled;
  bar->fillMethod = ui::Image::FillMethod::Horizontal;
  bar->SetFillAmount(0.3f);
  step();
  EXPECT_EQ(At(20, 20), 0x000000FFu);   // the mask's own graphic is hidden
  EXPECT_EQ(At(80, 60), 0xFF0000FFu);   // inside the mask
  EXPECT_EQ(At(120, 60), 0x000000FFu);  // cut off by it
  EXPECT_EQ(At(160, 110), 0x00FF00FFu);
  EXPECT_EQ(At(200, 110), 0x000000FFu);  // past 30 % of the bar
}

TEST_F(UiDrawTest, RadialFillDrawsAtEveryAmount) {
  // A dressing's ring: a full-circle fill of a textured sprite, at every amount
  // a wrap passes through.
  auto tex = Texture::Create(4, 4, Color::green());
  ui::Image* ring = Img(canvasObject, {100, 50, 100, 100}, Color::white());
  ring->sprite = Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}, 100);
  ring->type = ui::Image::Type::Filled;
  ring->fillMethod = ui::Image::FillMethod::Radial360;
  ring->fillOrigin = 0;
  int refused = 0;
  for (int i = 5; i <= 100; ++i) {
    ring->SetFillAmount(float(i) / 100);
    step();
    if (At(147, 60) != 0x00FF00FFu) ++refused;  // just clockwise of the bottom, where it starts
  }
  EXPECT_EQ(refused, 0);
}

TEST_F(UiDrawTest, TiledImageRepeatsItsSprite) {
  auto tex = Texture::Create(10, 10, Color::red());
  tex->filterMode = FilterMode::Point;
  for (int y = 0; y < 10; ++y)
    for (int x = 5; x < 10; ++x) tex->SetPixel(x, y, Color::green());
  ui::Image* img = Img(canvasObject, {0, 0, 25, 10}, Color::white());
  img->sprite = Sprite::FromTexture(tex);
  img->type = ui::Image::Type::Tiled;
  step();
  EXPECT_EQ(At(2, 5), 0xFF0000FFu);
  EXPECT_EQ(At(7, 5), 0x00FF00FFu);
  EXPECT_EQ(At(12, 5), 0xFF0000FFu);
  EXPECT_EQ(At(22, 5), 0xFF0000FFu);  // the cut last tile starts again
  EXPECT_EQ(At(27, 5), 0x000000FFu);
}

TEST_F(UiDrawTest, TextDrawsInsideItsRectangle) {
  GameObject* go = GameObject::Create("Label", canvasObject);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetSizeDelta({200, 60});
  auto* t = go->AddComponent<Text>();
  t->SetText("WWWW");
  t->fontSize = 40;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color::white();
  step();
  int lit = 0;
  for (int x = 60; x < 260; ++x)
    for (int y = 70; y < 130; ++y)
      if ((At(x, y) >> 24) > 128) ++lit;
  EXPECT_GT(lit, 200);
  EXPECT_EQ(At(10, 10), 0x000000FFu);
  // Auto-size picks the largest size between the limits that fits.
  t->enableAutoSizing = true;
  t->fontSizeMin = 8;
  t->fontSizeMax = 200;
  EXPECT_LT(t->fontSizeUsed(), 200);
  EXPECT_GT(t->fontSizeUsed(), 40);
  EXPECT_LE(t->preferredHeight(), 60.5f);
}

}  // namespace
