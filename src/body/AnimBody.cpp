/*
 * Receives the two footstep messages and calls Body::FootStep for those whose conditions hold.
 */
#include "body/AnimBody.h"

#include <any>
#include <cmath>

#include "body/Body.h"
#include "engine/physics/Rigidbody2D.h"

void AnimBody::Footstep(bool) {
  if (!body || !body->standing || !body->grounded || !body->rb) return;
  if (std::fabs(body->rb->velocity().x) > 2) body->FootStep(0.5f);
}

void AnimBody::FootstepForced(bool) {
  if (body && body->standing && body->grounded) body->FootStep(0.5f);
}

void AnimBody::Awake() {
  // The pointer form of any_cast gives null for an empty or non-bool payload, which then counts as
  // false instead of throwing.
  auto backFoot = [](const std::any& v) {
    const bool* b = std::any_cast<bool>(&v);
    return b && *b;
  };
  HandleMessage("Footstep", [this, backFoot](const std::any& v) { Footstep(backFoot(v)); });
  HandleMessage("FootstepForced", [this, backFoot](const std::any& v) { FootstepForced(backFoot(v)); });
}
