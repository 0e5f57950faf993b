/*
 * Turns small character drawings into the pointer textures. The first call to All runs Draw for
 * each picture, laying the arrow down first and then a badge over its lower right corner, with Ink
 * choosing the colours. The list is kept for the program's life, so the returned reference stays
 * valid. A picture's place in it is its number, which callers use as an index.
 */
#include "player/PointerPictures.h"

#include <string>

namespace {

// 16 x 16 rows, tip at the top-left: k outline, w fill, s shade, a accent.
using Rows = std::vector<std::string>;

const Rows kArrow = {
    "k...............", "kk..............", "kwk.............", "kwwk............",
    "kwwwk...........", "kwwwwk..........", "kwwwwwk.........", "kwwwwwwk........",
    "kwwwwwwwk.......", "kwwwwwkkkk......", "kwwkwwk.........", "kwk.kwwk........",
    "kk..kwwk........", "k....kwwk.......", ".....kwwk.......", "......kk........",
};
// The arrow with a small badge at its lower right, one per kind of target.
const Rows kItemBadge = {"..kkkk..", ".kaaaak.", "kaakkaak", "kakaakak", "kakaakak", "kaakkaak", ".kaaaak.", "..kkkk.."};
const Rows kWorldBadge = {"kkkkkkkk", "kaasaask", "kssssssk", "kaasaask", "kssssssk", "kaasaask", "kssssssk", "kkkkkkkk"};
const Rows kInterfaceBadge = {"........", "kkkkkkkk", "kwwwwwwk", "kkkkkkkk", "kwwwwwwk", "kwwwwwwk", "kkkkkkkk", "........"};
const Rows kClickBadge = {"...kk...", "..kaak..", ".kaaaak.", "kaaaaaak", ".kaaaak.", "..kaak..", "...kk...", "........"};
const Rows kTransferBadge = {"...k....", "..kak...", ".kaaak..", "kaaaaak.", "..kak...", "..kak.k.", "..kakkak", "...kaaak"};

// Pressing darkens the fill, shade and accent but leaves the outline alone. Characters not listed,
// such as the dot, are clear.
eng::Color Ink(char c, bool pressed) {
  switch (c) {
    case 'k': return {0.05f, 0.05f, 0.07f, 1};
    case 'w': return pressed ? eng::Color{0.72f, 0.74f, 0.78f, 1} : eng::Color{1, 1, 1, 1};
    case 's': return pressed ? eng::Color{0.38f, 0.32f, 0.26f, 1} : eng::Color{0.55f, 0.45f, 0.35f, 1};
    case 'a': return pressed ? eng::Color{0.85f, 0.6f, 0.1f, 1} : eng::Color{1, 0.82f, 0.25f, 1};
    default: return eng::Color::clear();
  }
}

// Drawn at twice the rows' size: a sixteen-pixel pointer is lost on a phone-sized screen.
eng::TexturePtr Draw(const Rows* badge, bool pressed, int index) {
  constexpr int kScale = 2, kSize = 16;
  auto tex = eng::Texture::Create(kSize * kScale, kSize * kScale);
  tex->filterMode = eng::FilterMode::Point;
  tex->name = "pointer" + std::to_string(index);
  auto plot = [&](int x, int y, char c) {
    const eng::Color col = Ink(c, pressed);
    // Clear cells are skipped rather than written, so the arrow shows through the gaps in a badge.
    if (col.a <= 0) return;
    for (int dy = 0; dy < kScale; ++dy)
      for (int dx = 0; dx < kScale; ++dx) tex->SetPixel(x * kScale + dx, y * kScale + dy, col);
  };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) plot(x, y, kArrow[size_t(y)][size_t(x)]);
  // The badge fills columns and rows 8 to 15 and must come after the arrow to lie on top.
  if (badge)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) plot(8 + x, 8 + y, (*badge)[size_t(y)][size_t(x)]);
  return tex;
}

}  // namespace

const std::vector<eng::TexturePtr>& PointerPictures::All() {
  static const std::vector<eng::TexturePtr> all = [] {
    // The order here fixes the picture numbers, and null means the arrow alone.
    const Rows* badges[kPressedOffset] = {nullptr, &kItemBadge, &kWorldBadge, &kInterfaceBadge, &kClickBadge,
                                          &kTransferBadge};
    std::vector<eng::TexturePtr> v;
    // All plain pictures come before the pressed ones, so the pressed form of picture 1 is 1 * 6 +
    // 1 = 7.
    for (int pressed = 0; pressed < 2; ++pressed)
      for (int i = 0; i < kPressedOffset; ++i) v.push_back(Draw(badges[i], pressed != 0, pressed * kPressedOffset + i));
    return v;
  }();
  return all;
}
