/*
 * Each step moves currentAmount toward amount by at most 5 a second while amount itself drains,
 * then works out the effects on the body from currentAmount.
 */
#include "body/Antidepressants.h"

#include <algorithm>

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void Antidepressants::Awake() { body = GetComponent<Body>(); }

void Antidepressants::TakeDose(float amt) {
  amount += amt;
  if (eng::Random::value() < 0.3f && body) body->sicknessAmount += 30;
}

void Antidepressants::Update() { Step(eng::Time::deltaTime()); }

void Antidepressants::Step(float dt) {
  if (!body || pendingDestroy()) return;
  currentAmount = currentAmount < amount ? std::min(currentAmount + 5 * dt, amount) : std::max(currentAmount - 5 * dt, amount);
  if (amount <= 0) {
    body->antidepressantHappiness = 0;
    eng::Engine::Destroy(this);
    return;
  }
  amount -= 0.185f * dt;
  // Pulls against the raw mood, at full strength from about 60 up: a mood of -50 then gives +30, a
  // mood of 50 gives -30.
  body->antidepressantHappiness = -body->happiness * 0.6f * std::clamp(currentAmount * 0.0166f, 0.0f, 1.0f);
  body->happiness += currentAmount * 0.00003f * dt;
  if (currentAmount >= 250) body->overdoseIndex = 2;
}
