/*
 * Watches the building's health and bursts once when it drops under the threshold. The burst
 * affects a player in reach, then changes the description, particles, sound and sprite whether or
 * not anyone was near.
 */
#include "world/ColdPuffScript.h"

#include "body/Body.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/BuildingEntity.h"

void ColdPuffScript::Start() {
  if (!build) build = GetComponent<BuildingEntity>();
}

void ColdPuffScript::Update() {
  if (!blown && build && build->health() < kBlowBelow) Blow();
}

void ColdPuffScript::Blow() {
  // Update tests this flag, so setting it keeps the burst from repeating while health stays low.
  blown = true;
  const eng::Vector2 at = hazard::Pos2(transform());
  if (Body* b = hazard::PlayerBody(); b && hazard::DistanceToPlayer(transform()) < kReach) {
    b->temperature -= 8;
    b->snowAmount = 100;
    if (b->talker) b->talker->Talk("...", nullptr, false, false);
    // Added to the current velocity, so a player falling at 5 ends up rising at 7.
    if (b->rb) b->rb->SetVelocity(b->rb->velocity() + eng::Vector2{0, 12});
  }
  if (build) build->description = Locale::GetBuilding("coldpuffdsc2");
  if (eng::GameObject* p = eng::Templates::Instantiate(kParticle, eng::Vector3{at.x, at.y, 0}, 0))
    eng::Engine::Destroy(p, 10);
  Sound::Play("puff", at);
  if (auto* sr = GetComponent<eng::SpriteRenderer>(); sr && openSprite) sr->sprite = openSprite;
}
