#pragma once
// A barbed-wire fence: a trigger that cuts every limb entering it and knocks
// down a body walking into it, with its rattle at most every ten seconds.
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Sprite;
}  // namespace eng

class BarbedFence : public eng::Component {
 public:
  static constexpr float kSoundCooldown = 10;

  float soundPlayCooldown = 0;
  std::shared_ptr<eng::Sprite> hitSprite;  // shown once a limb was cut

  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
};
