#pragma once
// An armed guard of the end lab: it patrols the floor it stands on, aims a
// laser-sighted pistol through a sluggish reticle and fires through the shared
// gunshot resolver, clubs a player who comes close with a stun baton,
// staggers and sags when hit, reloads after 17 shots, and on death falls and
// drops its pistol (and sometimes a medical item).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class BuildingEntity;
namespace eng {
class Collider2D;
class SpriteRenderer;
class Transform;
}  // namespace eng

class GuardScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "guard";
  static constexpr const char* kTag = "Guard";
  static constexpr float MAX_ACTIVE_DISTANCE = 128;
  static constexpr float kFullHealth = 450;
  static constexpr int kMagazine = 17;
  static bool anyGuardKilled;

  eng::Transform* arms = nullptr;
  eng::Transform* head = nullptr;
  eng::Transform* barrel = nullptr;
  eng::SpriteRenderer* laserLine = nullptr;
  eng::SpriteRenderer* laserDot = nullptr;
  eng::SpriteRenderer* armSprite = nullptr;
  eng::SpriteRenderer* myBody = nullptr;
  eng::Transform* visual = nullptr;  // the first child: the staggered and swung picture
  BuildingEntity* bld = nullptr;
  eng::Vector2 reticlePos{}, reticleVel{};
  int scale = 1;
  float shootTime = 1;
  bool noShootRandomize = false;
  eng::Collider2D* col = nullptr;
  int ammo = kMagazine;
  float reloadtime = 0;
  bool didDie = false;
  bool doingMelee = false;
  eng::RoutineHandle meleeCoroutine{};
  bool meleeStarted = false;
  float meleeCooldown = 0;
  eng::Vector2 hurtOffset{}, visualHurtOffset{};
  float stun = 0;
  float walkCycleProgress = 0;
  float moveSpeed = 8;
  float velocity = 0;
  float desiredPos = 0;
  float posChangeTime = 0;
  eng::Vector2 moveBounds{};  // (min, max) of x
  bool blockMovementUntilMelee = false;
  bool hurtByPlayer = false;
  bool noMelee = false;
  bool laserBlocked = false;

  bool stunned() const { return stun > 1; }
  bool ReticleOverlapsPlayer() const;
  // The walkable interval of the floor below the point, as (min, max).
  eng::Vector2 FindMovementBounds(eng::Vector2 spawn) const;
  void Fire();
  void Die();
  void AnimalHit(float damage);

  static void RegisterTemplates();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::Routine MeleeAttack();
  eng::Routine MeleeAnim();
  void SetLaserShown(bool shown);
  void RelaxArms(float dt);
};
