#pragma once
// The minigames' pictures: our own pixel art, drawn from small character maps
// at build time of the sprite (one map cell is one texture pixel, shown with
// point filtering so the pixels stay crisp when the interface scales them).
#include <array>

#include "engine/sprite/Sprite.h"

namespace minigame_pictures {
// The 16 hand pictures in the host's table order; `fur` draws the furred hand.
std::array<eng::SpritePtr, 16> Hands(bool fur);
eng::SpritePtr WindowFrame();
eng::SpritePtr Limb();          // the limb seen from its end, for the bandage screen
eng::SpritePtr DressingRing();  // the wrapped dressing, filled radially
eng::SpritePtr Roll();
eng::SpritePtr Reticle();       // marker of the dressing's free end
eng::SpritePtr Bleed();         // a wound's blood, tinted by its state
eng::SpritePtr Syringe();
eng::SpritePtr SyringeFill();
eng::SpritePtr SkinPatch();     // the limb's skin under a syringe or shrapnel
eng::SpritePtr Shrapnel();
eng::SpritePtr BoneBase();
eng::SpritePtr BoneGhost();
eng::SpritePtr BoneMove();
}  // namespace minigame_pictures
