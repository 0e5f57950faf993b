// The crafting pictures stand the way their rows are drawn: the hammer head-up.
#include <gtest/gtest.h>

#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "player/CraftingPanelPictures.h"

namespace {

int Opaque(const eng::Texture& t, int row) {
  int n = 0;
  for (int x = 0; x < t.width(); ++x) n += t.GetPixel(x, row).a > 0;
  return n;
}

TEST(CraftingPicturesTest, TheHudHammerStandsHeadUp) {
  auto s = crafting_pictures::Hammer();
  ASSERT_TRUE(s && s->texture);
  EXPECT_GT(Opaque(*s->texture, 3), Opaque(*s->texture, 8));  // the head's row, then the handle's
}

}  // namespace
