#pragma once
// A spinning saw blade: it cuts and throws a limb that strikes it (at most every
// 0.35 s), grinds items and world objects it touches, and wears down doing so.
#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

class BuildingEntity;

class SawbladeScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "sawblade";
  static constexpr float kLimbCooldown = 0.35f;

  eng::SpritePtr sawBloody;
  BuildingEntity* bld = nullptr;
  float limbCooldown = 0;

  static void RegisterTemplates();
  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
  void OnCollisionStay2D(const eng::Collision2D& c) override;
};
