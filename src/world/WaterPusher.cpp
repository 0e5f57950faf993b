/*
 * Runs on each physics step for a collider inside the trigger: it draws the body's velocity toward
 * the current, and for the player without scuba gear also wears down the values that end in a
 * fall.
 */
#include "world/WaterPusher.h"

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PlayerCamera.h"

void WaterPusher::OnTriggerStay2D(eng::Collider2D* other) {
  if (!other) return;
  eng::Rigidbody2D* rb = other->attachedRigidbody();
  if (!rb) return;
  const bool lenient = ZQQoLMobileRuntime::Active() && ZQQoLMobileRuntime::LenientWater();
  Body* player = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  const bool isPlayer = player && player->gameObject() && other->gameObject() == player->gameObject();
  const float y = transform().position().y;
  float depth = 0;
  if (isPlayer) {
    const float half = player->col ? player->col->size().y * 0.5f : 0;
    // Depth is measured from the player's feet to this object: feet 2 units below give 0.52. The
    // lenient limit of 0.4 lies at 1.25 units.
    depth = (y - (player->transform().position().y - half)) * 0.16f + 0.2f;
    // Shallow flow leaves the player be in the lenient mode.
    if (lenient && eng::mathf::Clamp01(depth) < 0.4f) return;
  }
  const eng::Vector2 v = rb->velocity();
  // A tenth of the gap is closed per step, so a resting body gets 1.5 of the 15 at first and never
  // overshoots.
  rb->SetVelocity(v + (direction * desiredSpeed - v) * (lenient ? 0.05f : 0.1f));
  if (!isPlayer || player->hasScubaGear) return;
  const float dt = eng::Time::fixedDeltaTime();
  const float above = y > player->transform().position().y ? 1.0f : 0.5f;
  player->liquidSlipTime = eng::mathf::MoveTowards(player->liquidSlipTime, 0.9f, (lenient ? 0.5f : 0.75f) * dt * above);
  // The clamp keeps a negative depth from refilling the bar.
  player->liquidRagdollBar -= (lenient ? 0.25f : 0.5f) * eng::mathf::Clamp01(depth) * dt;
  if (player->liquidRagdollBar <= 0) {
    player->Ragdoll();
    player->shock = 30;
  }
}
