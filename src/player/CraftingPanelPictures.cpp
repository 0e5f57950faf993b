/*
 * Draws the crafting panel's small sprites from rows of characters and keeps one finished sprite
 * per name. A picture function goes through Cached, which runs the maker the first time and hands
 * out the stored sprite afterwards. RichTextSprites gathers three of those sprites into a table
 * for text marks and stores it separately. One registered reset empties both stores, so the next
 * request draws the pictures anew.
 */
#include "player/CraftingPanelPictures.h"

#include <map>
#include <string>

#include "engine/core/Statics.h"
#include "engine/sprite/Texture.h"

namespace crafting_pictures {
namespace {

// Rows top to bottom; '#' the main colour, '+' a darker edge, '.' clear.
eng::SpritePtr FromMap(const std::vector<std::string>& rows, eng::Color main, eng::Color edge, const char* name,
                       eng::SpriteBorder border = {}) {
  // A character other than '#' and '+' comes out clear, not just '.', so a mistyped letter leaves
  // a hole in the picture.
  auto tex = eng::Texture::FromRows(
      rows, [&](char c) { return c == '#' ? main : c == '+' ? edge : eng::Color::clear(); }, name);
  const float w = float(tex->width()), h = float(tex->height());
  auto s = eng::Sprite::Create(tex, {0, 0, w, h}, {0.5f, 0.5f}, 16, border);
  s->name = name;
  return s;
}

// A rounded box with an edge, sliced so that it stretches.
std::vector<std::string> RoundBox(int n) {
  std::vector<std::string> rows(size_t(n), std::string(size_t(n), '#'));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The corner test has to win, because a corner pixel also passes the edge test. A box of 8
      // gets 4 clear corners, 24 edge pixels and 36 inner ones.
      const bool corner = (x == 0 || x == n - 1) && (y == 0 || y == n - 1);
      const bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1;
      rows[size_t(y)][size_t(x)] = corner ? '.' : edge ? '+' : '#';
    }
  return rows;
}

// Never destroyed: a texture must not outlive the engine's texture bookkeeping
// at exit. Each engine reset forgets the pictures, so none crosses engines.
std::map<std::string, eng::SpritePtr>& Cache() {
  static auto* cache = new std::map<std::string, eng::SpritePtr>();
  return *cache;
}
std::shared_ptr<const std::vector<eng::SpritePtr>>& RichCache() {
  static auto* rich = new std::shared_ptr<const std::vector<eng::SpritePtr>>();
  return *rich;
}
// Initialising this constant does the registration, so no picture function has to ask for it.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("CraftingPanelPictures", [] {
    Cache().clear();
    RichCache().reset();
  });
  return true;
}();

// The name alone is the key: a second picture under a used name would get the first one's sprite
// and its maker would never run. A maker that returns null leaves the slot empty and is tried
// again on the next call.
template <class Make>
eng::SpritePtr Cached(const char* name, Make make) {
  eng::SpritePtr& s = Cache()[name];
  if (!s) s = make(name);
  return s;
}

eng::SpritePtr Symbol(const char* name, std::vector<std::string> rows, eng::Color main, eng::Color edge) {
  return Cached(name, [&](const char* n) { return FromMap(rows, main, edge, n); });
}

}  // namespace

eng::SpritePtr White() {
  return Cached("craftwhite", [](const char*) { return eng::Sprite::Solid(4, 4, eng::Color::white(), 16); });
}

eng::SpritePtr RowBack() {
  return Cached("craftrow", [](const char* n) {
    // The border of 3 on each side keeps the rounded corners in shape; of the 8 pixels, the middle
    // 2 are left to stretch.
    return FromMap(RoundBox(8), {0.16f, 0.18f, 0.22f, 1}, {0.3f, 0.33f, 0.4f, 1}, n, {3, 3, 3, 3});
  });
}

eng::SpritePtr Tab(bool selected) {
  // The two states need names of their own, or the one asked for first would be returned for both.
  if (selected)
    return Cached("crafttabselected", [](const char* n) {
      return FromMap(RoundBox(8), {0.08f, 0.12f, 0.15f, 1}, {0.95f, 0.85f, 0.35f, 1}, n, {3, 3, 3, 3});
    });
  return Cached("crafttab", [](const char* n) {
    return FromMap(RoundBox(8), {0.22f, 0.3f, 0.36f, 1}, {0.45f, 0.6f, 0.7f, 1}, n, {3, 3, 3, 3});
  });
}

eng::SpritePtr UpArrow() {
  // The map has no '+', so the edge colour has no effect here.
  return Symbol("craftup", {"...##...", "..####..", ".######.", "########", "...##...", "...##...", "...##...", "...##..."},
                eng::Color::white(), eng::Color::white());
}

eng::SpritePtr Cross() {
  return Symbol("craftcross", {"##....##", "###..###", ".######.", "..####..", "..####..", ".######.", "###..###", "##....##"},
                {0.9f, 0.3f, 0.3f, 1}, {0.9f, 0.3f, 0.3f, 1});
}

eng::SpritePtr Tick() {
  return Symbol("crafttick", {"........", "......##", ".....##.", "##..##..", ".####...", "..##....", "........", "........"},
                {0.35f, 0.95f, 0.4f, 1}, {0.35f, 0.95f, 0.4f, 1});
}

eng::SpritePtr Pin() {
  // White, so that the panel can tint it green while the shown recipe is pinned.
  return Symbol("craftpin",
                {"..######..", "..#++++#..", "..#++++#..", "..#++++#..", ".########.", "##########", "....##....",
                 "....##....", "....##....", ".....#...."},
                eng::Color::white(), {0.7f, 0.7f, 0.7f, 1});
}

eng::SpritePtr Star() {
  return Symbol("craftnew",
                {"....+....", "....#....", "...###...", "+#######+", ".+#####+.", "..#####..", "..##.##..", ".##...##.",
                 ".+.....+."},
                {1, 0.85f, 0.2f, 1}, {0.8f, 0.55f, 0.1f, 1});
}

eng::SpritePtr Hammer() {
  return Symbol("crafthammer",
                {"++++++++++++", "+..........+", "+.######...+", "+.######...+", "+.######...+", "+...##.....+",
                 "+...##.....+", "+...##.....+", "+...##.....+", "+...##.....+", "+..........+", "++++++++++++"},
                {0.85f, 0.85f, 0.9f, 1}, {0.95f, 0.8f, 0.3f, 1});
}

std::shared_ptr<const std::vector<eng::SpritePtr>> RichTextSprites() {
  auto& set = RichCache();
  if (!set) {
    // The index in this table is the mark's number, so it needs 26 places; 0 to 22 stay null.
    auto v = std::make_shared<std::vector<eng::SpritePtr>>(26);
    (*v)[23] = Tick();
    (*v)[24] = Cross();
    (*v)[25] = Star();
    // Stored only once filled. A holder of the shared pointer keeps its table even after a reset
    // drops this one.
    set = v;
  }
  return set;
}

}  // namespace crafting_pictures
