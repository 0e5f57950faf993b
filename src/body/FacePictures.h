#pragma once
// Our own pixel pictures of a body's face: the head with its mouth states and
// torn-face variants, and the eyes of each expression looking ahead and back.
// Heads face right; the limb's renderer mirrors them with the body.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

namespace face_pictures {

constexpr int kSize = 12;  // head pictures are kSize × kSize pixels

struct Set {
  eng::SpritePtr defaultHead, defaultHeadMouth, defaultHeadMouthHalf;
  std::vector<eng::SpritePtr> disfiguredHead, disfiguredHeadHeal;
  std::array<eng::SpritePtr, 8> eyesFront, eyesBack;  // by expression index
  eng::SpritePtr eyesGone, eyesGoneHealed;
  eng::SpritePtr nosebleed;
};

// The pictures for one character's colours, at `ppu` pixels per world unit.
// Their sprite names begin with `namePrefix` ("experimentHead", "experimentEyesScared",
// …): skin packs match their PNGs by these names.
Set Make(eng::Color body, eng::Color shade, eng::Color outline, float ppu, const std::string& namePrefix = "experiment");

}  // namespace face_pictures
