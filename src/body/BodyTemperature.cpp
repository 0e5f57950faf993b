// Core temperature (heat exchange with the air once a second) and radiation sickness.
#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "substances/LiquidAffect.h"
#include "substances/Painkillers.h"
#include "world/WorldGeneration.h"
#include "body/BodyMath.h"

using namespace body_math;

namespace {
constexpr float kBaseTemperatureLerpRate = 0.003f;
}  // namespace

// The exchange runs in steps of at least a second with fixed amounts, while the harm of a high
// fever at the end is applied each frame, scaled by dt.
void Body::HandleBodyTemperature(Painkillers* pnk) {
  if (WorldPaused()) return;
  const float now = eng::Time::time();
  // Without a layer there is no air to exchange heat with, and no heat step.
  if (WorldGeneration::world && now - tempCheckTime >= 1) {
    // Set to now rather than moved on by 1, so a long frame causes one step and no catching up.
    tempCheckTime = now;
    const float I = GetTotalInsulation();
    const float A = WorldGeneration::world->ambientTemperature;
    temperature += Clamp01(kBaseTemperatureLerpRate / I) * (A - temperature);
    // The body's own warmth is full from energy 30 upward; energy 10 gives 0.8 and energy 0 gives
    // 0.7. Opiates lower it further, by 0.1 at a reception of 20.
    float m = 1 - Clamp01(0.3f - energy / 100);
    if (pnk && pnk->actualOpiateReception > 0) m -= 0.005f * pnk->actualOpiateReception;
    temperature += 0.04f * m;
    // Sweat builds up to 20 per degree above 37.5, so at 38 it stops at 10; the next line cools by
    // wetness, whatever its source.
    if (temperature > 37.5f && canSweat && wetness < (temperature - 37.5f) * 20) wetness += 1;
    temperature -= 0.001f * wetness;
    // The floor of 0.3 leaves some shivering warmth even at hunger 0.
    if (temperature < 36.5f) temperature += m * std::max(hunger / 100, 0.3f) * 0.03f;
    if (temperature < 32) {
      hunger -= 0.035f;
      temperature += 0.01f;
    }
    if (hasGills && bodyAffect && bodyAffect->wasWater) temperature += (37 - temperature) * 0.15f;
  }
  const float dt = eng::Time::deltaTime();
  if (temperature > 42) brainHealth -= 0.5f * dt;
  if (temperature > 41) bloodVolume -= 0.15f * dt;
}

// The level sets how far each harm may go as well as how fast it comes, so a mild sickness levels
// off.
void Body::HandleRadiationSickness() {
  if (WorldPaused()) return;
  if (radiationSickness <= 0) {
    radiationSickness = 0;
    return;
  }
  const float dt = eng::Time::deltaTime();
  // Nausea climbs to 0.4 of the level and no further: radiation 50 stops adding at 20.
  if (sicknessAmount < 0.4f * radiationSickness)
    sicknessAmount += Clamp(0.45f * dt, 0, Clamp01(radiationSickness - sicknessAmount));
  brainHealth -= dt * radiationSickness * 0.0003f;
  if (radiationSickness > 30)
    for (Limb* l : limbs)
      if (l && !l->fitted() && l->skinHealth > 100 - 0.5f * radiationSickness) l->skinHealth -= 0.2f * dt;
  if (radiationSickness > 10) bloodVolume -= dt * radiationSickness * 0.00025f;
  thirst -= dt * radiationSickness * 0.0002f;
  for (Limb* l : limbs) {
    if (!l || l->fitted()) continue;
    // At radiation 60 muscle is worn down to 70 and pain is raised to 18; fitted limbs are spared.
    if (l->muscleHealth > 100 - 0.5f * radiationSickness) l->muscleHealth -= 0.2f * dt;
    if (l->pain < 0.3f * radiationSickness) l->pain += 2 * dt;
  }
  // Fades by about 2 points a minute, so a full 100 lasts some 50 minutes.
  radiationSickness = Clamp(radiationSickness - 0.033f * dt, 0, 100);
}
