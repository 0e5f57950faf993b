// The body's jump as the physiology's events need it: a ground jump.
#include "body/Body.h"
#include "engine/physics/Rigidbody2D.h"

void Body::Jump() {
  if (!standing || !grounded || jumpCooldown > 0 || !movingAllowed || !rb) return;
  eng::Vector2 v = rb->velocity();
  v.y = actualJumpSpeed();
  rb->SetVelocity(v);
}
