#pragma once
// The state of one replicated world entity and the marker that carries its
// network identity. On the authority the marker only names the entity; on a
// client it steers the replica toward the last state the authority sent.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BuildingEntity;

struct WorldEntityState {
  eng::Vector2 pos{};
  float rot = 0;  // degrees, 0..360
  eng::Vector2 scale{};
  float health = 0;
  bool active = false;
  bool collider = false;
  eng::Vector2 velocity{};
  bool flipX = false;
  int32_t animatorState = 0;
  float animatorTime = 0;
};

class ZQWorldSyncEntity : public eng::Component {
 public:
  std::string networkId, resourceKey, entityId;
  eng::Vector2 spawnPosition{};
  bool isReplica = false;
  BuildingEntity* entity = nullptr;
  eng::Vector2 targetPos{};
  float targetRot = 0;
  eng::Vector2 targetScale{1, 1};
  float targetHealth = 0;
  bool targetActive = true, targetCollider = true;
  eng::Vector2 targetVelocity{};
  bool targetFlipX = false;
  int32_t targetAnimatorState = 0;
  float targetAnimatorTime = 0;
  bool hasState = false;
  float localGraceUntil = 0;
  bool animal = false;

  static constexpr float AnimalSnapDistanceSq = 36;
  static constexpr float LocalGrace = 0.25f;

  // Takes the entity and switches off what must not run on a copy: every
  // behaviour of a creature, the spawners of anything else.
  void PrepareReplica(BuildingEntity* e);
  void ApplyAuthoritative(const WorldEntityState& s);
  void ApplyAnimatorState();
  // The 11 state fields of a local change worth asking the authority for, or empty.
  std::string TryBuildLocalRequest();
  void LateUpdate() override;

 private:
  void ApplyTargetLooks();
};
