#pragma once
// The session's one contact with the engine's sprite renderers: which
// components draw a sprite, and the renderer values poses and puppets copy.
#include <vector>

#include "engine/sprite/Sprite.h"
#include "multiplayer/session/ZQPlayerPose.h"

namespace eng { class Component; class GameObject; }

class ZQSpriteAccess {
 public:
  // Every sprite renderer on the object and below it, inactive ones included.
  static std::vector<eng::Component*> RenderersBelow(eng::GameObject* root);
  static bool IsSpriteRenderer(const eng::Component* c);
  static eng::SpritePtr SpriteOf(const eng::Component* renderer);
  static ZQPartRenderState StateOf(const eng::Component* renderer);

  // Puppet side.
  static eng::Component* AddRenderer(eng::GameObject* go);
  // Copies sprite, material, colour, flips, sorting layer and order, mask
  // interaction, draw mode, size and tile mode.
  static void CopyRenderer(const eng::Component* source, eng::Component* target);
  static void SetSprite(eng::Component* renderer, eng::SpritePtr sprite);
  static void ApplyState(eng::Component* renderer, const ZQPartRenderState& s);
  // World bounds of what the renderer draws; false when it draws nothing.
  static bool WorldBounds(const eng::Component* renderer, eng::Vector3& min, eng::Vector3& max);
};
