#pragma once
// A flame that plays its flip-book at 28 frames a second, stays upright while
// it follows its parent, is drawn just behind the parent and flickers its light.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

namespace eng {
class Light2D;
class SpriteRenderer;
}  // namespace eng

class CampfireAnimation : public eng::Component {
 public:
  static constexpr const char* kFrames = "Sprites/campfireLoop";
  static constexpr float kFramesPerSecond = 28;

  std::vector<eng::SpritePtr> fireSprites;
  float index = 0;
  eng::SpriteRenderer* rend = nullptr;
  eng::SpriteRenderer* parentRend = nullptr;
  eng::Light2D* light = nullptr;
  eng::Vector3 relativePos{};
  float upwardsParentOffset = 0;

  void Start() override;
  void Update() override;

  // Our own flame flip-book under kFrames (registered once).
  static void RegisterFrames();
};
