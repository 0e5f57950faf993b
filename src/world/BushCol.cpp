/*
 * Plays a rustle when a rigidbody enters the trigger and uses a countdown to space the sounds.
 */
#include "world/BushCol.h"

#include "core/Sound.h"
#include "engine/core/Random.h"
#include "engine/core/GameObject.h"
#include "engine//core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

void BushCol::Update() { time -= eng::Time::deltaTime(); }

void BushCol::OnTriggerEnter2D(eng::Collider2D* other) {
  eng::Rigidbody2D* rb = other ? other->attachedRigidbody() : nullptr;
  // The timer must be below zero, not just at it, so a new bush stays silent until its first
  // Update.
  if (!rb || time >= 0) return;
  time = kCooldown;
  const eng::Vector3 p = transform().position();
  if (rb->velocity().magnitude() > kBigSpeed) Sound::Play("bushbig", {p.x, p.y});
  else Sound::Play("bush" + std::to_string(Sound::Picks().Range(1, 6)), {p.x, p.y});
}
