#include "body/AnimBody.h"

#include <cmath>

#include "body/Body.h"

void AnimBody::Footstep(bool) {
  if (!body || !body->standing || !body->grounded) return;
  float speed = horizontalSpeed ? std::fabs(horizontalSpeed()) : 0.0f;
  if (speed > 2 && footStep) footStep(0.5f);
}

void AnimBody::FootstepForced(bool) {
  if (body && body->standing && body->grounded && footStep) footStep(0.5f);
}
