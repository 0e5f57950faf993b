// The quality-of-life melee aim: a swing of the player's body turns toward
// the nearest creature within its reach.
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/ZQPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "items/AttackInfo.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"

// Replaces body->targetLookPos with the centre of the nearest animal the swing can reach, or
// leaves it untouched when none qualifies. Only the body followed by the main camera is helped,
// while conscious and off cooldown.
void ZQQoLMobileRuntime::AssistAnimalAttack(Body* body, const AttackInfo* attack) {
  if (!Active() || !AnimalAttackAssist() || !attack || !body) return;
  if (!PlayerCamera::main || PlayerCamera::main->body != body) return;
  if (!body->conscious() || body->attackCooldown > 0) return;
  // Written as !(x > 0) so that a NaN distance or damage is refused as well as zero and negative
  // ones.
  if (!(attack->distance > 0) || !(attack->damage > 0) || !(attack->unarmed || attack->physicalSwing)) return;
  Limb* torso = body->limb(1);
  if (!torso) return;
  const eng::Vector2 o(torso->transform().position());
  eng::Vector2 d = body->targetLookPos - o;
  d = d.magnitude() > 1e-5f ? d.normalized() : eng::Vector2{};
  // A look point on top of the torso gives a zero vector, so the facing side supplies the
  // direction of the cast.
  if (d.x * d.x + d.y * d.y < 1e-4f) d = {body->isRight ? 1.0f : -1.0f, 0};
  const uint32_t layers = ~(1u << eng::LayerMask::NameToLayer("Ignore Raycast"));
  const float angle = std::atan2(d.y, d.x) * 57.29578f;
  bool found = false;
  eng::Vector2 best{};
  float bestDist = 0;
  // The box is turned to the aim, with its 2.15 side along the swing and its 1.35 side across it.
  for (const auto& hit : eng::Physics2D::BoxCastAll(o, {2.15f, 1.35f}, angle, d, attack->distance, layers)) {
    eng::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
    const BuildingEntity* be = go ? go->GetComponent<BuildingEntity>() : nullptr;
    if (!be || !be->animal || be->cantHit) continue;
    const eng::Vector2 p = hit.collider ? hit.collider->bounds().center() : eng::Vector2(go->transform().position());
    const float dist = (p - o).magnitude();
    // Distance runs to the collider's centre, not to the point of contact, and the first of two
    // equal distances stays.
    if (found && !(dist < bestDist)) continue;
    found = true;
    best = p;
    bestDist = dist;
  }
  if (found) body->targetLookPos = best;
}
