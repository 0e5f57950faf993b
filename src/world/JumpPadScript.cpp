/*
 * Launches what touches the pad, then waits out a cooldown. OnCollisionEnter2D sorts the incoming
 * rigidbody into whole body, limb or other object, while Update fades the light, counts the
 * cooldown down and blinks the child sprite. The whole-body case starts no cooldown, because the
 * limbs that touch next must still be able to trigger the launch.
 */
#include "world/JumpPadScript.h"

#include <cmath>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerCamera.h"

void JumpPadScript::Start() {
  if (!light) light = GetComponentInChildren<eng::Light2D>(true);
  if (!child && transform().childCount() > 0)
    child = transform().GetChild(0)->gameObject()->GetComponent<eng::SpriteRenderer>();
}

void JumpPadScript::Update() {
  const float dt = eng::Time::deltaTime();
  if (light) light->intensity = std::max(0.0f, light->intensity - 3 * dt);
  if (child) {
    // The parity flips every 0.2 seconds: at 1.1 s the product 5.5 truncates to 5, which is odd,
    // so a recharging pad hides the sprite.
    const bool blinkOn = static_cast<long>(std::trunc(eng::Time::time() * 5)) % 2 == 0;
    child->SetEnabled(cooldown <= 0 || blinkOn);
  }
  cooldown -= dt;
}

void JumpPadScript::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (disabled || cooldown > 0) return;
  eng::Rigidbody2D* other = c.rigidbody;  // the incoming body; `otherRigidbody` is the pad's own
  if (!other || other->isKinematic()) return;
  eng::GameObject* go = other->gameObject();
  if (Body* b = go->GetComponent<Body>()) {
    b->Ragdoll();  // its limbs, touching the pad next, launch it
    return;
  }
  if (light) light->intensity = 1;
  const eng::Vector3 p = transform().position();
  if (Limb* limb = go->GetComponent<Limb>(); limb && limb->body) {
    for (Limb* l : limb->body->limbs) {
      if (!l || !l->rb) continue;
      // The limbs share one upward speed and keep their own sideways speed, so the body rises as a
      // whole.
      l->rb->SetVelocity({l->rb->velocity().x, kLimbLaunchSpeed});
    }
    limb->body->Scream();
    Sound::Play("jumppad", {p.x, p.y});
    cooldown = kCooldown;
    body_services::Haptic("JumpPad");
    if (PlayerCamera::main) PlayerCamera::main->shaker.Shake(70);
    return;
  }
  other->AddForce({0, kImpulse}, eng::ForceMode2D::Impulse);
  Sound::Play("jumppad", {p.x, p.y});
  cooldown = kCooldown;
}
