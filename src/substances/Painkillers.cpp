/*
 * Advances a body's opiate state by one time step and applies the result to that body. Reception
 * is taken from amount and tolerance before either moves, the felt value follows it, and only then
 * do the two decay and the effects apply.
 */
#include "substances/Painkillers.h"

#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/SleepingPills.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {
// Moves by at most step and never passes the target, so values land on it exactly. Step must not
// be negative.
float Toward(float v, float target, float step) {
  return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// The further clearance of a large amount: each threshold adds its rate.
constexpr std::pair<float, float> kClearance[] = {{100, 0.05f},  {130, 0.07f}, {160, 0.09f}, {195, 0.11f},
                                                  {235, 0.13f},  {260, 0.15f}, {300, 0.18f}};
}  // namespace

void Painkillers::Awake() { body = GetComponent<Body>(); }

void Painkillers::Update() { Step(eng::Time::deltaTime()); }

void Painkillers::Step(float dt) {
  if (!body) body = GetComponent<Body>();
  opiateReception = opiateAmount - opiateTolerance;
  antagonistAmount = std::max(0.0f, antagonistAmount - dt);
  actualOpiateReception = Toward(actualOpiateReception, opiateReception, 5 * dt);

  // Tolerance builds twice as fast as it fades, faster still at the extremes.
  opiateTolerance = Toward(opiateTolerance, opiateAmount, (opiateTolerance < opiateAmount ? 0.08f : 0.04f) * dt);
  if (opiateReception > 45) opiateTolerance = Toward(opiateTolerance, opiateAmount, 0.022f * dt);
  if (opiateReception < -30) opiateTolerance = Toward(opiateTolerance, opiateAmount, 0.025f * dt);
  opiateTolerance = std::max(opiateTolerance, 0.0f);
  // This floor also keeps the removal test below from succeeding.
  if (permanent) opiateTolerance = std::max(opiateTolerance, 40.0f);

  opiateAmount = Toward(opiateAmount, 0, 0.059f * dt);
  // The rates add up: at 170 the first three apply, 0.05 + 0.07 + 0.09 = 0.21 per second, on top
  // of the base 0.059.
  for (auto [above, rate] : kClearance)
    if (opiateAmount > above) opiateAmount = std::max(0.0f, opiateAmount - rate * dt);
  if (antagonistAmount > 0) opiateAmount = Toward(opiateAmount, 0, 8 * dt);

  const float r = actualOpiateReception;
  if (body) {
    if (r > 0)
      for (Limb* l : body->limbs)
        if (l) l->pain -= 0.3f * r * dt;
    // The floor of -80 is reached at a reception of about -48.
    body->opiateHappiness = r > 0 ? r : std::max(1.66f * r, -80.0f);
    if (r > 30) body->energy -= 0.0025f * r * dt;
    if (r > 5 && body->happiness > -60) body->happiness += 0.00003f * r * dt;
    if (r < -16) body->sicknessAmount += 0.09f * dt;
    if (r < -15 && body->sleeping && body->energy > 45 && !body->GetComponent<SleepingPills>()) body->WakeUp();
    if (r < -34) body->TryStartFibrillation(true);
  }

  // Exact comparison with zero works because Toward and std::max clamp to it.
  if (opiateAmount == 0 && opiateTolerance == 0) {
    if (body) body->opiateHappiness = 0;
    eng::Engine::Destroy(this);
  }
}
