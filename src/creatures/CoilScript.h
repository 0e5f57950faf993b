#pragma once
// An electrical coil: a limb touching it while it is live takes a high-voltage
// shock through the whole body; then it recharges for 30 s of visible time.
#include "engine/core/Component.h"

class Limb;
namespace eng { class Light2D; class SpriteRenderer; }

class CoilScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "coil";
  static constexpr float kRecharge = 30;

  float cooldown = 0;
  eng::SpriteRenderer* part = nullptr;  // the live sparks
  eng::Light2D* light = nullptr;

  // Also called by an unarmed strike that hits the coil, with the striker's head.
  void Shock(Limb* limb);

  static void RegisterTemplates();
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
};
