#pragma once
// How the session ties itself to the game without the game knowing about
// multiplayer: the local body's root, its sprite parts under stable hashed
// paths, and the session seed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/session/ZQVisualPart.h"

namespace eng { class GameObject; class Transform; }

class ZQMultiplayerReflection {
 public:
  // Prefix of puppet roots; body searches pass over them.
  static constexpr const char* RemotePlayerPrefix = "ZQRemotePlayer_";
  static constexpr int MaxVisualParts = 32;

  // FNV-1a 32 over the UTF-16 code units of the text.
  static uint32_t StableHash(std::string_view utf8);
  // "." for the root; else "Name#siblingIndex" from below the root down to node, joined by "/".
  static std::string GetPath(const eng::GameObject* root, const eng::GameObject* node);
  // Sprite renderers that show a sprite, ordered by path (code units), unique by hash.
  static std::vector<ZQVisualPart> CollectVisualParts(eng::GameObject* root, int maxCount = MaxVisualParts);

  // Not none, in a loaded scene and active in the hierarchy.
  static bool IsUsable(const eng::GameObject* go);
  // The player controller's body, else the first usable body that is not a
  // puppet, else the object tagged "Player"; none otherwise.
  static eng::GameObject* FindLocalBodyRoot();

  // Seeds the engine's global generator (0 means no seed: nothing happens).
  static void ApplySessionSeed(int32_t seed);
};
