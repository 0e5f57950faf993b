/*
 * Swells its object over a quarter second, collapses it, then destroys it at one second.
 */
#include "creatures/CrystalDeathAnimation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

// Peaks near 1.1 at t = 0.42, then reaches 0 at t = 1.
float CrystalDeathAnimation::ScaleAt(float t) {
  return std::min(1.0f, std::max(0.0f, 4 * t)) * (1 - t * t * (2.70158f * t - 1.70158f));
}

void CrystalDeathAnimation::Update() {
  time += eng::Time::deltaTime();
  if (time >= 1) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  const float s = ScaleAt(time);
  transform().SetLocalScale({s, s, s});
}
