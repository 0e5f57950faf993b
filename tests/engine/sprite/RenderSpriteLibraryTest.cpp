/*
 * Exercises sprite lookup by path against a temporary assets folder. The fixture redirects the
 * global assets directory and empties the shared library before and after each test. The tests
 * then write PNG and JSON files below the folder's sprites directory, or register sprites in
 * memory, and read both back through the same load calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/sprite/SpriteLibrary.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class SpriteLibraryTest : public test::EngineTest {
 protected:
  // The old directory is saved before it is replaced, so TearDown can put it back. Clearing comes
  // after the switch, so sprites left from an earlier test cannot answer a lookup here.
  void SetUp() override {
    EngineTest::SetUp();
    oldAssets_ = Files::AssetsDir();
    Files::SetAssetsDir(assets_.path());
    SpriteLibrary::Clear();
  }
  void TearDown() override {
    SpriteLibrary::Clear();
    Files::SetAssetsDir(oldAssets_);
    EngineTest::TearDown();
  }
  // A failed ASSERT returns only from this helper; the calling test carries on.
  void WriteImage(const std::string& rel, int w, int h, Color c) {
    auto p = assets_.path() / "sprites" / rel;
    ASSERT_TRUE(Texture::Create(w, h, c)->SavePng(p));
  }
  void WriteText(const std::string& rel, const std::string& text) {
    ASSERT_TRUE(Files::WriteText(assets_.path() / "sprites" / rel, text));
  }
  test::TempDir assets_;
  fs::path oldAssets_;
};

}  // namespace

TEST_F(SpriteLibraryTest, RegisteredThenFilesCaseInsensitive) {
  auto mine = Sprite::Solid(2, 2, Color::red());
  SpriteLibrary::Register("Sprites/Bandage", mine);
  EXPECT_EQ(SpriteLibrary::Load("sprites/bandage"), mine);
  WriteImage("ZQModernMenu/logo_hq.png", 8, 4, Color::blue());
  SpritePtr logo = SpriteLibrary::Load("ZQModernMenu/logo_hq");
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->rect.width, 8);
  // Pixels pack as RGBA with red in the top byte, so 0x0000FFFF is opaque blue.
  EXPECT_EQ(logo->texture->GetPixelRGBA(0, 0), 0x0000FFFFu);
  EXPECT_EQ(SpriteLibrary::Load("zqmodernmenu/LOGO_HQ"), logo);  // cached under the normalised key
  EXPECT_FALSE(SpriteLibrary::Load("Nope/none"));
  EXPECT_FALSE(SpriteLibrary::Load("../escape"));
  EXPECT_FALSE(SpriteLibrary::Exists("/etc/passwd"));
}

TEST_F(SpriteLibraryTest, SheetsSlicesAndFolders) {
  WriteImage("Sprites/campfireLoop.png", 32, 16, Color::white());
  // The image is 32 wide: f1 ends exactly at 16 + 16 = 32 and fits, while the last slice would
  // reach 30 + 16 = 46.
  WriteText("Sprites/campfireLoop.json", R"({"pixelsPerUnit": 16, "sprites": [
      {"name": "f0", "rect": [0, 0, 16, 16]},
      {"name": "f1", "rect": [16, 0, 16, 16], "pivot": [0.5, 0], "border": [1, 2, 3, 4]},
      {"name": "bad", "rect": [30, 0, 16, 16]}]})");
  auto frames = SpriteLibrary::LoadAll("Sprites/campfireLoop");
  ASSERT_EQ(frames.size(), 2u);  // the slice outside the image is skipped
  EXPECT_EQ(frames[1]->name, "f1");
  EXPECT_EQ(frames[1]->rect.x, 16);
  EXPECT_EQ(frames[1]->pivot.y, 0);
  EXPECT_EQ(frames[1]->border.top, 4);
  // 16 pixels at 16 pixels per unit give a width of 1.
  EXPECT_FLOAT_EQ(frames[0]->size().x, 1);
  WriteImage("Items/a.png", 2, 2, Color::red());
  WriteImage("Items/sub/b.png", 2, 2, Color::green());
  SpriteLibrary::Register("items/c", Sprite::Solid(1, 1, Color::blue()));
  // A folder load merges files, subfolders and registered sprites, ignoring case.
  auto items = SpriteLibrary::LoadAll("Items");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->name, "a");
  EXPECT_EQ(items[1]->texture->GetPixelRGBA(0, 0), 0x0000FFFFu);  // sorted by path: a, c, sub/b
  EXPECT_EQ(items[2]->texture->GetPixelRGBA(0, 0), 0x00FF00FFu);
  WriteText("Broken.png", "not an image");
  EXPECT_FALSE(SpriteLibrary::Load("Broken"));
}
