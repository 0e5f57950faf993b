/*
 * Builds a fixed sheet of small icon sprites from text drawings, one for each index. Sheet makes
 * them all on its first call through Draw, which asks ArtFor for the drawing that belongs to an
 * index. Later calls hand out the same shared, read-only list. An index without a drawing still
 * gets a blank sprite, so the positions of the others never shift.
 */
#include "player/RichTextIcons.h"

#include <array>
#include <string>

#include "engine/sprite/Texture.h"

namespace rich_text_icons {
namespace {
constexpr int kSize = 8;
// Must stay above the highest case in ArtFor, now 26, because Sheet never asks for an index beyond
// it.
constexpr int kCount = 27;
using Art = std::array<const char*, kSize>;

// Rows from the top; '#' drawn, anything else clear.
const Art* ArtFor(int index) {
  // The drawings are static so that the pointers returned below stay valid after the call. Each
  // one leaves its last row and last column clear.
  static const Art weight = {"..##....", ".#..#...", "..##....", ".####...", "######..", "######..", ".####...", "........"};
  static const Art expand = {"...#....", "..###...", ".#####..", "...#....", "...#....", "...#....", "..###...", "........"};
  static const Art bag = {"..##....", ".#..#...", "######..", "#....#..", "#.##.#..", "#....#..", "######..", "........"};
  static const Art hourglass = {"######..", ".#..#...", "..##....", "..##....", ".#..#...", "#.##.#..", "######..", "........"};
  static const Art hand = {".#.#.#..", ".#.#.#..", ".#####..", "######..", "#####...", ".####...", "..##....", "........"};
  static const Art shirt = {"##..##..", "######..", "######..", ".####...", ".####...", ".####...", ".####...", "........"};
  static const Art magazine = {".##.....", ".##.....", "####....", "####....", "####....", "####....", "####....", "........"};
  static const Art coin = {".####...", "##..##..", "#.##.#..", "#.##.#..", "#.##.#..", "##..##..", ".####...", "........"};
  static const Art perItem = {"..#.....", "..#.....", ".###....", "#####...", "#####...", "#####...", "........", "........"};
  static const Art gear = {"..##....", "######..", "##..##..", ".#..#...", "##..##..", "######..", "..##....", "........"};
  static const Art cross = {"..##....", "..##....", "######..", "######..", "..##....", "..##....", "........", "........"};
  static const Art shield = {"######..", "######..", "######..", "######..", ".####...", ".####...", "..##....", "........"};
  static const Art flame = {"..#.....", "..##....", ".###....", ".####...", "######..", "######..", ".####...", "........"};
  static const Art battery = {"..##....", ".####...", ".####...", ".####...", ".####...", ".####...", ".####...", "........"};
  static const Art noBattery = {"..##....", ".#..#...", ".#..#...", ".#..#...", ".#..#...", ".#..#...", ".####...", "........"};
  static const Art blocked = {".####...", "##..##..", "#..###..", "#.##.#..", "###..#..", "##..##..", ".####...", "........"};
  static const Art click = {"#.......", "##......", "###.....", "####....", "#####...", "##......", "#.#.....", "........"};
  static const Art drop = {"..#.....", "..#.....", ".###....", ".###....", "#####...", "#####...", ".###....", "........"};
  static const Art heart = {".##.##..", "#######.", "#######.", "#######.", ".#####..", "..###...", "...#....", "........"};
  static const Art star = {"...#....", "...#....", "#######.", ".#####..", "..###...", ".##.##..", ".#...#..", "........"};
  // The case numbers are positions in the sheet and do not follow the order of the drawings above.
  // Indexes 1, 3, 17, 23, 24 and 25 have none and fall to the default.
  switch (index) {
    case 0: return &weight;
    case 2: return &expand;
    case 4: return &bag;
    case 5: return &hourglass;
    case 6: return &hand;
    case 7: return &shirt;
    case 8: return &magazine;
    case 9: return &coin;
    case 10: return &perItem;
    case 11: return &gear;
    case 12: return &cross;
    case 13: return &shield;
    case 14: return &flame;
    case 15: return &battery;
    case 16: return &noBattery;
    case 18: return &heart;
    case 19: return &blocked;
    case 20: return &click;
    case 21: return &drop;
    // Both indexes use one drawing, but each still gets its own texture and sprite.
    case 22:
    case 26: return &star;
    default: return nullptr;
  }
}

eng::SpritePtr Draw(int index) {
  // Starts fully transparent, since only the '#' cells are written below.
  auto tex = eng::Texture::Create(kSize, kSize, eng::Color{0, 0, 0, 0});
  tex->filterMode = eng::FilterMode::Point;
  tex->name = "richtexticon" + std::to_string(index);
  // Drawings list their rows from the top while the texture counts y from the bottom, so row 0
  // goes to y = 7. Without a drawing the texture stays clear.
  if (const Art* art = ArtFor(index))
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if ((*art)[size_t(y)][x] == '#') tex->SetPixel(x, kSize - 1 - y, eng::Color::white());
  return eng::Sprite::FromTexture(tex, kSize);
}
}  // namespace

std::shared_ptr<const std::vector<eng::SpritePtr>> Sheet() {
  // A static local is initialised once, even if several threads make the first call together.
  static const auto sheet = [] {
    auto v = std::make_shared<std::vector<eng::SpritePtr>>();
    for (int i = 0; i < kCount; ++i) v->push_back(Draw(i));
    // The list is filled while mutable and then handed on as const, so holders of the pointer
    // cannot change the sheet the others see.
    return std::shared_ptr<const std::vector<eng::SpritePtr>>(v);
  }();
  return sheet;
}
}  // namespace rich_text_icons
