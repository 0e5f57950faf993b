#include "body/WoundViewPictures.h"

#include <string>
#include <vector>

#include "engine/sprite/Texture.h"

namespace wound_pictures {
namespace {

eng::SpritePtr FromMap(const std::vector<std::string>& rows, const char* name) {
  const int h = int(rows.size()), w = int(rows[0].size());
  auto tex = eng::Texture::Create(w, h);
  tex->name = name;
  tex->filterMode = eng::FilterMode::Point;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are top to bottom; the texture's origin is at the bottom.
      const char c = rows[size_t(y)][size_t(x)];
      eng::Color col = eng::Color::clear();
      if (c == '#') col = {1, 1, 1, 1};
      else if (c == '+') col = {0.72f, 0.72f, 0.72f, 1};
      else if (c == 'o') col = {0.1f, 0.1f, 0.1f, 1};
      if (col.a > 0) tex->SetPixel(x, h - 1 - y, col);
    }
  auto s = eng::Sprite::Create(tex, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, 16);
  s->name = name;
  return s;
}

// A rounded block of w × h pixels: an outline and a filled inside, or only the inside.
eng::SpritePtr Block(int w, int h, bool outline, const char* name) {
  std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
      if (corner) continue;
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (outline) rows[size_t(y)][size_t(x)] = edge ? '+' : '#';
      else if (!edge && x > 1 && y > 1 && x < w - 2 && y < h - 2) rows[size_t(y)][size_t(x)] = '#';
    }
  return FromMap(rows, name);
}

const std::vector<std::string> kDrop = {
    ".....#......", ".....##.....", "....####....", "....####....", "...######...", "..########..",
    "..########..", "..########..", "..########..", "...######...", "....####....", "............"};
const std::vector<std::string> kDropSmall = {
    "............", "............", "............", ".....#......", "....###.....", "...#####....",
    "...#####....", "...#####....", "....###.....", "............", "............", "............"};
const std::vector<std::string> kDrops = {
    "..#......#..", "..##....##..", ".####..####.", ".####..####.", ".####..####.", "..##....##..",
    ".....#......", "....###.....", "...#####....", "...#####....", "....###.....", "............"};
const std::vector<std::string> kDropHuge = {
    ".....##.....", "....####....", "...######...", "..########..", ".##########.", ".##########.",
    "############", "############", "############", ".##########.", "..########..", "...######..."};
const std::vector<std::string> kBone = {
    "##........##", "###......###", ".###....###.", "..###..###..", "...######...", "....####....",
    "....####....", "...######...", "..###..###..", ".###....###.", "###......###", "##........##"};
const std::vector<std::string> kJoint = {
    "....####....", "...######...", "...##..##...", "...######...", "....####....", "............",
    "............", "....####....", "...######...", "...##..##...", "...######...", "....####...."};
const std::vector<std::string> kCross = {
    "............", "....####....", "....####....", "....####....", ".##########.", ".##########.",
    ".##########.", ".##########.", "....####....", "....####....", "....####....", "............"};
const std::vector<std::string> kShard = {
    "..........##", ".........###", "........###.", ".......###..", "......###...", ".....###....",
    "....###.....", "...###......", "..###.......", ".###........", "###.........", "##.........."};
const std::vector<std::string> kFlake = {
    ".....##.....", "..#..##..#..", "...#.##.#...", "....####....", ".##########.", ".##########.",
    "....####....", "...#.##.#...", "..#..##..#..", ".....##.....", "............", "............"};
const std::vector<std::string> kGerm = {
    "............", "...#....#...", "....####....", "...######...", "..##.##.##..", "..########..",
    "..##.##.##..", "...######...", "....####....", "...#....#...", "............", "............"};
const std::vector<std::string> kGermSpread = {
    "#..........#", ".#.#....#.#.", "....####....", "...######...", "#.##.##.##.#", "..########..",
    "#.##.##.##.#", "...######...", "....####....", ".#.#....#.#.", "#..........#", "............"};

// A bandaged drop: the drop with a band across it.
std::vector<std::string> Banded(std::vector<std::string> m) {
  for (int y : {5, 6})
    for (char& c : m[size_t(y)]) c = '+';
  return m;
}
// A prosthesis mark: a square corner cut into the icon.
std::vector<std::string> Metal(std::vector<std::string> m) {
  for (int y = 8; y < 12; ++y)
    for (int x = 8; x < 12; ++x) m[size_t(y)][size_t(x)] = (x == 8 || y == 8) ? 'o' : '+';
  return m;
}

std::vector<std::string> Face(int mood) {
  std::vector<std::string> m = {"...######...", "..#......#..", ".#........#.", "#..##..##..#", "#..##..##..#",
                                "#..........#", "#..........#", "#..........#", "#..........#", ".#........#.",
                                "..#......#..", "...######..."};
  // Mouth from a wide smile (0) to a deep frown (5).
  static const char* mouths[6][2] = {{"#.#......#.#", "#..######..#"}, {"#..#....#..#", "#...####...#"},
                                     {"#..........#", "#..######..#"}, {"#...####...#", "#..#....#..#"},
                                     {"#..######..#", "#.#......#.#"}, {"#.########.#", "##........##"}};
  m[7] = mouths[mood][0];
  m[8] = mouths[mood][1];
  if (mood == 5) m[5] = "#..#....#..#";  // tears
  return m;
}

}  // namespace

const std::array<LimbShape, 15>& Shapes() {
  // Head, upper and lower torso, then front arm (upper, lower, hand), back arm,
  // front leg (thigh, shin, foot) and back leg; the back limbs sit to the left.
  static const std::array<LimbShape, 15> s{{
      {{0, 250}, {90, 100}},    {{0, 120}, {130, 140}},  {{0, -5}, {120, 100}},
      {{95, 120}, {50, 120}},   {{105, 0}, {44, 110}},   {{110, -85}, {44, 48}},
      {{-95, 120}, {50, 120}},  {{-105, 0}, {44, 110}},  {{-110, -85}, {44, 48}},
      {{35, -125}, {54, 130}},  {{35, -255}, {48, 120}}, {{45, -335}, {70, 34}},
      {{-35, -125}, {54, 130}}, {{-35, -255}, {48, 120}}, {{-45, -335}, {70, 34}},
  }};
  return s;
}

eng::SpritePtr LimbPicture(int limb) {
  const LimbShape& s = Shapes()[size_t(limb)];
  return Block(int(s.size.x / 6), int(s.size.y / 6), true, "woundlimb");
}
eng::SpritePtr LimbOverlay(int limb) {
  const LimbShape& s = Shapes()[size_t(limb)];
  return Block(int(s.size.x / 6), int(s.size.y / 6), false, "woundlimboverlay");
}

eng::SpritePtr LockIcon() {
  return FromMap({"...++++...", "..+....+..", "..+....+..", "..+....+..", "##########", "####oo####",
                  "####oo####", "#####o####", "##########", "##########"},
                 "lockIcon");
}

std::array<eng::SpritePtr, 18> Icons() {
  std::array<eng::SpritePtr, 18> a{};
  a[0] = FromMap(kDrop, "bleedheavy");
  a[1] = FromMap(kJoint, "dislocation");
  a[2] = FromMap(kBone, "fracture");
  a[3] = FromMap(kDropSmall, "unused");
  a[4] = FromMap(kCross, "disinfection");
  a[5] = FromMap(kShard, "shrapnel");
  a[6] = FromMap(kFlake, "chill");
  a[7] = FromMap(kDropSmall, "bleedlight");
  a[8] = FromMap(kDropHuge, "bleedsevere");
  a[9] = FromMap(kDrops, "bleedmoderate");
  a[10] = FromMap(kGerm, "infection");
  a[11] = FromMap(kGermSpread, "infectionspreading");
  a[12] = FromMap(Banded(kDropSmall), "bleedlightbandaged");
  a[13] = FromMap(Banded(kDrops), "bleedmoderatebandaged");
  a[14] = FromMap(Banded(kDrop), "bleedheavybandaged");
  a[15] = FromMap(Banded(kDropHuge), "bleedseverebandaged");
  a[16] = FromMap(Metal(kJoint), "dislocationprosthesis");
  a[17] = FromMap(Metal(kBone), "fractureprosthesis");
  return a;
}

std::array<eng::SpritePtr, 6> MoodIcons() {
  std::array<eng::SpritePtr, 6> a{};
  for (int i = 0; i < 6; ++i) a[size_t(i)] = FromMap(Face(i), "mood");
  return a;
}

eng::SpritePtr ModeHealth() { return FromMap(kCross, "modehealth"); }
eng::SpritePtr ModeArmor() {
  return FromMap({"############", "#++++++++++#", "#++++++++++#", "#++++++++++#", "#++++++++++#", ".#++++++++#.",
                  ".#++++++++#.", "..#++++++#..", "..#++++++#..", "...#++++#...", "....#++#....", ".....##....."},
                 "modearmor");
}

eng::SpritePtr TourniquetIcon() {
  return FromMap({"............", "............", "............", "++++++++++++",
                                           "############", "####oooo####", "####o##o####", "############",
                                           "++++++++++++", "............", "............", "............"},
                                          "tourniquetIcon");
}

eng::SpritePtr SplintIcon() {
  return FromMap({"..++....++..", "..##....##..", "..##....##..", "oooooooooooo",
                                           "..##....##..", "..##....##..", "..##....##..", "..##....##..",
                                           "oooooooooooo", "..##....##..", "..##....##..", "..++....++.."},
                                          "splintIcon");
}

eng::SpritePtr InjectionWound() {
  return FromMap({"............", "............", "............", "....++++....", "...+####+...", "...+#oo#+...",
                  "...+#oo#+...", "...+####+...", "....++++....", "............", "............", "............"},
                 "injectionWound");
}

eng::SpritePtr White() {
  auto tex = eng::Texture::Create(1, 1, {1, 1, 1, 1});
  tex->name = "woundwhite";
  return eng::Sprite::FromTexture(tex, 1);
}

}  // namespace wound_pictures
