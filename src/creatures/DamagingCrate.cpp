/*
 * Remembers the object's velocity each frame and turns it into harm when the object strikes
 * something. A contact passes a speed gate, then splits by type: types 0 and -1 act on the body
 * and stay armed, while the others resolve a limb, wound it and remove this component. Damage
 * scales with the remembered speed, so Update has to run before the contact.
 */
#include "creatures/DamagingCrate.h"

#include <algorithm>
#include <cstdio>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "substances/LiquidAffect.h"
#include "port/touch/ZQHaptics.h"

void DamagingCrate::Awake() { rb = GetComponent<eng::Rigidbody2D>(); }

void DamagingCrate::Start() {
  if (!GetComponent<LiquidAffect>()) gameObject()->AddComponent<LiquidAffect>();
}

void DamagingCrate::Update() {
  // Kept for the contact handler: by the time it runs, the solver has already changed the body's
  // own velocity.
  if (rb) prevFrameSpeed = rb->velocity();
}

void DamagingCrate::OnCollisionEnter2D(const eng::Collision2D& c) {
  const float s = prevFrameSpeed.magnitude();
  if (!(s > kMinSpeed) || !c.collider || !c.collider->gameObject()) return;
  eng::GameObject* other = c.collider->gameObject();
  Body* ob = other->GetComponentInParent<Body>();
  ZQHaptics::FallingHazardImpact(hazard::Pos2(transform()), s, rb ? rb->mass() : 10.0f, ob != nullptr);
  if (!ob)
    if (auto* l = other->GetComponent<Limb>()) ob = l->body;
  if (type == 0) {
    if (ob && transform().position().y > other->transform().position().y) {
      Sound::Play("bodyFall4", hazard::Pos2(transform()));
      ob->consciousness = 0;
    }
    return;
  }
  if (type == -1) {
    if (ob) {
      Sound::Play("bodyFall4", hazard::Pos2(transform()));
      ob->liquidSlipTime += 0.7f;
    }
    return;
  }
  const eng::Vector2 at = c.contactCount() > 0 ? c.GetContact(0).point : hazard::Pos2(other->transform());
  Limb* limb = Body::LimbFromObject(other, at);
  const float rel = c.relativeVelocity.magnitude();
  if (!limb || !limb->body || !(rel > kMinSpeed)) return;
  Body& b = *limb->body;
  {
    char detail[48];
    std::snprintf(detail, sizeof detail, "impact speed %.1f", rel);
    ZQDirectDeathCauseTracker::Record(&b, "Falling object", type == 1 ? "Falling crate" : "Falling stalactite", rel, detail);
  }
  // The floor keeps the divisions finite and caps the damage at ten times the unarmoured amount.
  const float a = std::max(0.1f, limb->GetArmorReduction());
  if (type == 1) {
    if (limb->isHead) b.consciousness -= 80 / a;
    // At speed 20 and reduction 1 a crate takes 15 muscle and 20 skin; a stalactite takes 25 and
    // 12, so it strikes deeper.
    limb->muscleHealth -= s * 0.75f / a;
    limb->skinHealth -= s / a;
    limb->bleedAmount += s * 0.1f / a;
    limb->DamageWearables(0.1f);
  } else {
    if (limb->isHead) b.consciousness -= 100 / a;
    limb->muscleHealth -= s * 1.25f / a;
    limb->skinHealth -= s * 0.6f / a;
    limb->bleedAmount += s * 0.05f / a;
    // The two rolls are independent: above 45 a limb can be both dislocated and broken, a one in
    // four chance.
    if (eng::Random::value() < 0.5f && s > 25) limb->Dislocate();
    if (eng::Random::value() < 0.5f && s > 45) limb->BreakBone();
    limb->DamageWearables(0.25f);
  }
  Sound::Play(stalactiteHitSound, {}, true);
  b.Ragdoll();
  // Removes the component alone, so the object stays but hurts nobody again.
  eng::Engine::Destroy(this);
}
