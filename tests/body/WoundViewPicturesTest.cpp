// The health panel's body map pictures: each limb is a shaped, neutral figure
// part whose overlay stays inside it, left and right limbs mirror each other,
// and pictures stand upright (the texture's row 0 is drawn at the top).
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "body/WoundViewPictures.h"
#include "engine/sprite/Texture.h"

namespace {

bool Opaque(const eng::Texture& t, int x, int y) {
  return x >= 0 && y >= 0 && x < t.width() && y < t.height() && t.GetPixel(x, y).a > 0.5f;
}
// Inside by at least `n` pixels: every pixel within that step distance is opaque.
bool Deep(const eng::Texture& t, int x, int y, int n) {
  for (int dy = -n; dy <= n; ++dy)
    for (int dx = -n; dx <= n; ++dx)
      if (std::abs(dx) + std::abs(dy) <= n && !Opaque(t, x + dx, y + dy)) return false;
  return true;
}
int RowWidth(const eng::Texture& t, int y) {
  int n = 0;
  for (int x = 0; x < t.width(); ++x) n += Opaque(t, x, y);
  return n;
}

TEST(WoundViewPicturesTest, LimbsAreShapedNeutralAndTheirOverlaysLieInside) {
  for (int limb = 0; limb < 15; ++limb) {
    SCOPED_TRACE(limb);
    const auto pic = wound_pictures::LimbPicture(limb)->texture;
    const auto over = wound_pictures::LimbOverlay(limb)->texture;
    // Both fill the same rectangle, so their pixels must line up.
    ASSERT_EQ(pic->width(), over->width());
    ASSERT_EQ(pic->height(), over->height());
    const int w = pic->width(), h = pic->height();
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
      EXPECT_FALSE(Opaque(*pic, x, y)) << "corner " << x << "," << y;
    int inner = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const eng::Color c = pic->GetPixel(x, y);
        if (c.a > 0) {
          EXPECT_TRUE(c.r == c.g && c.g == c.b) << "tinted pixel " << x << "," << y;
        }
        if (Opaque(*over, x, y)) {
          // The rim and the skin just inside it stay visible around the overlay.
          EXPECT_TRUE(Deep(*pic, x, y, 2)) << "overlay covers the picture's rim at " << x << "," << y;
          EXPECT_EQ(over->GetPixelRGBA(x, y), pic->GetPixelRGBA(x, y)) << x << "," << y;
          ++inner;
        } else {
          EXPECT_FALSE(Deep(*pic, x, y, 2)) << "inner area left uncovered at " << x << "," << y;
        }
      }
    EXPECT_GT(inner, 0);
  }
  // Front and back limbs (arm 3..5 against 6..8, leg 9..11 against 12..14) mirror.
  for (int front : {3, 4, 5, 9, 10, 11}) {
    SCOPED_TRACE(front);
    const auto a = wound_pictures::LimbPicture(front)->texture, b = wound_pictures::LimbPicture(front + 3)->texture;
    ASSERT_EQ(a->width(), b->width());
    ASSERT_EQ(a->height(), b->height());
    for (int y = 0; y < a->height(); ++y)
      for (int x = 0; x < a->width(); ++x)
        ASSERT_EQ(a->GetPixelRGBA(x, y), b->GetPixelRGBA(a->width() - 1 - x, y)) << x << "," << y;
  }
}

TEST(WoundViewPicturesTest, PicturesStandUpright) {
  // The padlock's shackle is on top, its body at the bottom.
  const auto lock = wound_pictures::LockIcon()->texture;
  EXPECT_FALSE(Opaque(*lock, 0, 0));
  EXPECT_TRUE(Opaque(*lock, 0, lock->height() - 1));
  // The head is widest in its upper half and ends below in the narrow neck.
  const auto head = wound_pictures::LimbPicture(0)->texture;
  int widest = 0;
  for (int y = 0; y < head->height(); ++y)
    if (RowWidth(*head, y) > RowWidth(*head, widest)) widest = y;
  EXPECT_LT(widest, head->height() / 2);
  EXPECT_GT(RowWidth(*head, head->height() - 1), 0);
  EXPECT_LT(RowWidth(*head, head->height() - 1), RowWidth(*head, widest) / 2);
}

}  // namespace
