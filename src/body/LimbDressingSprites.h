#pragma once
// The dressings' pictures on the body, by resource path: a sprite of that
// path when the data ships one, else our own pixel art, made once and
// registered under the path.
#include <string_view>

#include "engine/sprite/Sprite.h"

namespace limb_sprites {
constexpr const char* kBandageWrap = "Special/bandageWrap";
constexpr const char* kAlginateWrap = "Special/alginateWrap";
constexpr const char* kMusharmWrap = "Special/musharmwrap";
constexpr const char* kAshSprite = "Special/ashSprite";
constexpr const char* kInjectionWound = "Special/injectionWound";

eng::SpritePtr Load(std::string_view path);
}  // namespace limb_sprites
