#include "body/ChilledLimb.h"

#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

void ChilledLimb::Awake() { lim = GetComponent<Limb>(); }

void ChilledLimb::Update() { Step(eng::Time::deltaTime()); }

void ChilledLimb::Step(float dt) {
  if (!lim || pendingDestroy()) return;
  timeLeft -= dt;
  // MuscleHealRate is already this frame's amount, so the bonus shrinks with the frame time.
  lim->muscleHealth += lim->MuscleHealRate() * dt * 2;
  lim->pain -= 1.5f * dt;
  if (timeLeft <= 0) eng::Engine::Destroy(this);
}
