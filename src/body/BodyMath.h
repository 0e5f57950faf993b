#pragma once
// Small helpers shared by the body's physiology files.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/TextUtil.h"
#include "world/WorldGeneration.h"

namespace body_math {

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0, 1); }
// Moves v toward target by at most step, without passing it.
inline float Toward(float v, float target, float step) {
  if (v < target) return std::min(v + step, target);
  return std::max(v - step, target);
}
inline bool Chance(float p) { return eng::Random::value() < p; }
// The body's per-frame steps pause while a layer is generated or a cutscene runs.
inline bool WorldPaused() {
  const WorldGeneration* w = WorldGeneration::world;
  return w && (w->generatingWorld || w->cutsceneActive);
}
// Nearest whole number, halves to even (what the player sees).
inline long long Nearest(float v) { return static_cast<long long>(eng::RoundHalfEvenF(v)); }

}  // namespace body_math
