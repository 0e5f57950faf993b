// The image decoder reads width and height from the header itself and refuses
// what is too large or malformed before the system libraries decode anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "support/HostileInput.h"

namespace {

std::string Encoded(int w, int h, bool jpeg) {
  eng::Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(size_t(w) * size_t(h) * 4, 90);
  auto b = jpeg ? img.EncodeJpeg() : img.EncodePng();
  return {b.begin(), b.end()};
}

TEST(ImageBounds, HeadersGiveTheSizeAndBadOnesAreRefused) {
  int w = 0, h = 0;
  for (bool jpeg : {false, true}) {
    const std::string file = Encoded(37, 11, jpeg);
    ASSERT_TRUE(eng::Image::ReadSize(file.data(), file.size(), &w, &h)) << jpeg;
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 11);
    EXPECT_TRUE(eng::Image::Decode(file.data(), file.size(), nullptr, 37 * 11));
    std::string why;
    EXPECT_FALSE(eng::Image::Decode(file.data(), file.size(), &why, 37 * 11 - 1));
    EXPECT_NE(why.find("too large"), std::string::npos) << why;
  }
  std::string png = Encoded(4, 4, false);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string zeroWidth = png, badDepth = png, notIhdr = png;
  for (int i = 16; i < 20; ++i) zeroWidth[size_t(i)] = 0;
  badDepth[24] = 3;
  notIhdr[12] = 'X';
  const std::vector<Case> bad = {
      {"empty", ""},
      {"signature only", png.substr(0, 8)},
      {"header cut short", png.substr(0, 30)},
      {"zero width", zeroWidth},
      {"bit depth 3", badDepth},
      {"first chunk not IHDR", notIhdr},
      {"JPEG markers only", std::string("\xFF\xD8\xFF\xD9", 4)},
      {"JPEG segment past the end", std::string("\xFF\xD8\xFF\xE0\x40\x00", 6)},
      {"neither", "GIF89a....."},
  };
  for (const Case& c : bad) {
    EXPECT_FALSE(eng::Image::ReadSize(c.bytes.data(), c.bytes.size(), &w, &h)) << c.what;
    EXPECT_FALSE(eng::Image::Decode(c.bytes.data(), c.bytes.size())) << c.what;
  }
}

TEST(ImageBounds, ABudgetCountsPixelsOverSeveralImages) {
  const std::string side = test::BombPng(100, 100);
  eng::ImageBudget budget(100 * 100, 250 * 100);
  EXPECT_TRUE(budget.Decode(side.data(), side.size()));
  EXPECT_TRUE(budget.Decode(side.data(), side.size()));
  std::string why;
  EXPECT_FALSE(budget.Decode(side.data(), side.size(), &why)) << "a third would pass the total";
  EXPECT_EQ(budget.left(), 50 * 100);
  const std::string wide = test::BombPng(101, 10);
  EXPECT_FALSE(eng::ImageBudget(1000, 1 << 20).Decode(wide.data(), wide.size())) << "over the per-image bound";
}

TEST(ImageBounds, TheSharedDecoderRefusesABombOnItsHeader) {
  const std::string bomb = test::BombPng(8192, 8192);
  EXPECT_LT(bomb.size(), 16u << 10);
  const int64_t rise = test::PeakMemoryRise([&] { EXPECT_FALSE(eng::Image::Decode(bomb.data(), bomb.size())); });
  EXPECT_LT(rise, 32 << 20);
}

}  // namespace
