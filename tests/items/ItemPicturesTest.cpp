// Item pictures: every catalogue item has its own, its body matches it, and a
// liquid container's window follows its contents.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "items/ItemPictures.h"
#include "items/ItemTemplates.h"
#include "items/LiquidFillPicture.h"
#include "substances/WaterContainerItem.h"
#include "support/EngineFixture.h"

namespace {

class ItemPicturesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Item::SetupItems();
    ItemTemplates::RegisterAll();
  }
  // The pixel bytes of a sprite, to tell pictures apart.
  static std::vector<uint8_t> Pixels(const eng::SpritePtr& s) {
    std::vector<uint8_t> out = s->texture->pixels();
    out.push_back(static_cast<uint8_t>(s->texture->width()));
    return out;
  }
  // Colour of the lowest window pixel of a picture.
  static std::array<uint8_t, 4> BottomWindowPixel(const std::string& id, const eng::SpritePtr& s) {
    // Pictures differ only in their window, so find a pixel that differs
    // between the empty and the full picture, lowest first.
    auto empty = ItemPictures::Get(id)->texture;
    const int w = s->texture->width(), h = s->texture->height();
    auto full = ItemPictures::Get(id, ItemPictures::WindowRows(id), {1, 0, 0, 1})->texture;
    for (int y = h - 1; y >= 0; --y)
      for (int x = 0; x < w; ++x) {
        size_t i = (static_cast<size_t>(y) * w + x) * 4;
        if (empty->pixels()[i] != full->pixels()[i]) {
          const auto& p = s->texture->pixels();
          return {p[i], p[i + 1], p[i + 2], p[i + 3]};
        }
      }
    return {0, 0, 0, 0};
  }
};

TEST_F(ItemPicturesTest, EveryItemHasItsOwnPictureAndABodyOfItsSize) {
  std::set<std::vector<uint8_t>> seen;
  for (auto& [id, info] : Item::GlobalItems) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(ItemPictures::HasEntry(id));
    eng::SpritePtr s = ItemPictures::Get(id);
    ASSERT_TRUE(s && s->texture);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 8);  // the tiles' scale
    EXPECT_TRUE(seen.insert(Pixels(s)).second) << "two items share a picture";
    EXPECT_EQ(ItemPictures::WindowRows(id) > 0, dynamic_cast<const LiquidItemInfo*>(info.get()) != nullptr);
  }
  eng::GameObject* go = eng::Templates::Instantiate("shovel", {0, 0}, 0);
  auto* box = go->GetComponent<eng::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->size().x, ItemPictures::Size("shovel").x);
  EXPECT_FLOAT_EQ(box->size().y, ItemPictures::Size("shovel").y);
  EXPECT_GT(box->size().x, box->size().y);  // drawn lying down
}

TEST_F(ItemPicturesTest, LiquidWindowFollowsTheContents) {
  const std::string id = "waterjug";
  const int n = ItemPictures::WindowRows(id);
  ASSERT_GE(n, 4);
  struct Case {
    float fill;
    int rows;
  };
  const Case cases[] = {{0, 0}, {0.001f, 1}, {0.5f, (n + 1) / 2}, {0.999f, n - 1}, {1, n}};
  for (const Case& c : cases) EXPECT_EQ(ItemPictures::RowsFor(id, c.fill), c.rows) << c.fill;

  eng::GameObject* jug = eng::Templates::Instantiate(id, {0, 0}, 0);
  auto* wat = jug->GetComponent<WaterContainerItem>();
  auto* pic = jug->GetComponent<LiquidFillPicture>();
  auto* sr = jug->GetComponent<eng::SpriteRenderer>();
  ASSERT_TRUE(wat && pic && sr);
  EXPECT_EQ(pic->shownRows(), n);  // made full of water, drawn full at once
  wat->DrainAll();
  step();
  EXPECT_EQ(pic->shownRows(), 0);
  EXPECT_EQ(sr->sprite, ItemPictures::Get(id));
  ASSERT_NE(pic->fillRenderer, nullptr);
  EXPECT_NE(pic->fillRenderer, sr) << "the item's own renderer stays its first";
  EXPECT_FALSE(pic->fillRenderer->enabled()) << "an empty container has no fill to draw";
  wat->AddLiquid("oil", 1500);
  step();
  EXPECT_EQ(pic->shownRows(), (n + 1) / 2);
  eng::Color oil = ItemPictures::LiquidColor("oil");
  auto px = BottomWindowPixel(id, sr->sprite);
  eng::Color glass{0.78f, 0.85f, 0.9f, 0.55f};
  eng::Color expect = eng::Color::Lerp(glass, oil, 0.85f);
  EXPECT_NEAR(px[0], expect.r * 255, 2);
  EXPECT_NEAR(px[1], expect.g * 255, 2);
  EXPECT_NEAR(px[2], expect.b * 255, 2);
  EXPECT_EQ(px[3], 255);
  // The fill layer holds the same pixels in the window's filled rows and nothing else, just over the picture.
  EXPECT_TRUE(pic->fillRenderer->enabled());
  EXPECT_EQ(pic->fillRenderer->sortingOrder, sr->sortingOrder + 1);
  EXPECT_NEAR(pic->fillMaterial->GetFloat("_FillAmount"), 0.5f, 1e-3f);
  auto fx = BottomWindowPixel(id, pic->fillRenderer->sprite);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fx[i], px[i]) << i;
  const auto& fp = pic->fillRenderer->sprite->texture->pixels();
  const auto& pp = sr->sprite->texture->pixels();
  ASSERT_EQ(fp.size(), pp.size());
  int shown = 0, drawn = 0;
  for (size_t i = 0; i < fp.size(); i += 4) {
    drawn += pp[i + 3] > 0;
    if (fp[i + 3] == 0) continue;
    ++shown;
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(fp[i + k], pp[i + k]) << i;
  }
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, drawn) << "the outline and the empty rows are the picture's alone";
}

}  // namespace
