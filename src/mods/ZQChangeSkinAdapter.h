#pragma once
// Skin packs: finds a mod's skin folder and keeps the choice of the skin mod.
// Replacing the player's sprites from the chosen folder belongs with the
// player's body; until it exists there is nothing to replace.
#include <string>

#include "engine/sprite/Sprite.h"

struct ZQInstalledMod;

class ZQChangeSkinAdapter {
 public:
  static bool IsPart(const std::string& folderName);
  // The skin folder inside a mod folder, or "" when it has none.
  static std::string ResolveSkinPath(const std::string& folder);
  static void Configure(const ZQInstalledMod* mod, bool enabled);
  static void Tick() {}
  static bool IsActive();
  static const std::string& ActiveSkinName();
  // The skin folder while active, else "".
  static std::string ActiveSkinPath();
  // For a sprite this adapter made to replace a game sprite, the game's own
  // sprite it replaced; any other sprite (and none) comes back unchanged.
  // Remote-player puppets start from these, not from the local skin.
  static eng::SpritePtr OriginalSprite(const eng::SpritePtr& sprite);
  // Called where a replacement is made (the body's sprite swap).
  static void RecordReplacement(const eng::SpritePtr& replacement, eng::SpritePtr original);
};
