#pragma once
#include <cstdint>
// Skin packs: a mod whose folder tree holds part folders ("Body", "Head",
// "Wings", "Tail") of PNG files. While the chosen skin mod is on, every sprite
// of the player's body whose name equals a PNG's base name is shown with that
// PNG instead, re-applied every 0.2 s (the game changes body sprites itself)
// and every frame on the face through `ApplyAnimatedSprites`.
#include <string>

#include "engine/sprite/Sprite.h"

class Body;
struct ZQInstalledMod;
namespace eng {
class GameObject;
class SpriteRenderer;
}

class ZQChangeSkinAdapter {
 public:
  static constexpr float kTickSeconds = 0.2f;
  // Decoded pixels of one picture and of a whole pack, read from each header
  // before decoding (a pack's pictures are sprites a few dozen pixels wide);
  // the same bounds hold for a pack sent by another player.
  static constexpr int64_t kMaxImagePixels = 1024 * 1024, kMaxPackPixels = 4 * 1024 * 1024;

  static bool IsPart(const std::string& folderName);
  // The skin folder inside a mod folder, or "" when it has none.
  static std::string ResolveSkinPath(const std::string& folder);
  static void Configure(const ZQInstalledMod* mod, bool enabled);
  // Every frame (the mod manager): re-skins the player's body at most every 0.2 s.
  static void Tick();
  // The face hook: called by the face visuals right after they set the head
  // and eye sprites.
  static void ApplyAnimatedSprites(Body* owner, eng::SpriteRenderer* head, eng::SpriteRenderer* eyes);
  static bool IsActive();
  static const std::string& ActiveSkinName();
  // The skin folder while active, else "".
  static std::string ActiveSkinPath();
  // For a sprite this adapter made to replace a game sprite, the game's own
  // sprite it replaced; any other sprite (and none) comes back unchanged.
  // Remote-player puppets start from these, not from the local skin.
  static eng::SpritePtr OriginalSprite(const eng::SpritePtr& sprite);
  // Every sprite renderer below `root`, inactive ones included.
  static void ApplyToBody(eng::GameObject* root);
  // One renderer; true when it now shows a replacement.
  static bool ApplyToRenderer(eng::SpriteRenderer* renderer);
};
