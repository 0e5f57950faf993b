/*
 * Advances a limb's injuries by one frame and answers questions about its strength and healing.
 * Step does the work in a fixed order: prosthesis wear, blood loss, shader values, pain, bones,
 * clotting, infection, then healing or decay, with later stages reading what earlier ones stored.
 * Limbs act on each other through the shared Body, whose blood, temperature and happiness they
 * change, and through connectedLimbs, along which infection and fur blood travel. Without a body
 * most of it does nothing or returns zero.
 */
#include "body/Limb.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "minigames/SplintLimb.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "substances/LiquidAffect.h"
#include "world/RunSettingSlots.h"
#include "world/WorldGeneration.h"
#include "body/BodyMath.h"

using namespace body_math;


bool Limb::InWater() const { return affect && affect->wasWater; }

float Limb::bleedSpeedMult() const { return body ? body->bleedingSpeedMultiplier : 0.0f; }

float Limb::totalForce() const {
  if (!body) return 0;
  float strokeFactor = strokeAffected ? Clamp(1 - body->strokeAmount / 50, 0, 1) : 1.0f;
  float intact = (broken || dislocated || splinted) ? 0.0f : 1.0f;
  float present = dismembered ? 0.0f : 1.0f;
  // The worse of the limb's own pain and 90% of the body's average counts, less half the
  // adrenaline. Pain 80, average 50 and adrenaline 40 give 80 - 20 = 60, so a factor of 1 - 0.42 =
  // 0.58.
  float painFactor = Clamp(1 - 0.007f * (std::max(pain, 0.9f * body->averagePain) - 0.5f * body->curAdrenaline), 0, 1);
  return forceMult * (1 + prostheticInfo.forceChange) * strokeFactor * body->bloodOxygen * 0.01f *
         (muscleHealth * 0.01f) * intact * present * painFactor;
}

float Limb::MuscleHealRate() const { return MuscleHealRate(RunSettingFloat<"healingrate">()); }
float Limb::SkinHealRate() const { return SkinHealRate(RunSettingFloat<"healingrate">()); }

float Limb::MuscleHealRate(float healingRate) const {
  if (!body) return 0;
  float shrapnelGate = 1;
  // Shrapnel stops muscle healing altogether, except in a head whose muscle is nearly gone.
  if (shrapnel > 0) shrapnelGate = (isHead && muscleHealth <= 14.28571f) ? 1.0f : 0.0f;
  return eng::Time::deltaTime() * 0.08f * (body->sleeping ? 1.4f : 1.0f) *
         ((muscleHealth > 10 || isHead) ? 1.0f : 0.25f) * shrapnelGate * body->hungerLimbHealCurrent *
         healingRate * (fitted() ? 0.0f : 1.0f);
}

float Limb::SkinHealRate(float healingRate) const {
  if (!body) return 0;
  return eng::Time::deltaTime() * 0.055f * (body->sleeping ? 1.4f : 1.0f) * (skinHealth > 10 ? 1.0f : 0.25f) *
         (shrapnel > 0 ? 0.0f : 1.0f) * (bleedAmount > 1 ? 0.2f : 1.0f) * body->hungerLimbHealCurrent *
         healingRate * (fitted() ? 0.0f : 1.0f);
}

float Limb::injuryHealTime() const {
  bool splint = GetComponent<SplintLimb>() != nullptr;
  // Seconds left at the present rate: a timer of 100 at healing rate 1 gives 100 / 0.043, about
  // 2326 s, or 930 s with a splint. A limb both broken and dislocated reports the bone only.
  if (broken) return boneHealTimer / (RunSettingFloat<"healingrate">() * boneHealSpeed * (splint ? 2.5f : 1.0f));
  if (dislocated) return dislocationTimer / (RunSettingFloat<"healingrate">() * dislocationHealSpeed * (splint ? 2.0f : 1.0f));
  return 0;
}

float Limb::GetInfectionSpeed() const {
  float imm = body ? body->curImmunityMult : 0.0f;
  // Points per minute; Step divides by 60. With immunity 1 the infection grows by 7.2, while
  // disinfection turns that into 7.2 * (1 - 1.7) = -5.04, so it shrinks until Step finds it below
  // zero and cures it.
  return infectionSpeedMult * 7.2f * (disinfectionTime > 0 ? imm - 1.7f : imm);
}

eng::Color Limb::GetBaseColor() const {
  return {prostheticInfo.r, prostheticInfo.g, prostheticInfo.b, fitted() ? 0.5f : 1.0f};
}

// The longer time wins; repeated doses do not add up.
void Limb::SetDisinfect(float num) { disinfectionTime = std::max(disinfectionTime, num); }

// The broken and dislocated flags stay set here. With both timers at zero, the next unpaused Step
// clears them, and MendBone then also removes the bone picture.
void Limb::Heal() {
  dislocationTimer = 0;
  boneHealTimer = 0;
  bleedAmount = 0;
  shrapnel = 0;
  infected = false;
  infectionAmount = 0;
  pain = 0;
  skinHealth = 100;
  muscleHealth = 100;
}

void Limb::MendBone() {
  if (!broken) return;
  if (brokenBoneObj) {
    eng::Engine::Destroy(brokenBoneObj);
    brokenBoneObj = nullptr;
  }
  broken = false;
  if (body) body->happiness += 5;
  body_services::Achievement("GOODASNEW");
}

void Limb::UnDislocate() {
  if (!dislocated) return;
  dislocated = false;
  if (body) body->happiness += 3;
}

void Limb::Awake() {
  if (!body) body = GetComponentInParent<Body>();
  fullName = body_services::LocaleOther(name());
  shortName = body_services::LocaleOther(name() + "Short");
  affect = GetComponent<LiquidAffect>();
  if (!affect) affect = gameObject()->AddComponent<LiquidAffect>();
  randDripMult_ = eng::Random::Range(0.75f, 1.25f);
}

void Limb::Start() {
  if (dismembered && gameObject()) gameObject()->SetActive(false);
  // Scales the field in place, so a second call would apply the setting twice.
  brokenPainMultiplier *= RunSettingFloat<"fracturepain">();
}

void Limb::Update() { Step(eng::Time::deltaTime()); }

const char* Limb::ShaderParams::Name(MatParam p) {
  // The order must match MatParam, since the enum value is the index.
  static const char* const kNames[kMatParamCount] = {"_SkinDamage", "_MuscleDamage", "_InfectionPercent",
                                                     "_SnowAmount",  "_Dirtyness",    "_Pain",
                                                     "_BloodOverlay", "_Wetness",     "_OverlayVis"};
  return kNames[p];
}

float Limb::ShaderParams::at(std::string_view name) const {
  for (int p = 0; p < kMatParamCount; ++p)
    if (name == Name(static_cast<MatParam>(p))) return value[p];
  throw std::out_of_range("limb shader parameter " + std::string(name));
}

void Limb::Step(float dt) {
  if (!body) return;
  // 1. A prosthesis neither bleeds, hurts nor gets infected; damage wears its integrity.
  if (fitted()) {
    bleedAmount = 0;
    infected = false;
    infectionAmount = 0;
    pain = 0;
    if ((shrapnel > 0 || broken) && body->moveDir.x != 0) muscleHealth -= 0.66f * dt;
    if (skinHealth < 100) {
      // There is no dt because this is a single charge: the skin goes straight back to 100. Skin
      // knocked down to 80 costs 1 point of integrity.
      muscleHealth -= (100 - skinHealth) * 0.05f;
      skinHealth = 100;
    }
    if (muscleHealth <= 0) {
      Dismember();
      // Dismember clears the prosthesis, so the stages below would take the limb for a natural one
      // with no health.
      return;
    }
  }
  // 2.
  if (WorldPaused()) return;
  const float healingRate = RunSettingFloat<"healingrate">();
  const float infectionSpeed = RunSettingFloat<"infectionspeed">();
  // 3. Blood loss into the body.
  body->bloodVolume -= dt * body->bleedingSpeedMultiplier * totalBleedAmount();
  // 4. Damage shader parameters.
  Mat(kSkinDamage) = 100 - skinHealth;
  Mat(kMuscleDamage) = (fitted() ? 10.0f : 1.0f) * (100 - muscleHealth);
  Mat(kInfectionPercent) = infectionAmount * 0.01f;
  Mat(kSnowAmount) = std::max(body->snowAmount, body->dirtyness * 0.01f);
  Mat(kDirtyness) = Clamp(body->dirtyness * 0.02f, 0, 1);
  Mat(kPain) = Clamp(pain * 0.01f - body->adrenaline * 0.005f, 0, 1);
  // 5. Pain relaxes toward the resting pain of the wound.
  {
    // Whole skin without infection rests at 0, skin 60 with infection 50 at 15 - 9 + 5 = 11, and
    // the worst wound at 25. Sharp pain from an injury therefore fades to this level, and the max
    // and min below keep it from overshooting.
    float target = 15 - 0.15f * skinHealth + 0.1f * infectionAmount;
    float stepDown = 1 * dt, stepUp = 0.6f * dt;
    if (pain > target) pain = std::max(pain - stepDown, target);
    else pain = std::min(pain + stepUp, target);
    pain = Clamp(pain, 0, 100);
    if (body->temperature < 32) pain -= 5 * dt;  // cold numbness; next frame's clamp lifts it
  }
  // 6.
  dripRate = randDripMult_ * (body->wetness * 0.01f) * (body->wetness * 0.01f);
  // 7. Joints and bones.
  if (!fitted()) {
    // A prosthesis skips this, so a fracture in one does not mend with time and keeps wearing it
    // down while the body walks.
    dislocationTimer -= dt * dislocationHealSpeed * healingRate;
    boneHealTimer -= dt * boneHealSpeed * healingRate;
  }
  if (dislocated && dislocationTimer <= 0) {
    dislocated = false;
    body->happiness += 3;
  }
  if (broken && boneHealTimer <= 0) MendBone();
  // 8. Clotting.
  {
    const float slowBefore = bandageSlowAmount;
    // Shrapnel blocks natural clotting, but a bandage still slows the bleeding.
    bleedAmount -= dt * body->bleedClottingSpeed * healingRate * (shrapnel >= 1 ? 0.0f : 1.0f);
    if (slowBefore > 0) bleedAmount -= 1.25f * dt;
    // The wound caps the bleeding: skin at 70 can bleed at most 30, and healed skin cannot bleed
    // at all.
    bleedAmount = Clamp(bleedAmount, 0, 100 - skinHealth);
  }
  // 9. Decays.
  bandageSlowAmount = std::max(bandageSlowAmount - 1.25f * dt, 0.0f);
  skinHealAmount = std::max(skinHealAmount - 0.5f * dt, 0.0f);
  disinfectionTime = std::max(disinfectionTime - dt * infectionSpeed, 0.0f);
  // 10. Infection.
  bool cured = false;
  if (!infected && skinHealth < 80) {
    // The timer starts at zero, so the first roll falls on the first step with skin below 80,
    // later ones 40 s apart. It stands still while the skin is better than that.
    infectionCheckTime_ -= dt;
    if (infectionCheckTime_ < 0) {
      infectionCheckTime_ = infectionRollPeriod;
      float base = RunSettingFloat<"infectionchance">() * body->infectionChanceMultiplier;
      float r = skinHealth * 0.01f / 0.8f;
      // Skin 40 gives r = 0.5 and 0.115 from the wound; bleeding of 20 adds 0.14, so q = 0.255.
      float q = 1 - (r + (1 - r) * 0.77f) + 0.007f * bleedAmount;
      // Above 1 the setting halves the chance of escape for each further point, so the result
      // stays below 1 where a plain product could pass it. Base 2 with q = 0.255 gives 1 - 0.5 *
      // 0.745 = 0.6275.
      float chance = base <= 1 ? base * q : 1 - std::pow(2.0f, -(base - 1)) * (1 - q);
      infected = eng::Random::value() < chance;
    }
  }
  if (!infected) {
    infectionAmount = Clamp(infectionAmount - 0.5f * dt, 0, 100);
  } else {
    infectionAmount += dt * GetInfectionSpeed() / 60 * infectionSpeed;
    if (body->temperature < 40.5f) body->temperature += 0.02f * dt;  // fever, per infected limb
    bool spread = false;
    if (infectionAmount > 100) {
      infectionAmount = 100;
      spread = true;
    } else if (infectionAmount < 0) {
      infected = false;
      infectionAmount = 0;
      cured = true;
    } else if (infectionAmount > 90) {
      spread = true;
    }
    // Only the flag passes on; the neighbour's own amount grows from where it stands.
    if (spread)
      for (Limb* c : connectedLimbs)
        if (c && !c->infected) c->infected = true;
  }
  // 11. Damage or healing.
  if (infectionAmount > 75 && !cured) {
    muscleHealth = Clamp(muscleHealth - 0.2f * dt, 0, 100);
  } else if (infected && !isHead && !cured) {
    // an infected limb does not heal
  } else if (body->hunger > 0) {
    // Both rates already contain the frame time, so dt must not be applied again.
    muscleHealth = Clamp(muscleHealth + MuscleHealRate(healingRate), 0, 100);
    if (!infected) skinHealth = Clamp(skinHealth + SkinHealRate(healingRate), 0, 100);
  }
  // 12. Dead muscle.
  if (muscleHealth <= muscleDeathThreshold) {
    if (isVital) body->respiratoryRate = 0;
    if (isAbdomen) body->internalBleeding += 0.2f * dt;
  }
  // 13.
  if (dislocated || broken) muscleHealth = Clamp(std::min(muscleHealth, 50.0f), 0, 100);
  // 14.
  if (skinHealAmount > 0) skinHealth += 0.5f * dt;
  // ImpactDamage and BreakBone take skin away without a floor; this brings it back into range.
  skinHealth = Clamp(skinHealth, 0, 100);
  // 15. Hypoxia.
  if ((body->bloodOxygen <= 5 || body->bloodPressure < 20) && !fitted())
    muscleHealth = Clamp(muscleHealth - 0.6f * dt, 0, 100);
}

// The amounts here are per call, with no frame time in them, so the calling rate sets how fast fur
// soaks and dries.
void Limb::FurBloodUpdate() {
  if (!body) return;
  const float b = totalBleedAmount();
  if (b > 0) furBloodAmount += b * 0.2f * 0.007f;
  else furBloodAmount -= 0.00066666666f;
  if (furBloodAmount > 0.75f) {
    std::vector<Limb*> receivers;
    const float myY = gameObject() ? gameObject()->transform().position().y : 0.0f;
    for (Limb* c : connectedLimbs) {
      if (!c || c->dismembered || c->furBloodAmount >= 0.99f) continue;
      float y = c->gameObject() ? c->gameObject()->transform().position().y : 0.0f;
      // Blood runs downhill: only neighbours lying lower at this moment receive it, so the flow
      // changes with the pose.
      if (y < myY) receivers.push_back(c);
    }
    // Half of the excess moves on, and it is fixed before the loop so that receivers get equal
    // parts. At 1.15 with two receivers the share is 0.2, or 0.1 each.
    const float share = (furBloodAmount - 0.75f) * 0.5f;
    for (Limb* c : receivers) {
      float part = share / static_cast<float>(receivers.size());
      c->furBloodAmount += part;
      furBloodAmount -= part;
    }
    // Dripping starts only where the blood has nowhere lower to go.
    if (receivers.empty() && furBloodAmount > 0.95f && !InWater()) {
      bleedPartRate = 5;
      furBloodAmount -= 0.015f;
    } else {
      bleedPartRate = 0;
    }
  } else {
    bleedPartRate = 0;
  }
  if (InWater() && furBloodAmount > 0.05f) {
    furBloodAmount -= 0.05f;
    waterBleedPartRate = 4;
  } else {
    waterBleedPartRate = 0;
  }
  furBloodAmount = Clamp(furBloodAmount, 0, 10);
  Mat(kBloodOverlay) = furBloodAmount;
  Mat(kWetness) = (body->hasFur && !fitted()) ? body->wetness * 0.01f : 0.0f;
}
