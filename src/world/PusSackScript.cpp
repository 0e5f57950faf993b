/*
 * Watches the health of the building entity on the same object at each draw and bursts once. Start
 * finds that entity, the draw callback tests health and the flag, and Break makes the effects,
 * then splatters the player if close enough.
 */
#include "world/PusSackScript.h"

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"

void PusSackScript::Start() {
  if (!build) build = GetComponent<BuildingEntity>();
}

void PusSackScript::OnWillRenderObject() {
  if (!broke && build && build->health() < kBreakBelow) Break();
}

// The flag is tested by the caller, not here, so a direct call bursts again. Sound, blood and
// sludge come before the player test and happen with nobody near.
void PusSackScript::Break() {
  broke = true;
  if (auto* sr = GetComponent<eng::SpriteRenderer>(); sr && breakSprite) sr->sprite = breakSprite;
  const eng::Vector2 at = hazard::Pos2(transform());
  Sound::Play("gore", at);
  eng::Templates::Instantiate("BloodExplosion", eng::Vector3{at.x, at.y, 0}, 0);
  if (FluidManager::main) FluidManager::main->SetLiquid(at, kRedSludge);
  Body* b = hazard::PlayerBody();
  if (!b || hazard::DistanceToPlayer(transform()) >= kReach) return;
  b->dirtyness += 10;
  b->eyeScareTime = 1.5f;
  // Added to the current velocity: a fall at -10 becomes a rise at 18.
  if (b->rb) b->rb->SetVelocity(b->rb->velocity() + eng::Vector2{0, 28});
  for (Limb* l : b->limbs) {
    if (!l) continue;
    // A severed limb is splattered only now and then.
    if (l->dismembered && !(eng::Random::Range(0.0f, 1.0f) <= 0.1f)) continue;
    l->furBloodAmount += eng::Random::Range(0.1f, 1.0f);
  }
}
