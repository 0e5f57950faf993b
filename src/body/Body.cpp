/*
 * Turns the body's raw vital fields into conditions, mood, rates and speed factors, and runs its
 * setup and frame. Awake links the limbs and sets base values; Start draws the vitals of a new run
 * and starts the long-running routines. After that each Update runs the physiology before the
 * movement. The derived values are computed from the fields on every call, so a changed field
 * shows at the next read.
 */
#include "body/Body.h"

#include <algorithm>
#include <cmath>

#include "body/BodyServices.h"
#include "body/BodyTemplate.h"
#include "body/Limb.h"
#include "body/MindwipeScript.h"
#include "body/Vomiter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "substances/LiquidAffect.h"
#include "substances/Painkillers.h"
#include "world/RunSettingSlots.h"
#include "world/WorldGeneration.h"
#include "body/BodyMath.h"

float Body::consciousnessRiseRate = 3;
float Body::consciousnessFallRate = 12;
bool Body::censorPain = false;
bool Body::censorMood = false;
bool Body::loadedRun = false;

using namespace body_math;

namespace {

// Puts the statics back to the values of their definitions above; the two lists must be changed
// together.
struct StaticsReset {
  StaticsReset() {
    eng::Statics::RegisterReset("Body", [] {
      Body::consciousnessRiseRate = 3;
      Body::consciousnessFallRate = 12;
      Body::censorPain = false;
      Body::censorMood = false;
      Body::loadedRun = false;
    });
  }
};
}  // namespace

// --- Derived conditions ---------------------------------------------------------

bool Body::brainDying() const {
  // Without a world there is no cutscene to hold this back, so the vitals alone decide.
  const WorldGeneration* w = WorldGeneration::world;
  return bloodPressure < 10 && consciousness < 5 && !(w && w->cutsceneActive);
}

bool Body::fibrillationRising() const {
  return bloodOxygen < 60 || bloodPressure < 88 || heartRate > 200 || fibrillationForced || bloodViscosity > 80 ||
         temperature < 28.5f;
}

bool Body::isDying() const {
  // Fast bleeding counts by itself, slow bleeding only when blood is already low: a speed of 0.05
  // counts at a volume of 39 but not at 40.
  return totalBleedSpeed > 0.134f || (totalBleedSpeed > 0.02f && bloodVolume < 40) || !breathing || hunger < 10 ||
         thirst < 10 || (thirst > 175 && brainHealth < 50) || septicShock > 75 || temperature > 41 ||
         temperature < 29 || radiationSickness > 60 || (fibrillationProgress > 1 && fibrillationRising()) ||
         bloodPressure < 80 || bloodPressure > 170 || bloodOxygen < 65 || hasPulmonaryEmbolism || strokeAmount > 50;
}

bool Body::isCriticallyDying() const {
  const Limb* head = limbs[0];
  return (totalBleedSpeed > 0.02f && bloodVolume < 30) || bloodOxygen < 50 ||
         (hunger < 0 && head && head->muscleHealth < 25) || septicShock > 82.5f || temperature < 27 ||
         temperature > 41.5f || fibrillationProgress > 60 || heartRate < 20 || bloodPressure < 70;
}

float Body::totalHappiness() const {
  float h = happiness;
  if (happiness < -50) h -= 15 * totalBleedSpeed;
  h -= 0.1f * averagePain + 0.1f * sicknessAmount + 0.1f * radiationSickness + 0.2f * hearingLoss +
       0.2f * (100 - std::min(bloodVolume, 100.0f)) + 0.525f * traumaAmount;
  // No penalty from 40 up. Hunger 20 gives 1 - (0.2 + 0.6) = 0.2, so 3.6 points off; the full 18
  // come at -60 or less.
  h -= 18 * (1 - Clamp01(hunger / 100 + 0.6f));
  h -= 18 * (1 - Clamp01(std::min(thirst, 100.0f) / 100 + 0.6f));
  h += hasGills ? 0.05f * wetness : -0.05f * wetness;
  h += opiateHappiness + antidepressantHappiness + layerModifierHappiness;
  if (charType == 2) h *= 0.66f;
  // Clamped before the horrified factor, so that factor still lowers a capped mood: 100 at level
  // 100 becomes 50.
  h = Clamp(h, -100, 100);
  if (gameObject() && GetComponent<MindwipeScript>()) h *= 0;
  return h * (1 - 0.005f * horrifiedLevel);
}

// --- Values ----------------------------------------------------------------------

float Body::bloodRegenSpeed() const {
  return std::max(hunger / 100, 0.0f) * 0.035f * RunSettingFloat<"healingrate">();
}

float Body::IntBleedingClamped() const { return Clamp(internalBleeding, 0, 25); }

float Body::AverageHappiness() const {
  float s = 0;
  for (float v : lastHappiness) s += v;
  // Always divides by ten, so entries still at their initial 0 pull the average toward 0: a single
  // sample of 50 gives 5.
  return s / 10;
}

float Body::BaseHungerRate() const {
  // An amount for this frame, not a rate per second; with the setting at 1 it adds up to one point
  // in 23 seconds.
  return eng::Time::deltaTime() / 23 * RunSettingFloat<"metabolismrate">();
}

float Body::BaseThirstRate(float tempDiff) const {
  float m = thirst > 175 ? 2.5f : (thirst > 100 ? 2.0f : 1.0f);
  return m * eng::Time::deltaTime() / (17 - 0.5f * tempDiff) * RunSettingFloat<"metabolismrate">();
}

float Body::clawGrowthRate() const {
  float r = staminaStrength.Evaluate(hunger / 100) * 0.25f;
  if (clawRegrowTime > 0) r *= 3;
  if (sleeping) r *= 1.4f;
  return r;
}

float Body::SleepQualityToRegen(int q) {
  switch (q) {
    case 0: return 0.7f;
    case 1: return 0.85f;
    case 2: return 1.0f;
    case 3: return 1.25f;
    default: return 1.0f;
  }
}

// --- Movement half ------------------------------------------------------------------

float Body::legSpeedMult() const {
  float legs = 1;
  if (!legLimbs.empty()) {
    float sum = 0;
    for (const Limb* l : legLimbs) sum += staminaStrength.Evaluate(l ? l->totalForce() : 0.0f);
    legs = sum / static_cast<float>(legLimbs.size());
  }
  float joint = ((limbs[1] && limbs[1]->dislocated) || (limbs[0] && limbs[0]->broken)) ? 0.7f : 1.0f;
  // The weakest factor alone sets the speed, so a bad leg and low stamina do not stack. The
  // factors after it do multiply: an overEncumberance of 0.5 takes off a quarter.
  float m = std::min({legs, joint, staminaStrength.Evaluate(consciousness * 0.01f), actualStaminaStrength(),
                      1 - temporarySlowdown, currentWeightMovementMult, currentTemperatureMovementMult,
                      foodMovementCurve.Evaluate(hunger)});
  return (1 + stimulantMultiplier) * m * (1 - overEncumberance * overEncumberance) * (thirst > 125 ? 0.9f : 1.0f) *
         (1 + 0.166f * bonusMovement);
}

float Body::GetTotalInsulation() const {
  float base = clothingTemperature + (charType == 2 ? 0.5f : 1.0f) + weightOffset * 0.01f + (usingSleepingBag ? 1.0f : 0.0f);
  return std::max(base * RunSettingFloat<"insulationmultiplier">(), 0.5f);
}


// --- Operations -------------------------------------------------------------------------

void Body::WakeUp() {
  sleeping = false;
  // A forced quality wins over curSleep and must be read before the reset below. Quality 2 has no
  // after-effect, except that character 1 gets the good-sleep time at any quality and no bad-sleep
  // amount.
  int q = forcedSleepQuality ? static_cast<int>(*forcedSleepQuality) : curSleep;
  if (q == 0 && charType != 1) badSleepAmount = 150;
  else if (q == 1 && charType != 1) badSleepAmount = 60;
  else if (q == 3) {
    caffeinated = std::max(caffeinated, 180.0f);
    goodSleepTime = eng::Time::time();
  }
  if (charType == 1) goodSleepTime = eng::Time::time();
  forcedSleepQuality.reset();
  usingSleepingBag = false;
}

// --- Lifecycle -------------------------------------------------------------------------

void Body::Awake() {
  // Being a function-local static, it is built once: the first body registers the reset and later
  // ones do not repeat it.
  static StaticsReset registerOnce;
  if (!limbs[0]) {
    auto found = gameObject()->GetComponentsInChildren<Limb>(true);
    // Slots are filled in the order the children are found, so that order must match the LimbNum
    // indices. Extra limbs are ignored, and missing ones leave null slots.
    for (size_t i = 0; i < found.size() && i < limbs.size(); ++i) limbs[i] = found[i];
  }
  BodyTemplate::Get().ApplyCurves(*this);
  isRight = true;
  baseMass = 0;
  for (Limb* l : limbs)
    if (l) {
      l->body = this;
      baseMass += l->baseMass;
    }
  vomiter = GetComponent<Vomiter>();
  skills.Setup(charType);
  currentWeightMovementMult = 1;
  temperature = 37;
  liquidRagdollBar = 1;
  SetUpMovement();
}

void Body::Start() {
  Stand(true);
  thirstBloodPressure = 1;
  currentTemperatureMovementMult = temperatureMovementCurve.Evaluate(temperature);
  // Drawing these for a continued run would overwrite the vitals it already holds.
  if (!loadedRun) {
    hunger = eng::Random::Range(80.0f, 115.0f);
    thirst = eng::Random::Range(85.0f, 112.5f);
    weightOffset = eng::Random::Range(-10.0f, 10.0f);
    happiness = eng::Random::Range(-10.0f, 10.0f);
    energy = eng::Random::Range(80.0f, 100.0f);
    bloodPressure = 120;
    heartRate = 70;
    respiratoryRate = 100;
    lastStandTime = -10000;
  }
  standLerpTime = 1;
  bodyAffect = GetComponent<LiquidAffect>();
  if (!bodyAffect) bodyAffect = gameObject()->AddComponent<LiquidAffect>();
  StartRoutine(LastHappinessUpdater());
  StartRoutine(DroppingsRoutine());
  ZQQoLMobileRuntime::ApplyStartingSkills(this);
}

void Body::Update() {
  StepPhysiology();
  StepMovement();
}

void Body::StepPhysiology() {
  Painkillers* pnk = GetComponent<Painkillers>();
  // Flips the value in place, so moveDir must be set afresh for each frame; a leftover one would
  // be flipped back.
  if (reversedControls) moveDir = -moveDir;
  HandleVariableUpdates();
  HandleBody(pnk);
  HandleBodyTemperature(pnk);
  HandleDogWaterShaking();
  HandleRadiationSickness();
  HandlePeriodicChecks();
}

void Body::RecordHappinessSample() {
  std::array<float, 10> next{};
  for (size_t i = 9; i > 0; --i) next[i] = lastHappiness[i - 1];
  next[0] = totalHappiness();
  lastHappiness = next;
}

eng::Routine Body::LastHappinessUpdater() {
  for (;;) {
    // The first sample is taken at once, so the ten entries span nine minutes when full.
    RecordHappinessSample();
    co_await eng::WaitSeconds(60);
  }
}
