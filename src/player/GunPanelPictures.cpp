/*
 * Holds the gun panel's pictures as rows of letters, one per pixel, with a short list of colours.
 * Each function hands its rows to Cached, which draws them on the first request and returns the
 * stored sprite after that.
 */
#include "player/GunPanelPictures.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/Statics.h"
#include "items/ItemPictures.h"

namespace gun_panel_pictures {
namespace {
constexpr float kPixelsPerUnit = 8;
const eng::Color kSteel{0.42f, 0.45f, 0.5f, 1}, kGrip{0.22f, 0.22f, 0.25f, 1};
const eng::Color kBrass{0.91f, 0.76f, 0.23f, 1}, kCopper{0.78f, 0.45f, 0.2f, 1};

// Drawn once per engine; the engine reset drops them with the textures.
std::map<std::string, eng::SpritePtr>& Cache() {
  // Allocated on first use and not deleted, so the map exists whenever the registration below or
  // another static object needs it.
  static auto* c = new std::map<std::string, eng::SpritePtr>();
  return *c;
}
// The constant exists for its initializer, which registers the reset at program start, before a
// picture is asked for.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("GunPanelPictures", [] { Cache().clear(); });
  return true;
}();

eng::SpritePtr Cached(const char* key, const std::vector<std::string>& rows, const std::vector<eng::Color>& colors) {
  // The key alone identifies a picture: rows and colours are ignored once its slot is filled, so a
  // new picture needs a key of its own.
  auto& slot = Cache()[key];
  if (!slot) slot = ItemPictures::DrawRows(rows, colors, kPixelsPerUnit);
  return slot;
}
}  // namespace

eng::SpritePtr SlideClosed() {
  return Cached("slide", {"oooooooooooo", "oaaaaaaaaaao", "oahhaaaaaaao", "oooooooooooo", "..obo.......",
                          "..obo.......", "..ooo......."},
                {kSteel, kGrip});
}

// Has the same 12 by 7 grid as the closed slide, so swapping the two does not shift the grip.
eng::SpritePtr SlideBack() {
  return Cached("slideback", {"ooooooooo...", "oaaaaaaaokkk", "oahhaaaaokkk", "ooooooooo...", "..obo.......",
                              "..obo.......", "..ooo......."},
                {kSteel, kGrip});
}

// The w pixels form an S here and an F in the picture below.
eng::SpritePtr SafetyOn() {
  return Cached("safe", {"..ooooo..", ".oaaaaao.", "oaawwwaao", "oawaaaaao", "oaawwwaao", "oaaaaawao", "oaawwwaao",
                         ".oaaaaao.", "..ooooo.."},
                {{0.25f, 0.75f, 0.3f, 1}});
}

eng::SpritePtr SafetyOff() {
  return Cached("fire", {"..ooooo..", ".oaaaaao.", "oawwwwaao", "oawaaaaao", "oawwwaaao", "oawaaaaao", "oawaaaaao",
                         ".oaaaaao.", "..ooooo.."},
                {{0.85f, 0.22f, 0.2f, 1}});
}

// A state other than 0 or 1 shows the empty chamber.
eng::SpritePtr Chamber(int state) {
  if (state == 0)
    return Cached("round", {"..o..", ".oco.", ".oco.", "oaaao", "oaaao", "oaaao", "oaaao", "ooooo"},
                  {kBrass, kBrass, kCopper});
  if (state == 1)
    return Cached("casing", {".....", ".....", ".....", "o...o", "oaaao", "oaaao", "oaaao", "ooooo"}, {kBrass});
  return Cached("empty", {".....", ".....", ".....", "o...o", "o...o", "o...o", "o...o", "ooooo"},
                {{0.5f, 0.5f, 0.5f, 1}});
}

eng::SpritePtr Magazine() {
  return Cached("mag", {"ooooo", "occco", "oaaao", "oaaao", "oaaao", "oaaao", "oaaao", "ooooo"}, {kGrip, kBrass, kBrass});
}

eng::SpritePtr Crosshair() {
  return Cached("crosshair", {"...a...", "...a...", ".......", "aa.a.aa", ".......", "...a...", "...a..."},
                {{1, 0.35f, 0.3f, 1}});
}

}  // namespace gun_panel_pictures
