#pragma once
// A barbed-wire fence: a trigger that cuts every limb entering it and knocks
// down a body walking into it, with its rattle at most every ten seconds.
#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

namespace eng {
class GameObject;
struct TemplateContext;
}  // namespace eng

class BarbedFence : public eng::Component {
 public:
  static constexpr const char* kTemplate = "barbedwirefence";
  static constexpr float kSoundCooldown = 10;

  float soundPlayCooldown = 0;
  eng::SpritePtr hitSprite;  // shown once a limb was cut

  // The fence object (picture, trigger, health record); the layers and the
  // tutorial's dispenser both build it here.
  static eng::GameObject* Build(const eng::TemplateContext& ctx);
  static void RegisterTemplates();
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
};
