// The movement half of Body: going limp, standing up, crawling on the
// ground while limp, and small lookups of limbs.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "world/GroundLayer.h"

void Body::Ragdoll() {
  shock = std::max(shock, 20.0f);
  if (!standing) return;
  for (Limb* l : limbs) {
    if (!l || !l->rb) continue;
    l->rb->SetSimulated(true);
    l->rb->SetVelocity(lastTimeStepVelocity);
  }
  standing = false;
  if (rb) rb->SetMass(0.01f);
  if (col) col->SetEnabled(false);
}

void Body::Stand(bool force) {
  if (!force && (standing || !(brainHealth > 0) || !(consciousness > 30) || !(shock < 10) ||
                 !(legSpeedMult() > 0.01f) || !hasLegs))
    return;
  if (Limb* low = limbs[2]) accelRot = 0.6f * eng::mathf::DeltaAngle(0, low->transform().rotation());
  eng::Vector2 v = baseLimb && baseLimb->rb ? baseLimb->rb->velocity() : eng::Vector2{};
  for (Limb* l : limbs)
    if (l && l->rb) l->rb->SetSimulated(false);
  eng::Vector3 p = transform().position();
  const float h = col ? col->size().y : origColSize.y;
  p.y += 0.4f * h;
  transform().SetPosition(p);
  standing = true;
  if (rb) {
    rb->SetMass(baseMass > 0 ? baseMass : 1);
    rb->SetVelocity(v);
  }
  if (col) col->SetEnabled(true);
  crouchAmount = 1;
  // The rig starts over from its standing state.
  if (bodyAnimator) bodyAnimator->Play("Grounded");
  if (armsAnimator) armsAnimator->Play("Grounded");
  eng::RaycastHit2D hit =
      eng::Physics2D::Raycast(eng::Vector2(p), {0, -1}, 0.5f * origColSize.y, GroundMask());
  if (hit) {
    float d = 0.5f * origColSize.y - hit.distance;
    p.y += d;
    transform().SetPosition(p);
    visualBodyOffset.y -= d;
    // The limbs keep their place over the floor while the body rises under them.
    for (Limb* l : limbs)
      if (l) l->transform().SetPosition(l->transform().position() - eng::Vector3{0, d, 0});
  }
  // The limbs blend from where they lay even when the ray finds no floor (the
  // base limb lying on another limb, a fall): otherwise they would jump upright.
  standLerpTime = 0;
  bodyLerpFromRagdoll = true;
  SetLimbCollisionType(1);
}

void Body::SetLimbCollisionType(int mode) {
  for (Limb* l : limbs)
    if (l && l->rb)
      l->rb->SetCollisionDetectionMode(mode == 1 ? eng::CollisionDetectionMode2D::Continuous
                                                 : eng::CollisionDetectionMode2D::Discrete);
  currentLimbCollisionMode = mode;
}

eng::Routine Body::Crawl() {
  float remaining = 0.1f;
  while (remaining > 1e-5f) {
    remaining -= eng::Time::fixedDeltaTime();
    if (Limb* low = limbs[2]; low && low->rb) {
      low->rb->AddForce({6000 * moveDir.x, 3500 * legSpeedMult()});
      low->rb->SetVelocity(low->rb->velocity() * 0.95f);
    }
    co_await eng::NextFixedStep();
  }
}

Limb* Body::GetTopOfExtremity(const Limb* limb) const {
  for (int i = 3; i < kLimbCount; ++i)
    if (limbs[static_cast<size_t>(i)] == limb) return limbs[static_cast<size_t>(3 + (i - 3) / 3 * 3)];
  return nullptr;
}

Limb* Body::GetClosestLimb(eng::Vector2 pos) const {
  Limb* best = limbs[0];
  float bestD = 999999;
  for (Limb* l : limbs) {
    if (!l || l->dismembered) continue;
    float d = eng::Vector2::Distance(eng::Vector2(l->transform().position()), pos);
    if (d < bestD) {
      bestD = d;
      best = l;
    }
  }
  return best;
}

Limb* Body::LimbFromObject(eng::GameObject* obj, eng::Vector2 pos) {
  if (!obj) return nullptr;
  if (Limb* l = obj->GetComponent<Limb>()) return l;
  if (Body* b = obj->GetComponent<Body>()) return b->GetClosestLimb(pos);
  return nullptr;
}
