#pragma once
// The port's metal pipe: a melee weapon swung through the body's own attack.
// Before every swing it looks along the aim for a target of its own (a remote
// player, a training dummy, any other body), knocks what it strikes into a
// launched ragdoll, and clangs. Its condition is pinned at 1.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "items/AttackInfo.h"

class Body;
class Item;
class ItemInfo;
class ZQBuilderDummy;
namespace eng {
class AudioClip;
class AudioSource;
}

class ZQMetalPipeItem : public eng::Component {
 public:
  static constexpr const char* ItemId = "metalpipe";
  static constexpr const char* ClangClip = "sounds/metalpipe";
  static constexpr float Damage = 38;
  static constexpr float StructuralDamage = 55;
  static constexpr float Knockback = 240;
  static constexpr float PlayerLaunchSpeed = 24;
  static constexpr float PlayerLaunchLift = 0.38f;
  static constexpr float Reach = 5.1f;
  static constexpr float Cooldown = 0.32f;

  Item* item = nullptr;
  eng::AudioSource* pipeSource = nullptr;
  std::shared_ptr<eng::AudioClip> pipeClip;
  float nextDropSoundTime = 0;

  static std::unique_ptr<ItemInfo> CreateInfo();
  static AttackInfo CreateAttack(float distance);
  // Throws a body into its ragdoll and launches it along the direction (with some lift).
  static void ApplyPlayerKnockback(Body* target, eng::Vector2 direction);
  static bool HasSolidWorldHitBefore(eng::Vector2 origin, eng::Vector2 direction, float maxDistance);
  static ZQBuilderDummy* FindFirstDummy(eng::Vector2 origin, eng::Vector2 direction, float distance, float& hitDistance);
  static Body* FindFirstOtherBody(Body* attacker, eng::Vector2 origin, eng::Vector2 direction, float distance,
                                  float& hitDistance);
  // Where the last swing went: 0 nothing, 1 remote player, 2 dummy, 3 body.
  int lastTarget = 0;
  float lastVolume = 0;

  void PerformAttack(Body* attacker);
  void PlayPipeSound(float volume, float pitchMin, float pitchMax);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
};
