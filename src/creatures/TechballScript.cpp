/*
 * Holds the body frozen until the player comes within kWakeDistance, then adds a random kick to
 * its velocity at random intervals; nothing here puts it back to sleep.
 */
#include "creatures/TechballScript.h"

#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

void TechballScript::Start() {
  rb = GetComponent<eng::Rigidbody2D>();
  if (rb) rb->SetConstraints(eng::RigidbodyConstraints2D::FreezeAll);
}

void TechballScript::Update() {
  // The countdown also runs while dormant, so the first hop can come on the waking frame.
  timeBeforeJump -= eng::Time::deltaTime();
  if (!rb) return;
  if (!awake_ && hazard::DistanceToPlayer(transform()) < kWakeDistance) {
    awake_ = true;
    rb->SetConstraints(0);
  }
  if (!awake_ || timeBeforeJump >= 0) return;
  const eng::Vector2 kick = eng::Random::insideUnitCircle();
  rb->SetVelocity(rb->velocity() + kick * 20.0f);
  timeBeforeJump = eng::Random::Range(0.25f, 1.75f);
  Sound::Play("techbounce", hazard::Pos2(transform()), false, true, gameObject(), kick.magnitude());
}
