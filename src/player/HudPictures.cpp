/*
 * Draws small pictures from rows of characters: Ink turns a character into a colour, and FromRows
 * makes a texture and a centred sprite from the rows a public function hands it. Pictures that
 * differ only in colour share a template whose placeholder letters are replaced first. AlertBack
 * and White build their sprites directly, as they need a border or another texture. Nothing is
 * kept here between calls, so a caller that needs a picture again should hold on to the pointer.
 */
#include "player/HudPictures.h"

#include <string>
#include <vector>

#include "engine/sprite/Texture.h"

namespace hud_pictures {
namespace {

using Rows = std::vector<std::string>;

// '#' white, '+' grey, 'o' dark, 'r' red, 'g' green.
eng::Color Ink(char c) {
  switch (c) {
    case '#': return {1, 1, 1, 1};
    case '+': return {0.6f, 0.62f, 0.65f, 1};
    case 'o': return {0.08f, 0.08f, 0.1f, 1};
    case 'r': return {0.85f, 0.12f, 0.12f, 1};
    case 'g': return {0.3f, 0.8f, 0.4f, 1};
    // '.' ends here as a see-through pixel, and so would a template letter that was left
    // unreplaced.
    default: return eng::Color::clear();
  }
}

eng::SpritePtr FromRows(const Rows& rows, const char* name, float ppu = 16) {
  auto tex = eng::Texture::FromRows(rows, Ink, name);
  // The rectangle spans the whole texture and the pivot is its middle; a picture 8 pixels wide at
  // 16 pixels per unit is half a unit wide.
  auto s = eng::Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, {0.5f, 0.5f}, ppu);
  s->name = name;
  return s;
}

// A cross inside a frame, 12 by 12: 'c' takes the `cross` ink and '+' the `frame` ink, while the
// outer 'o' edge stays dark in every state.
Rows Button(char cross, char frame) {
  Rows r = {"oooooooooooo", "o++++++++++o", "o+........+o", "o+...cc...+o", "o+...cc...+o", "o+.cccccc.+o",
            "o+.cccccc.+o", "o+...cc...+o", "o+...cc...+o", "o+........+o", "o++++++++++o", "oooooooooooo"};
  for (auto& row : r)
    for (char& c : row) {
      // The else matters: a `cross` of '+' would otherwise be repainted with the frame ink
      // straight away.
      if (c == 'c') c = cross;
      else if (c == '+') c = frame;
    }
  return r;
}

}  // namespace

eng::SpritePtr CrouchGuide() {
  return FromRows({"#.....#", ".#...#.", "..#.#..", "...#..."}, "crouch guide", 16);
}

// The position in the array is the only link to a speed, so the order must not change. All seven
// are 8 by 7 pixels, so swapping one for another keeps the size.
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

std::array<eng::SpritePtr, 2> HandSwapIcons() {
  // Two raised hands in a frame; the active one white, the other grey.
  auto hands = [](char first, char second) {
    // 'a' marks the first hand and 'b' the second. The '+' rim is left out of the replacement, so
    // it stays grey in both pictures.
    Rows r = {"oooooooooooooo", "o++++++++++++o", "o+..........+o", "o+.a.a..b.b.+o", "o+.aaa..bbb.+o",
              "o+aaaa..bbbb+o", "o+aaaa..bbbb+o", "o+.aaa..bbb.+o", "o+.aa....bb.+o", "o+..........+o",
              "o++++++++++++o", "oooooooooooooo"};
    for (auto& row : r)
      for (char& c : row) {
        if (c == 'a') c = first;
        else if (c == 'b') c = second;
      }
    return r;
  };
  // Entry 0 lights the first hand and entry 1 the second; HandIndicator::Update takes entry 1 for
  // hand slot 1 and entry 0 for any other value.
  return {FromRows(hands('#', '+'), "hand indicator front"), FromRows(hands('+', '#'), "hand indicator back")};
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
  // The mirror image of ChipLeft, row by row; change both together.
  return FromRows({"..##...", "..###..", "######.", "#######", "######.", "..###..", "..##..."}, "chip right");
}
// All four are 8 by 8, so switching between them does not change the picture's size.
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
eng::SpritePtr AlertBack() {
  // A two-pixel grey rim with cut corners; the border keeps it that thick at any size.
  const Rows rows = {"..++++++++..", ".++++++++++.", "++oooooooo++", "++oooooooo++", "++oooooooo++",
                     "++oooooooo++", "++oooooooo++", "++oooooooo++", "++oooooooo++", "++oooooooo++",
                     ".++++++++++.", "..++++++++.."};
  auto tex = eng::Texture::FromRows(rows, Ink, "alert back");
  // The 4-pixel border takes in the 2-pixel rim and the cut corners, so the part that stretches
  // both ways is plain dark field. FromRows passes no border, which is why the sprite is made
  // here.
  auto s = eng::Sprite::Create(tex, {0, 0, 12, 12}, {0.5f, 0.5f}, 4, eng::SpriteBorder{4, 4, 4, 4});
  s->name = "alert back";
  return s;
}

eng::SpritePtr White() {
  // One pixel at one pixel per unit makes a square one unit wide.
  return eng::Sprite::Create(eng::Texture::White(), {0, 0, 1, 1}, {0.5f, 0.5f}, 1);
}

}  // namespace hud_pictures
