/*
 * Counts the dose down by frame time, marks an overdose while it exceeds the threshold, and
 * removes the component once nothing is left.
 */
#include "body/SleepingPills.h"

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "substances/Painkillers.h"

void SleepingPills::Awake() { body = GetComponent<Body>(); }

void SleepingPills::Update() { Step(eng::Time::deltaTime()); }

float SleepingPills::OverdoseThreshold() const {
  const Painkillers* p = GetComponent<Painkillers>();
  // Opiate reception above 15 lowers the limit sixfold.
  return (p && p->actualOpiateReception > 15) ? 150.0f : 900.0f;
}

void SleepingPills::Step(float dt) {
  if (!body || pendingDestroy()) return;
  amount -= dt;
  if (body->sleeping) {
    wasSleeping = true;
  } else if (wasSleeping) {
    wasSleeping = false;
    // Happens once per waking, because the flag is cleared first: 400 seconds become 300.
    amount *= 0.75f;
  }
  if (amount > OverdoseThreshold()) body->overdoseIndex = 2;
  if (amount <= 0) eng::Engine::Destroy(this);
}
