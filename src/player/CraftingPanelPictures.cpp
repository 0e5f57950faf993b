#include "player/CraftingPanelPictures.h"

#include <string>

#include "engine/sprite/Texture.h"

namespace crafting_pictures {
namespace {

// Rows top to bottom; '#' the main colour, '+' a darker edge, '.' clear.
eng::SpritePtr FromMap(const std::vector<std::string>& rows, eng::Color main, eng::Color edge, const char* name,
                       eng::SpriteBorder border = {}) {
  const int h = int(rows.size()), w = int(rows[0].size());
  auto tex = eng::Texture::Create(w, h);
  tex->name = name;
  tex->filterMode = eng::FilterMode::Point;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const char c = rows[size_t(y)][size_t(x)];
      if (c == '#') tex->SetPixel(x, h - 1 - y, main);
      else if (c == '+') tex->SetPixel(x, h - 1 - y, edge);
    }
  auto s = eng::Sprite::Create(tex, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, 16, border);
  s->name = name;
  return s;
}

// A rounded box with an edge, sliced so that it stretches.
std::vector<std::string> RoundBox(int n) {
  std::vector<std::string> rows(size_t(n), std::string(size_t(n), '#'));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const bool corner = (x == 0 || x == n - 1) && (y == 0 || y == n - 1);
      const bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1;
      rows[size_t(y)][size_t(x)] = corner ? '.' : edge ? '+' : '#';
    }
  return rows;
}

}  // namespace

eng::SpritePtr White() {
  static const eng::SpritePtr s = eng::Sprite::Solid(4, 4, eng::Color::white(), 16);
  return s;
}

eng::SpritePtr RowBack() {
  static const eng::SpritePtr s =
      FromMap(RoundBox(8), {0.16f, 0.18f, 0.22f, 1}, {0.3f, 0.33f, 0.4f, 1}, "craftrow", {3, 3, 3, 3});
  return s;
}

eng::SpritePtr Tab(bool selected) {
  static const eng::SpritePtr normal =
      FromMap(RoundBox(8), {0.22f, 0.3f, 0.36f, 1}, {0.45f, 0.6f, 0.7f, 1}, "crafttab", {3, 3, 3, 3});
  static const eng::SpritePtr dark =
      FromMap(RoundBox(8), {0.08f, 0.12f, 0.15f, 1}, {0.95f, 0.85f, 0.35f, 1}, "crafttabselected", {3, 3, 3, 3});
  return selected ? dark : normal;
}

eng::SpritePtr UpArrow() {
  static const eng::SpritePtr s = FromMap({"...##...", "..####..", ".######.", "########", "...##...", "...##...",
                                           "...##...", "...##..."},
                                          eng::Color::white(), eng::Color::white(), "craftup");
  return s;
}

eng::SpritePtr Cross() {
  static const eng::SpritePtr s = FromMap({"##....##", "###..###", ".######.", "..####..", "..####..", ".######.",
                                           "###..###", "##....##"},
                                          {0.9f, 0.3f, 0.3f, 1}, {0.9f, 0.3f, 0.3f, 1}, "craftcross");
  return s;
}

eng::SpritePtr Tick() {
  static const eng::SpritePtr s = FromMap({"........", "......##", ".....##.", "##..##..", ".####...", "..##....",
                                           "........", "........"},
                                          {0.35f, 0.95f, 0.4f, 1}, {0.35f, 0.95f, 0.4f, 1}, "crafttick");
  return s;
}

eng::SpritePtr Pin() {
  // White, so that the panel can tint it green while the shown recipe is pinned.
  static const eng::SpritePtr s = FromMap({"..######..", "..#++++#..", "..#++++#..", "..#++++#..", ".########.",
                                           "##########", "....##....", "....##....", "....##....", ".....#...."},
                                          eng::Color::white(), {0.7f, 0.7f, 0.7f, 1}, "craftpin");
  return s;
}

eng::SpritePtr Star() {
  static const eng::SpritePtr s = FromMap({"....+....", "....#....", "...###...", "+#######+", ".+#####+.",
                                           "..#####..", "..##.##..", ".##...##.", ".+.....+."},
                                          {1, 0.85f, 0.2f, 1}, {0.8f, 0.55f, 0.1f, 1}, "craftnew");
  return s;
}

eng::SpritePtr Hammer() {
  static const eng::SpritePtr s = FromMap({"++++++++++++", "+..........+", "+.######...+", "+.######...+",
                                           "+.######...+", "+...##.....+", "+...##.....+", "+...##.....+",
                                           "+...##.....+", "+...##.....+", "+..........+", "++++++++++++"},
                                          {0.85f, 0.85f, 0.9f, 1}, {0.95f, 0.8f, 0.3f, 1}, "crafthammer");
  return s;
}

std::shared_ptr<const std::vector<eng::SpritePtr>> RichTextSprites() {
  static const auto set = [] {
    auto v = std::make_shared<std::vector<eng::SpritePtr>>(26);
    (*v)[23] = Tick();
    (*v)[24] = Cross();
    (*v)[25] = Star();
    return std::shared_ptr<const std::vector<eng::SpritePtr>>(v);
  }();
  return set;
}

}  // namespace crafting_pictures
