/*
 * Builds the sprites that the minigame screens show, with no image files involved. Two helpers do
 * the drawing: FromMap paints a texture from rows of letters and a palette, and Round paints discs
 * and rings by distance from the centre. Hand adds the skin or fur palette on top of FromMap, so
 * one letter map serves both kinds of hand. Nothing is cached here: a call builds its textures and
 * sprites afresh.
 */
#include "minigames/MinigamePictures.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/sprite/Texture.h"

namespace minigame_pictures {
namespace {

// One letter of a character map and the colour it paints. Letters have meaning only within the
// palette passed along with the map: 'm' is kSteel in the hand maps but kSteelShade in Shrapnel,
// where kSteel is 'M'.
struct Palette {
  char key;
  eng::Color color;
};

// Rows top to bottom; '.' is transparent.
eng::SpritePtr FromMap(const std::vector<std::string>& rows, const std::vector<Palette>& pal, const char* name,
                       eng::SpriteBorder border = {}) {
  auto tex = eng::Texture::FromRows(
      rows,
      [&](char c) {
        // A letter without a palette entry stays transparent. That is why '.' is never listed, and
        // why a mistyped letter shows up as a hole in the picture and not as an error.
        eng::Color col = eng::Color::clear();
        for (const auto& p : pal)
          if (c == p.key) col = p.color;  // the last entry of a key wins, as before
        return col;
      },
      name);
  // The sprite takes in the whole texture, whatever size the rows gave it, and has its pivot at
  // the centre.
  auto s = eng::Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, {0.5f, 0.5f}, 16, border);
  s->name = name;
  return s;
}

// A ring or disc drawn by distance, for the round pictures.
eng::SpritePtr Round(int size, float inner, float outer, eng::Color c, eng::Color edge, const char* name) {
  // Measures run from 0 at the centre to 1 at the middle of a side, so the same inner and outer
  // values fit any size. Pixels outside the two limits are left as Create made them.
  auto tex = eng::Texture::Create(size, size);
  tex->name = name;
  // Keeps hard pixel edges under strong scaling: the 40-pixel limb is shown 400 units wide on the
  // bandage screen, so one pixel covers 10 units.
  tex->filterMode = eng::FilterMode::Point;
  float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The added 0.5 measures from the pixel's middle, which keeps the shape symmetrical. With
      // size 40, r is 20: pixel (0, 20) gives hypot(-19.5, 0.5) / 20 = 0.975 and is painted, while
      // corner (0, 0) gives about 1.38 and is skipped.
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      // Whatever lies within 0.08 of either limit takes the edge colour. For the dressing ring,
      // 0.62 to 1, that leaves the main colour between 0.70 and 0.92.
      if (d >= inner && d <= outer) tex->SetPixel(x, y, (d > outer - 0.08f || d < inner + 0.08f) ? edge : c);
    }
  auto s = eng::Sprite::FromTexture(tex, 16);
  s->name = name;
  return s;
}

const eng::Color kOutline{0.16f, 0.1f, 0.08f, 1};
// Skin and fur come as matching pairs of base and shade. Hand picks one pair for the letters 's'
// and 'S', so a new hand map has to use these letters to work for both.
const eng::Color kSkin{0.93f, 0.74f, 0.6f, 1};
const eng::Color kSkinShade{0.78f, 0.56f, 0.45f, 1};
const eng::Color kFur{0.55f, 0.5f, 0.46f, 1};
const eng::Color kFurShade{0.4f, 0.36f, 0.33f, 1};
const eng::Color kSteel{0.72f, 0.75f, 0.8f, 1};
const eng::Color kSteelShade{0.45f, 0.48f, 0.53f, 1};
const eng::Color kRed{0.75f, 0.08f, 0.08f, 1};

// The hand maps have sixteen rows each and share one alphabet: 'o' outline, 's' skin or fur, 'S'
// its shade, 'm' steel, 'r' red. The open, closed, pointing and pressing hands are identical from
// row 10 (counting from 0) down, so the palm stays put when one picture replaces another.
const std::vector<std::string> kOpen = {
    "................", "...o..o..o......", "..oso.oso.oso...", "..oso.oso.oso.o.",
    "..oso.oso.osooso", "..oso.oso.osoos.", "o.osooosooosoos.", "osoossssssssoso.",
    "osssssssssssso..", ".ossssssssssso..", "..osssssssssso..", "..ossssssssso...",
    "...ossssssSso...", "....osssssso....", "....oooooooo....", "................"};
const std::vector<std::string> kFist = {
    "................", "................", "................", "................",
    "....oooooooo....", "...ossososoo....", "...osSosSosSoo..", "..ossssssssssso.",
    ".osossssssssssso", ".ossossssssssso.", "..osssssssssso..", "..ossssssssso...",
    "...ossssssSso...", "....osssssso....", "....oooooooo....", "................"};
const std::vector<std::string> kPoint = {
    "......o.........", ".....oso........", ".....oso........", ".....oso........",
    ".....oso........", ".....osooooo....", ".....ossosSoo...", "..o..osSosSoSo..",
    ".osooossssssso..", ".ossssssssssso..", "..osssssssssso..", "..ossssssssso...",
    "...ossssssSso...", "....osssssso....", "....oooooooo....", "................"};
// Equal to kPoint from row 4 down, with the fingertip at row 3 where kPoint has it at row 0.
// Swapping the two therefore reads as the finger alone moving; an edit to the palm of one belongs
// in the other too.
const std::vector<std::string> kPress = {
    "................", "................", "................", "......o.........",
    ".....oso........", ".....osooooo....", ".....ossosSoo...", "..o..osSosSoSo..",
    ".osooossssssso..", ".ossssssssssso..", "..osssssssssso..", "..ossssssssso...",
    "...ossssssSso...", "....osssssso....", "....oooooooo....", "................"};
const std::vector<std::string> kTweezersOpen = {
    "..o.......o.....", "..oo......oo....", "...oo....oo.....", "...om....mo.....",
    "....om..mo......", "....om..mo......", ".....ommo.......", ".....ommo.......",
    ".....ommo.......", "....osooso......", "...ossssso......", "..osssssso......",
    "..ossssssso.....", "...osssssso.....", "....oooooo......", "................"};
// Differs from kTweezersOpen only in rows 0 to 5, the prongs, so closing them leaves the hand
// where it was.
const std::vector<std::string> kTweezersClosed = {
    "......oo........", "......om........", "......om........", ".....omo........",
    ".....omo........", ".....ommo.......", ".....ommo.......", ".....ommo.......",
    ".....ommo.......", "....osooso......", "...ossssso......", "..osssssso......",
    "..ossssssso.....", "...osssssso.....", "....oooooo......", "................"};
const std::vector<std::string> kWrenchOpen = {
    "..oo....oo......", ".omo....omo.....", ".omoo..oomo.....", ".ommmoommmo.....",
    "..ommmmmmo......", "...ommmmo.......", "....ommo........", "....ommo........",
    "....ommo........", "...osooso.......", "..ossssso.......", ".osssssso.......",
    ".ossssssso......", "..osssssso......", "...oooooo.......", "................"};
const std::vector<std::string> kWrenchClosed = {
    "................", "...oo..oo.......", "..omo..omo......", "..ommoommo......",
    "..ommmmmmo......", "...ommmmo.......", "....ommo........", "...osmmoo.......",
    "..ossssosso.....", "..osssssssso....", "..ossssssso.....", "..osssssso......",
    "..ossssssso.....", "...osssssso.....", "....oooooo......", "................"};
// The wrist rows match those of the open hand, and the one row of 'r' below the outline is the
// only red in the hand maps.
const std::vector<std::string> kMissing = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "....oooooooo....", "...orrrrrrrro...", "...osssssssso...", "...osssssssso...",
    "...ossssssSso...", "....osssssso....", "....oooooooo....", "................"};
const std::vector<std::string> kBlade = {
    "..........oo....", ".........omo....", "........ommo....", ".......ommo.....",
    "......ommo......", ".....ommo.......", "....ommo........", "...ooo..........",
    "..osoo..........", ".ossso..........", "osssso..........", "ossssso.........",
    ".ossssso........", "..osssso........", "...oooo.........", "................"};
const std::vector<std::string> kLockpick = {
    "........o.......", "........om......", ".........mo.....", ".........mo.....",
    ".........mo.....", "........omo.....", "........omo.....", "........omo.....",
    ".......oooo.....", "......osooso....", ".....ossssso....", ".....osssssso...",
    ".....ossssssso..", "......osssssso..", ".......oooooo...", "................"};

eng::SpritePtr Hand(const std::vector<std::string>& map, bool fur, const char* name, bool bloodied = false) {
  std::vector<Palette> pal = {{'o', kOutline}, {'s', fur ? kFur : kSkin}, {'S', fur ? kFurShade : kSkinShade},
                              {'m', kSteel}, {'r', kRed}};
  // Entry 1 has to remain the 's' entry, because it is replaced by position. Only the base colour
  // is tinted; the shade, outline and steel stay as they are.
  if (bloodied) pal[1].color = fur ? eng::Color{0.6f, 0.35f, 0.33f, 1} : eng::Color{0.9f, 0.55f, 0.5f, 1};
  return FromMap(map, pal, name);
}

}  // namespace

std::array<eng::SpritePtr, 16> Hands(bool fur) {
  // The position in this list is the picture's index, so entries must not be reordered. Sixteen
  // entries draw on eleven maps: the open, pointing and lockpick maps serve two entries each and
  // the blade map three, some of them differing in nothing but the sprite's name.
  return {Hand(kOpen, fur, "hand_open"),          Hand(kOpen, fur, "hand_open2"),
          Hand(kFist, fur, "hand_closed"),        Hand(kPoint, fur, "hand_point"),
          Hand(kPoint, fur, "hand_point2"),       Hand(kPress, fur, "hand_press"),
          Hand(kTweezersOpen, fur, "tweezers"),   Hand(kTweezersClosed, fur, "tweezers_closed"),
          Hand(kWrenchOpen, fur, "wrench"),       Hand(kWrenchClosed, fur, "wrench_closed"),
          Hand(kMissing, fur, "hand_missing"),    Hand(kBlade, fur, "selfharm", true),
          Hand(kBlade, fur, "selfharm_forced", true), Hand(kBlade, fur, "blade"),
          Hand(kLockpick, fur, "lockpick"),       Hand(kLockpick, fur, "lockpick_press")};
}

eng::SpritePtr WindowFrame() {
  std::vector<std::string> rows(12, "wggggggggggw");
  rows.front() = rows.back() = "wwwwwwwwwwww";
  // The border of 2 takes in the one-pixel rim and a pixel of the fill beside it, so when the
  // sprite is drawn sliced the rim keeps its thickness at any window size.
  return FromMap(rows, {{'w', {0.55f, 0.58f, 0.62f, 1}}, {'g', {0.11f, 0.12f, 0.14f, 0.94f}}}, "minigame_window",
                 {2, 2, 2, 2});
}

eng::SpritePtr Limb() { return Round(40, 0, 1, {0.86f, 0.66f, 0.54f, 1}, {0.55f, 0.38f, 0.3f, 1}, "limb_end"); }
// Shown 560 wide, the hole measures 0.62 * 560 = 347 units. The limb at 400 overlaps it, so no gap
// appears between limb and dressing.
eng::SpritePtr DressingRing() { return Round(48, 0.62f, 1, {0.96f, 0.96f, 0.93f, 1}, {0.8f, 0.8f, 0.76f, 1}, "dressing"); }
eng::SpritePtr Roll() { return Round(14, 0.3f, 1, {0.97f, 0.97f, 0.94f, 1}, {0.7f, 0.7f, 0.66f, 1}, "dressing_roll"); }
eng::SpritePtr Reticle() {
  return FromMap({"..oooo..", ".o....o.", "o......o", "o......o", ".o....o.", "..oooo..", "...oo...", "...oo..."},
                 {{'o', {1, 0.92f, 0.3f, 0.9f}}}, "free_end");
}
eng::SpritePtr Bleed() { return Round(24, 0, 1, {0.7f, 0.02f, 0.02f, 0.85f}, {0.45f, 0, 0, 0.9f}, "bleed"); }
eng::SpritePtr Syringe() {
  // Twenty rows, needle at the bottom. The barrel's middle cells are left transparent and the
  // glass is translucent, so the separate contents picture can be seen there. The contents on the
  // syringe screen are placed by these rows: moving the barrel means moving them as well.
  return FromMap({"..oooooo..", "...oggo...", "...oggo...", "..oooooo..", "..oggggo..", "..og..go..", "..og..go..",
                  "..og..go..", "..og..go..", "..og..go..", "..og..go..", "..og..go..", "..oggggo..", "...oooo...",
                  "....mm....", "....mm....", "....mm....", "....mm....", ".....m....", ".....m...."},
                 {{'o', {0.2f, 0.24f, 0.3f, 1}}, {'g', {0.85f, 0.92f, 0.97f, 0.6f}}, {'m', kSteel}}, "syringe");
}
eng::SpritePtr SyringeFill() {
  // Plain white, so that a colour multiplied in by an image comes out unchanged apart from the
  // slight transparency.
  auto tex = eng::Texture::Create(4, 8, {1, 1, 1, 0.85f});
  tex->filterMode = eng::FilterMode::Point;
  return eng::Sprite::FromTexture(tex, 16);
}
eng::SpritePtr SkinPatch() {
  std::vector<std::string> rows(10, "ssssssssssssssssssss");
  // The first row is the top one, so the shaded line marks the surface of the skin.
  rows[0] = "SSSSSSSSSSSSSSSSSSSS";
  return FromMap(rows, {{'s', kSkin}, {'S', kSkinShade}}, "skin");
}
eng::SpritePtr Shrapnel() {
  return FromMap({"...oo...", "..omMo..", ".ommMMo.", ".omMMmo.", "..omMo..", "..oMmo..", "...oo..."},
                 {{'o', kOutline}, {'m', kSteelShade}, {'M', kSteel}}, "shrapnel");
}
eng::SpritePtr BoneBase() {
  // The two short rows leave a notch two cells wide in the right side, at half height. The
  // dislocation screen puts the ghost and the bone at the socket's own y so that they line up with
  // it.
  return FromMap({".oooooooooo.", "obbbbbbbbbbo", "obbbbbbbbbbo", "obbbbbbbbo..", "obbbbbbbbo..", "obbbbbbbbbbo",
                  "obbbbbbbbbbo", ".oooooooooo."},
                 {{'o', kOutline}, {'b', {0.93f, 0.9f, 0.8f, 1}}}, "bone_socket");
}
// Mostly transparent, and the same size as BoneMove, so the two cover each other exactly when
// shown at one size and place.
eng::SpritePtr BoneGhost() { return Round(16, 0, 1, {1, 1, 1, 0.25f}, {1, 1, 1, 0.45f}, "bone_ghost"); }
eng::SpritePtr BoneMove() { return Round(16, 0, 1, {0.95f, 0.92f, 0.82f, 1}, kOutline, "bone_end"); }

}  // namespace minigame_pictures
