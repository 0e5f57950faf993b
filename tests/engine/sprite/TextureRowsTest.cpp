// Pixel art from character rows: the first row is the picture's top.
#include <gtest/gtest.h>

#include "engine/sprite/Texture.h"

namespace {

// Counts the pixels in one row whose alpha is above zero.
int Opaque(const eng::Texture& t, int row) {
  int n = 0;
  for (int x = 0; x < t.width(); ++x) n += t.GetPixel(x, row).a > 0;
  return n;
}

TEST(TextureRowsTest, TheFirstRowIsTheTopAndUnknownCharactersStayClear) {
  // The longest row sets the width, 3; shorter rows are padded with clear pixels, and the empty
  // string still adds a row to the height.
  auto t = eng::Texture::FromRows({"##.", "#", ""}, [](char c) { return c == '#' ? eng::Color::white() : eng::Color::clear(); });
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 3);
  EXPECT_EQ(Opaque(*t, 0), 2);
  EXPECT_EQ(Opaque(*t, 1), 1);
  EXPECT_EQ(Opaque(*t, 2), 0);
  EXPECT_EQ(t->filterMode, eng::FilterMode::Point);
  EXPECT_EQ(eng::Texture::FromRows({}, [](char) { return eng::Color::white(); }), nullptr);
}

}  // namespace
