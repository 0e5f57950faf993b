#pragma once
// A floating, weightless crystal creature: it drifts to a point above the
// player, turns its up axis on them, winds up with a sound and an aiming line,
// then lunges along that axis, wounding the first body on the line and lodging
// in the ground behind it for a while. The more of them live, the longer each
// waits; six at once grant an achievement.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BuildingEntity;
namespace eng {
class AudioSource;
class Light2D;
class LineRenderer;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace eng

class CrystalEnemy : public eng::Component {
 public:
  static constexpr const char* kTemplate = "crystalenemy";
  static constexpr float kCloseDistance = 64;
  static constexpr float kHoverHeight = 12;
  static constexpr float kLungeSelfDamage = 100;
  static constexpr int kCrowdForAchievement = 6;

  eng::Rigidbody2D* rb = nullptr;
  eng::Light2D* light = nullptr;
  eng::SpriteRenderer* sprite = nullptr;
  eng::AudioSource* source = nullptr;
  BuildingEntity* build = nullptr;
  float timeBeforeAttack = 0;
  bool didAttackWarning = false;
  bool stuck = false;
  eng::LineRenderer* rend = nullptr;
  static int enemyCount;

  static void RegisterTemplates();

  void SetColor(eng::Color clr);
  // The lunge along the up axis: returns the body it wounded, if any.
  class Body* Lunge();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void Die();
  bool counted_ = false;
};
