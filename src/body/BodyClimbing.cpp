// The movement half of Body: grabbing a climbable path, moving along it each
// physics step and letting go.
#include <algorithm>

#include "body/Body.h"
#include "core/Sound.h"
#include "body/BodyMath.h"
#include "body/BodyServices.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/Climbable.h"

using body_math::Clamp01;

void Body::StartClimbing(Climbable* c) {
  if (!c || jumpCooldown > 0 || eng::Time::time() - c->lastStartedClimbing <= 1.25f || climbing()) return;
  Climbable::GrabInfo g = c->GetGrabInfo(eng::Vector2(transform().position()));
  // On the ground the climb lets go of a path farther than 0.75 at its next step
  // (HandleClimbing), so a reach from there is no grab: it would only keep the path from
  // being taken for 1.25 s, just as the walk toward it comes within the reach that holds.
  if (!(g.distance < (grounded ? 0.75f : 1.0f))) return;
  currentClimbable = c;
  onClimbable = true;
  climbableProgress = g.progress;
  climbVelocity = lastTimeStepVelocity.y;
  c->lastStartedClimbing = eng::Time::time();
  jumpCooldown = 0.5f;
  if (!c->climbSounds.empty()) {
    body_services::SoundRequest r;
    r.pos = eng::Vector2(transform().position());
    r.twoDimensional = true;
    r.pitchShift = true;
    body_services::PlaySound(
        c->climbSounds[static_cast<size_t>(Sound::Picks().Range(0, static_cast<int>(c->climbSounds.size())))], r);
  }
}

void Body::StopClimbing() {
  if (!climbing() && !onClimbable) return;
  climbableProgress = 0;
  currentClimbable.reset();
  onClimbable = false;
}

void Body::HandleClimbing() {
  Climbable* c = currentClimbable.get();
  if (!c) {
    onClimbable = false;
    return;
  }
  if (!standing || !rb) {
    StopClimbing();
    return;
  }
  const float f = eng::Time::fixedDeltaTime();
  const eng::Vector2 pos = eng::Vector2(transform().position());
  if (eng::Vector2::Distance(pos, c->GetPositionAtDistance(climbableProgress)) > 0.75f) {
    climbableProgress = c->GetGrabInfo(pos).progress;
    climbVelocity *= 0.5f;
    if (grounded) {
      StopClimbing();
      return;
    }
  }
  if (moveDir.y > -0.1f || climbVelocity > -6) {
    float target = moveDir.y * 12 * legSpeedMult() - c->downwardsVelocity;
    climbVelocity += (target - climbVelocity) * Clamp01(climbVelocity <= -12 ? f * 2 : f * 7);
  } else {
    climbVelocity += f * 0.7f * eng::Physics2D::gravity().y;  // a free slide
  }
  climbableProgress += climbVelocity * f;
  if (climbableProgress >= c->totalLength) {
    climbableProgress = c->totalLength;
    climbVelocity = 0;
  }
  if (climbableProgress > 0) {
    rb->SetVelocity({0, climbVelocity});
    rb->MovePosition(c->GetPositionAtDistance(climbableProgress));
  } else {
    StopClimbing();
  }
}
