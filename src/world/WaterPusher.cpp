#include "world/WaterPusher.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

void WaterPusher::OnTriggerStay2D(eng::Collider2D* other) {
  if (!other) return;
  eng::Rigidbody2D* rb = other->attachedRigidbody();
  if (!rb) return;
  constexpr float kPull = 0.1f;
  eng::Vector2 v = rb->velocity();
  rb->SetVelocity(v + (direction * desiredSpeed - v) * kPull);
}
