/*
 * Turns kicks into a camera offset that springs back to zero. Shake and Velocity add to the
 * velocity, and Step consumes the banked time in slices of 1/60 s, so the motion is the same at
 * any frame rate.
 */
#include "player/Shaker.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "body/BodyServices.h"

void Shaker::Update() { Step(eng::Time::unscaledDeltaTime()); }

void Shaker::Step(float dt) {
  constexpr float kStep = 1.0f / 60.0f;
  timesToUpdate = std::min(timesToUpdate + dt, 1.0f);
  // The remainder waits for the next call: 0.04 s runs two steps and leaves about 0.0067 s.
  while (timesToUpdate > kStep) {
    timesToUpdate -= kStep;
    eng::Vector2 damped = velocity / (62.0f / 60.0f);
    pos = pos + velocity * (1.5f / 60.0f);
    // Pulls towards -50 times the offset just moved, so the order of these lines matters.
    velocity = damped + (pos * -50.0f - damped) * (7.0f / 60.0f);
  }
}

void Shaker::Shake(float amount) {
  // The camera-impact cue decides itself: none below 45, an impact below 350, else an explosion.
  body_services::Haptic("CameraImpact", {amount});
  eng::Vector2 dir = eng::Random::insideUnitCircle();
  float len = dir.magnitude();
  dir = len <= 1e-5f ? eng::Vector2{} : dir / len;
  velocity = velocity + dir * amount;
  if (amount > 50) pos = pos + eng::Random::insideUnitCircle();
}
