#include "player/HudPictures.h"

#include <string>
#include <vector>

#include "engine/sprite/Texture.h"

namespace hud_pictures {
namespace {

using Rows = std::vector<std::string>;

// '#' white, '+' grey, 'o' dark, 'r' red, 'g' green.
eng::SpritePtr FromRows(const Rows& rows, const char* name, float ppu = 16) {
  const int h = int(rows.size()), w = int(rows[0].size());
  auto tex = eng::Texture::Create(w, h);
  tex->name = name;
  tex->filterMode = eng::FilterMode::Point;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w && x < int(rows[size_t(y)].size()); ++x) {
      eng::Color c = eng::Color::clear();
      switch (rows[size_t(y)][size_t(x)]) {
        case '#': c = {1, 1, 1, 1}; break;
        case '+': c = {0.6f, 0.62f, 0.65f, 1}; break;
        case 'o': c = {0.08f, 0.08f, 0.1f, 1}; break;
        case 'r': c = {0.85f, 0.12f, 0.12f, 1}; break;
        case 'g': c = {0.3f, 0.8f, 0.4f, 1}; break;
        default: break;
      }
      if (c.a > 0) tex->SetPixel(x, y, c);
    }
  auto s = eng::Sprite::Create(tex, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, ppu);
  s->name = name;
  return s;
}

Rows Button(char cross, char frame) {
  Rows r = {"oooooooooooo", "o++++++++++o", "o+........+o", "o+...cc...+o", "o+...cc...+o", "o+.cccccc.+o",
            "o+.cccccc.+o", "o+...cc...+o", "o+...cc...+o", "o+........+o", "o++++++++++o", "oooooooooooo"};
  for (auto& row : r)
    for (char& c : row) {
      if (c == 'c') c = cross;
      else if (c == '+') c = frame;
    }
  return r;
}

}  // namespace

eng::SpritePtr CrouchGuide() {
  return FromRows({"#.....#", ".#...#.", "..#.#..", "...#..."}, "crouch guide", 16);
}

std::array<eng::SpritePtr, 7> SpeedIcons() {
  return {
      FromRows({"#.......", "###.....", "#####...", "#######.", "#####...", "###.....", "#......."}, "speed normal"),
      FromRows({"#...#...", "##..##..", "###.###.", "########", "###.###.", "##..##..", "#...#..."}, "speed fast"),
      FromRows({"#.#.#...", "#.#.##..", "#.#.###.", "########", "#.#.###.", "#.#.##..", "#.#.#..."}, "speed super"),
      FromRows({"####....", "...#....", "..#.####", ".#....#.", "####.#..", "....#...", "....####"}, "speed sleep"),
      FromRows({".##.##..", "#######.", "#######.", ".#####..", "..###...", "...#....", "........"}, "speed dying"),
      FromRows({"..###...", ".#...#..", "#..#..#.", "#..##.#.", "#.....#.", ".#...#..", "..###..."}, "speed slow"),
      FromRows({"##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "##..##.."}, "speed pause"),
  };
}

eng::SpritePtr WoundButtonNormal() {
  return FromRows(Button('#', '+'), "health button");
}
eng::SpritePtr WoundButtonFlash() {
  return FromRows(Button('r', 'r'), "health button flash");
}
eng::SpritePtr WoundButtonScreen() {
  return FromRows(Button('g', '#'), "health button open");
}
eng::SpritePtr ChipLeft() {
  return FromRows({"...##..", "..###..", ".######", "#######", ".######", "..###..", "...##.."}, "chip left");
}
eng::SpritePtr ChipRight() {
  return FromRows({"..##...", "..###..", "######.", "#######", "######.", "..###..", "..##..."}, "chip right");
}
std::array<eng::SpritePtr, 4> LastStandImages() {
  return {
      FromRows({"..####..", ".#....#.", "#.#..#.#", "#......#", "#.####.#", "#......#", ".#....#.", "..####.."},
               "last stand 1"),
      FromRows({"..####..", ".######.", "##.##.##", "########", "##....##", "###..###", ".######.", "..####.."},
               "last stand 2"),
      FromRows({"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.", "#......#"},
               "last stand 3"),
      FromRows({"...##...", "...##...", "...##...", "########", "########", "...##...", "...##...", "...##..."},
               "last stand 4"),
  };
}
eng::SpritePtr White() {
  return eng::Sprite::Create(eng::Texture::White(), {0, 0, 1, 1}, {0.5f, 0.5f}, 1);
}

}  // namespace hud_pictures
