// The per-frame timers and decays and the main vital step of Body.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/SleepingPills.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "substances/Painkillers.h"
#include "world/RunSettingSlots.h"
#include "world/WorldGeneration.h"
#include "body/BodyMath.h"

using namespace body_math;

namespace {
// Linear map of v from a..b onto c..d, not clamped.
float MapLinear(float v, float a, float b, float c, float d) { return c + (v - a) / (b - a) * (d - c); }
// fmod keeps the sign, so one correction is enough to land in -180..180: 270 becomes -90 and -200
// becomes 160.
float DeltaAngleToZero(float deg) {
  float a = std::fmod(deg, 360.0f);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}
}  // namespace

// Counts the clocks and fades on by one frame. Most use game time; the eye and look timers use
// unscaled time, so slowed game time does not stretch them.
void Body::HandleVariableUpdates() {
  if (WorldPaused()) return;
  const float dt = eng::Time::deltaTime();
  const float udt = eng::Time::unscaledDeltaTime();
  timeSinceSlidLeft += dt;
  timeSinceSlidRight += dt;
  liquidSlipTime = Toward(liquidSlipTime, 0, 0.5f * dt);
  liquidRagdollBar = Clamp(liquidRagdollBar + 0.2f * dt, 0, 1);
  stimulantMultiplier = Toward(stimulantMultiplier, 0, 0.02f * dt);
  miscShakeIntensity = Toward(miscShakeIntensity, 0, dt);
  // Held at 0, while the cooldowns further down run on below it, so those have to be tested as > 0
  // and not as == 0.
  clawRegrowTime = std::max(clawRegrowTime - dt, 0.0f);
  hungerLimbHealCurrent = hungerLimbHeal.Evaluate(hunger);
  // Eases towards 0 by a share of what is left. In a frame longer than a third of a second the
  // share would pass 1 and swing the value to the other side, hence the clamp.
  attackRot += (0 - attackRot) * Clamp01(3 * dt);
  if (!eyeGone) bothEyesGone = false;
  if (disfigured && limbs[0] && limbs[0]->muscleHealth > 50)
    limbs[0]->muscleHealth = Toward(limbs[0]->muscleHealth, 50, dt);
  fallShakeCooldown -= dt;
  soundCooldown -= dt;
  scaldSoundCooldown -= dt;
  // Wrapping first makes the arm unwind the short way: 350 counts as -10 and shrinks from there.
  armOffset = DeltaAngleToZero(armOffset) * (1 - Clamp01(3 * dt));
  tempDiffFromNormal = temperature - 37;
  temporarySlowdown = Toward(temporarySlowdown, 0, 0.1f * dt);
  horrifiedLevel = Toward(horrifiedLevel, 0, 20 * dt);
  focusedLevel = Toward(focusedLevel, 0, 20 * dt);
  eyeCloseTime -= udt;
  eyeScareTime -= udt;
  eyePanicTime -= udt;
  overrideLookTime -= udt;
  attackCooldown -= dt;
  eatTime -= dt;
  jumpCooldown -= dt;
}

// One frame of the body's state, in an order that counts: circulation runs first, and the limbs
// are summed in step 8 before steps 9 to 15 use their pain, bleeding and infection. Step 5 sits
// above that sum and so still works with the previous frame's averagePain.
void Body::HandleBody(Painkillers* pnk) {
  if (WorldPaused()) return;
  const float dt = eng::Time::deltaTime();
  // 1. Circulation.
  const float previousRate = heartRate;
  HandleCirculation(pnk);
  TraceStartingPulse(previousRate);
  // 2.
  if (charType == 2) sicknessAmount = 0;
  // 3.
  clawHealth = Clamp(clawHealth + dt * clawGrowthRate(), 0, 100);
  brainGrowSickness = std::max(brainGrowSickness - dt, 0.0f);
  dirtyness = Clamp(dirtyness + dt / 1500, 0, 100);
  badSleepAmount -= dt;
  // 4.
  breathing = brainHealth > 0 && respiratoryRate > 10;
  caffeinated = std::max(caffeinated - dt, 0.0f);
  // 5. Collapse.
  if (standing && !(brainHealth > 0 && consciousness > 30 && legSpeedMult() > 0 && shock <= 10 && hasLegs)) Ragdoll();
  // Standing needs shock of 10 or less, and shock wears off by 10 a second while conscious (step
  // 26), so once the pain eases a body at 100 stays down for about 9 seconds.
  if (averagePain > 99) {
    shock = 100;
    Ragdoll();
  }
  // 6.
  hearingLoss = Clamp(hearingLoss - 0.05f * dt, 0, 100);
  // 7. Internal bleeding and the blood it leaves in the chest.
  internalBleeding = Clamp(internalBleeding - 0.045f * dt, 0, 100);
  // Above 5 the chest fills, at most as fast as for 25: 25 * 0.0088 is 0.22 a second. At 5 or less
  // it clears by only 0.036 a second, so filling takes far longer to undo.
  if (internalBleeding > 5) hemothorax += dt * std::min(internalBleeding, 25.0f) * 0.0088f;
  else hemothorax = std::max(hemothorax - 0.036f * dt, 0.0f);
  if (Limb* torso = limbs[1]; torso && torso->pain < 0.25f * hemothorax) torso->pain += 3.5f * dt;
  // 8. Gathering from the limbs.
  averagePain = 0;
  totalBleedSpeed = 0;
  bloodVolume -= dt * Clamp(internalBleeding, 0, 25) * 0.0057f;
  float infectionSum = 0;
  for (Limb* l : limbs) {
    if (!l || l->dismembered) continue;
    if (!l->blockedBleeding) totalBleedSpeed += l->bleedAmount * l->bleedSpeedMult();
    // averagePain is the worst limb's pain, not a mean, with half the current adrenaline taken
    // off: pain 80 at adrenaline 40 counts as 60. Starting from 0 keeps strong adrenaline from
    // making it negative.
    averagePain = std::max(averagePain, l->pain - 0.5f * curAdrenaline);
    infectionSum += l->infectionAmount;
    if (hunger <= 0 && !l->fitted()) l->muscleHealth -= 0.15f * dt * l->starvationHealthLossMult;
  }
  // 9. The net loss rate.
  averagePain *= 1 - 0.025f * skills.RESFrom10();
  totalBleedSpeed += Clamp(internalBleeding, 0, 25) * 0.0057f;
  // From here on this is the net rate: regeneration can cancel bleeding but not turn it into a
  // gain.
  totalBleedSpeed = std::max(totalBleedSpeed - bloodRegenSpeed(), 0.0f);
  // 10. Trauma.
  if (averagePain > 50 && brainHealth > 0 && consciousness > 30) traumaAmount += averagePain * dt * 0.0034f;
  else traumaAmount -= dt / 35;
  traumaAmount = Clamp(traumaAmount, 0, 100);
  // 11. Sepsis.
  if (infectionSum > 100) septicShock = std::min(septicShock + infectionSum * dt * 0.00028f * RunSettingFloat<"infectionspeed">(), 100.0f);
  else septicShock = std::max(septicShock - 0.07f * dt, 0.0f);
  // 12. Venom.
  venomTotal = Toward(venomTotal, 0, dt / 10.5f);
  // The acting venom chases the total by one a second while the total drains by one in 10.5
  // seconds, so a fresh dose of 20 takes about 18 seconds to act in full.
  venomCurrent = Toward(venomCurrent, venomTotal, dt);
  venomFake = Toward(venomFake, 0, 0.35f * dt);
  if (venomCurrent > 0) {
    float cap = 100 - 0.5f * venomCurrent;
    if (bloodOxygen > cap) bloodOxygen = Toward(bloodOxygen, cap, 0.7f * dt);
    if (venomCurrent > bloodViscosity) bloodViscosity = Toward(bloodViscosity, venomCurrent, dt / 4.5f);
    bloodVolume -= venomCurrent * dt / 500;
  }
  // 13. Pain shock.
  painShock += averagePain > 75 ? dt / 30 : -dt / 30;
  // Pain over 75 fills this from 0 to 1 in 30 seconds. Past 0.66, after about 20, consciousness is
  // zeroed each frame, and step 15 can lift it by no more than one frame's rise.
  if (painShock < 0) painShock = 0;
  if (painShock > 1) {
    painShock = 1;
    consciousness = 0;
  } else if (painShock > 0.66f) {
    consciousness = 0;
  }
  // 14.
  if (conscious()) skills.AddExp(1, dt * averagePain * 0.0125f);
  // 15. Consciousness.
  {
    const Limb* head = limbs[0];
    // The lowest ceiling wins, so causes do not add up: pressure 85 allows 65 and sickness 60
    // allows 90, giving 65. The pressure lines are not clamped, so the flat 100 bounds them from
    // above. Tiredness alone stops at 31, just above the 30 this function tests for being awake.
    float target = std::min({
        100.0f,
        head ? head->muscleHealth * 2.1f : 210.0f,
        bloodOxygen * 1.2f,
        MapLinear(bloodPressure, 60, 110, 30, 100),
        MapLinear(bloodPressure, 140, 200, 100, 30),
        150 - sicknessAmount,
        sleeping ? 10.0f : 100.0f,
        brainHealth,
        Clamp(energy * 4.2f, 31, 100),
        100.0f,
        currentTemperatureMovementMult * 100,
        150 - averagePain,
        100 - 0.7f * radiationSickness,
        badSleepAmount > 0 ? 70.0f : 100.0f,
        bloodPressure < 60 ? 0.0f : 100.0f,
    });
    float step;
    if (target < consciousness) {
      step = consciousnessFallRate * dt;
    } else {
      step = consciousnessRiseRate * dt;
      if (eng::Time::time() - goodSleepTime < 10) step *= 3;
    }
    // The target can be below 0 (pressure 250 maps to about -28), so the result needs its own
    // lower bound.
    consciousness = Clamp(Toward(consciousness, target, step), 0, 100);
  }
  // 16.
  if (brainHealth > 0) brainHealth += dt * 0.003f * RunSettingFloat<"healingrate">();
  brainHealth = Clamp(brainHealth, 0, 100);
  // 17.
  if (stamina < 1) shock = 60;
  // 18. Sickness.
  sicknessAmount -= 0.06f * dt * RunSettingFloat<"metabolismrate">();
  if (sicknessAmount < 0) sicknessAmount = 0;
  if (sicknessAmount > 100) sicknessAmount = 100;
  if (sicknessAmount >= 95 && limbs[2]) limbs[2]->infected = true;
  // 19. Energy and the mood's drift.
  if (brainHealth > 0) {
    const float metabolism = RunSettingFloat<"metabolismrate">();
    if (consciousness > 30) {
      // The factors multiply. Stamina 0 doubles the drain, sickness 50 doubles it again, and a
      // mood of -50 adds half; good moods do not slow it.
      energy -= sleepCycleSpeed * dt * 0.07f * RunSettingFloat<"sleepcyclespeed">() * (2 - stamina / 100) *
                (1 + 0.02f * sicknessAmount) * (1 - Clamp(totalHappiness() / 100, -1, 0)) *
                (caffeinated > 0 ? 0.55f : 1.0f);
      if (sicknessAmount > 20) happiness += -0.05f * Clamp01(sicknessAmount / 100) * dt * metabolism;
      happiness += -0.065f * Clamp01(0.65f - hunger / 100) * dt * metabolism;
      happiness += -0.065f * Clamp01(0.65f - std::min(thirst, 120.0f) / 100) * dt * metabolism;
      if (averagePain > 50) happiness += -0.001f * averagePain * dt;
      if (happiness > -50) happiness += -0.12f * Clamp01(totalBleedSpeed) * dt;
      if (hunger > 101) happiness += 0.0001f * hunger * dt * metabolism;
      if (temperature < 33.5f || temperature > 40) happiness += -0.03f * dt;
    } else {
      // This branch runs for any consciousness of 30 or less, so a fainted body regains energy
      // too; the mood settles only while sleeping is set.
      int q = forcedSleepQuality ? static_cast<int>(*forcedSleepQuality) : curSleep;
      energy += dt * 0.4f * SleepQualityToRegen(q) * RunSettingFloat<"sleepcyclespeed">() * sleepCycleSpeed;
      if (sleeping)
        happiness = Toward(happiness, 0, dt * 0.01f * (happiness < 0 ? 1.0f : 0.5f) * RunSettingFloat<"moodnormalizationrate">());
      if (!triedRollingLastStand && brainHealth <= 15) TryLastStand();
    }
  }
  // 20. Energy limits.
  if (energy > 100) {
    energy = 100;
  } else if (curAdrenaline > 50 && energy < 10) {
    // Tested before the zero case, so strong adrenaline also holds off the forced sleep below.
    energy = 10;
  } else if (energy < 0) {
    energy = 0;
    if (RunSettingBool<"forcesleep">()) {
      sleeping = true;
      consciousness = std::min(consciousness, 10.0f);
    }
  }
  // 21. Waking.
  if (sleeping) {
    // curSleep 0 is slept out above energy 70, 1 above 85 and the others at 99. Trouble wakes only
    // a body with some energy, except cold below 30, which needs none.
    bool reason = energy >= 99 || (curSleep == 0 && energy > 70) || (curSleep == 1 && energy > 85) ||
                  (energy > 1 && averagePain > 31) || (energy > 40 && sicknessAmount > 55) ||
                  (energy > 50 && (totalHappiness() < -50 || hunger < 35 || thirst < 35 || septicShock > 35 ||
                                   temperature < 30 || temperature > 40.5f)) ||
                  (energy > 4 && inWater) || temperature < 30;
    // Pills or the setting hold back every reason until energy passes 99.
    if (reason && (energy > 99 || (!GetComponent<SleepingPills>() && !RunSettingBool<"nosleeprestrictions">()))) WakeUp();
  }
  // 22. Needs.
  if (brainHealth > 0) {
    const float metabolism = RunSettingFloat<"metabolismrate">();
    hunger = Clamp(hunger - BaseHungerRate(), -50, 125);
    thirst = Clamp(thirst - BaseThirstRate(tempDiffFromNormal), -50, 250);
    if (thirst < 30 && limbs[1] && limbs[1]->pain < 25) limbs[1]->pain = Toward(limbs[1]->pain, 25, dt);
    if (thirst < 0) bloodViscosity += 0.25f * dt;
    if (thirst > 175) {
      if (limbs[0]) limbs[0]->pain = Toward(limbs[0]->pain, 50, 2.5f * dt);
      brainHealth -= 0.05f * dt;
    }
    // Before metabolism, hunger 100 costs 0.003 a second and hunger 0 costs 0.018; at 120 the two
    // parts cancel, and above it weight is gained.
    float weightChange = dt * ((1 - hunger / 100) * 0.015f + 0.003f) * metabolism;
    if (charType == 2 && weightOffset > 3) weightChange *= 2;
    weightOffset -= weightChange;
    // Stamina.
    bool exerting = standing && (std::fabs(moveDir.x) >= 0.1f || exercising || onClimbable);
    if (exerting) {
      stamina -= 0.1f * dt * (1 + overEncumberance) * (caffeinated > 0 ? 0.25f : 1.0f);
      temperature += 0.04f * dt;
    } else {
      float gain = dt * staminaStrength.Evaluate(energy / 100) * (1 - 0.7f * overEncumberance) * 1.4f *
                   staminaGainMultiplier * (caffeinated > 0 ? 2.0f : 1.0f);
      float breath = breathing ? 1.0f : 0.0f;
      // In water without gear nothing is regained from 25 up, so a spent swimmer recovers only to
      // about 25.
      if (inWater && !hasScubaGear && !(stamina < 25)) breath = 0;
      stamina += gain * breath * (1 + 0.02f * skills.RESFrom10()) * RunSettingFloat<"staminaregen">() * (1 + 0.004f * curAdrenaline);
    }
    stamina = Clamp(stamina, 0, std::max(bloodOxygen, 70.0f));
    // Stroke.
    if (strokeAmount > 0) {
      bloodVolume -= 0.1f * dt;
      brainHealth -= 0.025f * dt;
      if (strokeAmount > 90) TryStartFibrillation(true);
    }
    strokeAmount = Clamp(strokeAmount, 0, 100);
  }
  // 23.
  if (std::fabs(weightOffset) > 60) TryStartFibrillation(true);
  weightOffset = Clamp(weightOffset, -80, 100);
  // 24.
  const float moodCap = charType == 2 ? 100 / 0.66f : 100.0f;
  happiness = Clamp(happiness, -moodCap, moodCap);
  // 25. Drying.
  wetness = Clamp(wetness - dt * (wetness > 75 ? 0.35f : 0.2f) * ((hasFur || temperature > 37) ? 1.0f : 16.0f), 0, 100);
  // 26.
  brainHealth = Clamp(brainHealth, 0, 100);
  if (conscious()) shock -= 10 * dt;
  shock = Clamp(shock, 0, 100);
  // 27. Adrenaline.
  adrenaline = Clamp(adrenaline + (lastStandTime > 0 ? 5 * dt : -1.7f * dt), 0, 100);
  // Pain relief, stamina gain and the energy floor read curAdrenaline, which follows the real
  // level by at most 5 a second, so they come on and fade gradually.
  curAdrenaline = Toward(curAdrenaline, adrenaline, 5 * dt);
  // 28.
  if (charType == 2) sicknessAmount = 0;
}
