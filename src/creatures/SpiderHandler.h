#pragma once
// A legged crawler: a rigid body pulled toward a goal, with one jointed chain
// per leg whose feet step along as it goes. It wanders, notices bodies within
// sight, charges or backs off, bites the limbs it touches and retreats, is
// stunned by hits, may dig through rock, takes fall damage and burns in magma.
// The creature templates differ only in these values.
#include <string>
#include <vector>

#include "core/RangeF.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BuildingEntity;
class IKHandle;
class Limb;
namespace eng {
class ParticleSystem;
class Rigidbody2D;
}  // namespace eng

class SpiderHandler : public eng::Component {
 public:
  static constexpr float kStepStagger = 0.17f;
  static constexpr float kFallDamageSpeed = 14;

  std::vector<IKHandle*> legs;
  std::vector<eng::Vector2> targets;
  float legSpeed = 8;
  float timeOffset = 0;
  eng::Rigidbody2D* rb = nullptr;
  float stunTime = 0;
  eng::Vector2 target{};
  float moveForce = 20;
  float moveTime = 0;
  RangeF moveWaitTime{1, 3};
  float moveRange = 10;
  float biteCooldown = 0;
  std::vector<std::string> attackSounds;
  float maxHealth = 0;
  float infectionChance = 0;
  float biteSkinDamage = 10, biteMuscleDamage = 10, bitePain = 40, bleedDamage = 5, venomAmount = 0;
  float stunMult = 0.05f;
  float aggro = 0.15f;
  float retreatMoveTime = 5;
  float biteCoolToSet = 5;
  float seeDistance = 8;
  bool clawAnim = false;
  bool doDeathExplode = true;
  bool doFallDamage = true;
  float happinessLoss = 0.75f;
  int droneToPlay = 0;
  BuildingEntity* bld = nullptr;
  eng::ParticleSystem* emmis = nullptr;
  bool burrowWalls = false;
  float burrowWallDamage = 0;
  float lookForceMult = 1;
  bool hitConnected = false;
  bool breakBone = false;
  std::string biteSound = "spiderbite";
  float minVectorDotToBite = -1;
  float retreatHealth = 0;
  static float strengthMult;
  bool threatWorkaround = false;

  // The bite's effect on one limb.
  virtual void DamageLimb(Limb* limb);
  void PlayThreatMusic();
  // A hit of `damage`: stuns, may start the threat music, shortens the wait.
  void Hit(float damage, bool threatMusic);
  // The decision step (stumble, look, charge, back off or wander).
  void Decide();
  // A contact with `other` at `point`: the bite when allowed.
  bool TryBite(eng::GameObject* other, eng::Vector2 point);
  // Current health (0 without a record).
  float health() const;
  // True while the crawler acts (its chunk is drawn, or it ignores that).
  bool Active() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnWillRenderObject() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
  void OnCollisionStay2D(const eng::Collision2D& c) override;

 protected:
  void Dig(const eng::Collision2D& c);
  void Die();
};
