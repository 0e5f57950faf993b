/*
 * Keeps a client's copy of a world entity in step with the states it receives, and turns local
 * edits of that copy into request text. ApplyAuthoritative stores a state in the target fields and
 * applies it; anything but a creature jumps to it, while LateUpdate eases a creature there frame
 * by frame. TryBuildLocalRequest compares the live object with the same targets, so they are the
 * baseline for both directions. PrepareReplica has to come first, because it sets the entity and
 * the animal flag on which the other methods branch.
 */
#include "multiplayer/sync/ZQWorldSyncEntity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "world/BuildingEntity.h"

namespace {

using W = ZQWorldStateSync;

eng::Vector2 Lerp(eng::Vector2 a, eng::Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Turns the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so t =
// 0.5 gives 360: the result is not wrapped back into 0..360.
float LerpAngle(float a, float b, float t) {
  float d = std::fmod(b - a, 360.0f);
  if (d < 0) d += 360;
  if (d > 180) d -= 360;
  return a + d * t;
}

}  // namespace

void ZQWorldSyncEntity::PrepareReplica(BuildingEntity* e) {
  entity = e;
  animal = e && e->animal;
  eng::GameObject* go = gameObject();
  if (animal) {
    // The creature moves only as the authority's states say.
    std::vector<eng::GameObject*> stack{go};
    while (!stack.empty()) {
      eng::GameObject* g = stack.back();
      stack.pop_back();
      for (auto& c : g->components()) {
        // The marker has to stay enabled, since its own LateUpdate is what moves the creature.
        if (c.get() == this || W::IsSyncMarker(*c)) continue;
        c->SetEnabled(false);
      }
      for (auto& ch : g->children()) stack.push_back(ch.get());
    }
    return;
  }
  for (auto& c : go->components())
    if (W::TypeNameContainsSpawner(*c)) c->SetEnabled(false);
}

// LateUpdate calls this every frame for a creature, so the collider and the health are written
// only when they differ from the target.
void ZQWorldSyncEntity::ApplyTargetLooks() {
  eng::GameObject* go = gameObject();
  if (auto* col = go->GetComponent<eng::Collider2D>())
    if (col->enabled() != targetCollider) col->SetEnabled(targetCollider);
  if (entity && entity->health() != targetHealth) entity->SetHealth(targetHealth);
  auto sprites = go->GetComponentsInChildren<eng::SpriteRenderer>(false);
  if (!sprites.empty()) sprites.front()->flipX = targetFlipX;
  ApplyAnimatorState();
}

void ZQWorldSyncEntity::ApplyAuthoritative(const WorldEntityState& s) {
  targetPos = s.pos;
  targetRot = s.rot;
  targetScale = s.scale;
  targetHealth = s.health;
  targetActive = s.active;
  targetCollider = s.collider;
  targetVelocity = s.velocity;
  targetFlipX = s.flipX;
  targetAnimatorState = s.animatorState;
  targetAnimatorTime = s.animatorTime;
  // Until the first state arrives the targets hold mere defaults; this flag keeps
  // TryBuildLocalRequest and LateUpdate from using them.
  hasState = true;
  eng::GameObject* go = gameObject();
  if (entity) {
    if (go->activeSelf() != targetActive) go->SetActive(targetActive);
    ApplyTargetLooks();
  }
  eng::Transform& t = go->transform();
  auto snap = [&] {
    t.SetPosition({targetPos.x, targetPos.y, 0});
    t.SetRotation(targetRot);
    eng::Vector3 sc = t.localScale();
    t.SetLocalScale({targetScale.x, targetScale.y, sc.z});
  };
  if (animal) {
    eng::Vector3 p = t.position();
    // The limit is a squared distance: 36 means 6 units. A creature 5 units off (25) is left to
    // the easing in LateUpdate, one 7 units off (49) jumps.
    const float dx = targetPos.x - p.x, dy = targetPos.y - p.y;
    if (dx * dx + dy * dy > AnimalSnapDistanceSq) snap();
  } else {
    // Pose and velocity stay as they are until the grace ends, so a state sent before the request
    // was handled does not pull the object back. The targets and looks above are already taken.
    if (eng::Time::unscaledTime() < localGraceUntil) return;  // a local change is still in flight
    snap();
  }
  if (auto* rb = go->GetComponent<eng::Rigidbody2D>()) rb->SetVelocity(targetVelocity);
}

void ZQWorldSyncEntity::ApplyAnimatorState() {
  if (!animal || targetAnimatorState == 0) return;
  eng::Animator* an = nullptr;
  for (eng::Animator* a : gameObject()->GetComponentsInChildren<eng::Animator>(false))
    if (a->isActiveAndEnabled() && a->controller()) { an = a; break; }
  if (!an) return;
  eng::AnimatorStateInfo info = an->GetCurrentAnimatorStateInfo(0);
  if (info.fullPathHash == targetAnimatorState) {
    // The whole part of normalizedTime counts finished loops, so only the fraction is compared. As
    // degrees, a gap of 90 is a quarter of the cycle; within it the animation runs on instead of
    // being restarted.
    const float frac = info.normalizedTime - std::floor(info.normalizedTime);
    if (W::ShortestAngle(frac * 360, targetAnimatorTime * 360) <= 90) return;
  }
  an->Play(targetAnimatorState, targetAnimatorTime);
}

std::string ZQWorldSyncEntity::TryBuildLocalRequest() {
  if (!hasState || !entity) return {};
  eng::GameObject* go = gameObject();
  WorldEntityState now = W::Capture(entity);
  // Only a loss of health is worth a request; a gain, or a drop of 0.01 or less, is not.
  const bool dropped = now.health < targetHealth - 0.01f;
  bool changed = dropped;
  if (!animal) {
    const float dx = now.pos.x - targetPos.x, dy = now.pos.y - targetPos.y;
    const float sx = now.scale.x - targetScale.x, sy = now.scale.y - targetScale.y;
    // Squared limits again: 0.04 is a move of 0.2 units, 0.01 a scale change of 0.1. Creatures
    // skip this test because LateUpdate itself moves them.
    changed = changed || dx * dx + dy * dy > 0.04f || W::ShortestAngle(now.rot, targetRot) > 2 ||
              sx * sx + sy * sy > 0.01f || go->activeSelf() != targetActive || now.collider != targetCollider;
  }
  if (!changed) return {};
  // The reported values become the new baseline, so the next check does not ask for the same
  // change again.
  targetPos = now.pos;
  targetRot = now.rot;
  targetScale = now.scale;
  targetHealth = now.health;
  targetActive = now.active;
  targetCollider = now.collider;
  targetVelocity = now.velocity;
  targetFlipX = now.flipX;
  localGraceUntil = eng::Time::unscaledTime() + LocalGrace;
  return W::StateFields(now, 11);
}

void ZQWorldSyncEntity::LateUpdate() {
  if (!isReplica || !animal || !hasState || !gameObject()->activeInHierarchy()) return;
  // The share depends on elapsed time, not on frame count: a frame of 1/60 s covers 1 - exp(-1/3),
  // about 0.28 of the gap, and two frames of 1/120 s cover the same.
  const float a = std::clamp(1 - std::exp(-20 * eng::Time::unscaledDeltaTime()), 0.0f, 1.0f);
  eng::Transform& t = gameObject()->transform();
  eng::Vector3 p = t.position();
  eng::Vector2 np = Lerp({p.x, p.y}, targetPos, a);
  t.SetPosition({np.x, np.y, p.z + (0 - p.z) * a});
  t.SetRotation(LerpAngle(t.rotation(), targetRot, a));
  eng::Vector3 sc = t.localScale();
  eng::Vector2 ns = Lerp({sc.x, sc.y}, targetScale, a);
  t.SetLocalScale({ns.x, ns.y, sc.z});
  ApplyTargetLooks();
}
