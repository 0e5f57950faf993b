// The slow parts of the body's simulation on their timers: a minute, half a
// minute and a second of game time, half a second of unscaled time, and the
// limb blood tick.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "run/PantSound.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "body/MindwipeScript.h"
#include "body/Vomiter.h"
#include "items/InventorySlot.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "player/PlayerCamera.h"
#include "world/RunSettingSlots.h"
#include "world/WorldGeneration.h"
#include "body/BodyMath.h"

using namespace body_math;


void Body::HandlePeriodicChecks() {
  // Returning before the timers advance means paused time is not made up later.
  if (WorldPaused()) return;
  const float dt = eng::Time::deltaTime();
  minuteCheckTime += dt;
  halfMinuteCheckTime += dt;
  secondCheckTime += dt;
  // Uses real time, so slow motion or fast forward does not change how often HalfSecondTick runs.
  halfSecondCheckTime += eng::Time::unscaledDeltaTime();
  limbBloodUpdateTimer += dt;
  if (minuteCheckTime > 60) {
    minuteCheckTime = 0;
    MinuteTick();
  }
  if (halfMinuteCheckTime > 30) {
    // Subtracting keeps the overshoot, so 30.4 leaves 0.4 and the average pace holds. The minute
    // timer above drops its overshoot. A timer fires at most once per frame, so a long frame is
    // caught up over the next ones.
    halfMinuteCheckTime -= 30;
    HalfMinuteTick();
  }
  if (secondCheckTime > 1) {
    secondCheckTime -= 1;
    SecondTick();
  }
  // HalfSecondTick clears this timer itself.
  if (halfSecondCheckTime > 0.5f) HalfSecondTick();
  if (limbBloodUpdateTimer > 0.2f) {
    limbBloodUpdateTimer = 0;
    for (Limb* l : limbs)
      if (l) l->FurBloodUpdate();
  }
}

void Body::MinuteTick() {
  // The player's voice growls at low mood.
  if (auto* voice = GetComponent<PantSound>()) voice->TryGrowl();
  if (radiationSickness > 30) {
    // Radiation of 40 gives a 10 percent chance a minute at a multiplier of 1. If the limb drawn
    // is null, the roll has no effect.
    if (Chance(radiationSickness * 0.0025f * RunSettingFloat<"infectionchance">())) {
      if (Limb* l = limbs[static_cast<size_t>(eng::Random::Range(0, kLimbCount))]) {
        l->infected = true;
        // Raises a light infection to 10 and leaves a worse one as it is.
        l->infectionAmount = std::max(l->infectionAmount, 10.0f);
      }
    }
    // At radiation 40 this is a 28 percent chance of adding up to 30 internal bleeding.
    if (Chance(radiationSickness * 0.007f)) internalBleeding += eng::Random::value() * radiationSickness * 0.75f;
    // Much rarer than the rolls above: 0.6 percent a minute at radiation 40.
    if (Chance(radiationSickness * 0.00015f)) {
      brainHealth -= 5;
      if (limbs[1]) limbs[1]->muscleHealth = 3.5f;
      if (vomiter) vomiter->Vomit();
      shock = 100;
      bloodViscosity += 30;
    }
  }
  // The chance starts near 20 percent just below -30, is 40 percent at -50 and becomes certain at
  // -110.
  if (totalHappiness() < -30 && Chance(-totalHappiness() * 0.01f - 0.1f)) StartRoutine(Cry());
}

void Body::HalfMinuteTick() {
  if (brainHealth < 95 && RunSettingBool<"braindamagefx">() && !forceNoMovement) BrainDamageEvents();
  ApplyVisibleWeight();
}

namespace {
// A flat sound through the world's mixer, without pitch variation.
body_services::SoundRequest Flat() {
  body_services::SoundRequest r;
  r.twoDimensional = true;
  return r;
}
}  // namespace

void Body::BrainDamageEvents() {
  const float b = brainHealth / 100;
  // Passes more often as the brain gets worse: 20 percent at health 80 and 40 percent at 60. Each
  // call draws afresh, so the events below are independent and several can happen in one tick. At
  // 60, one with a further 0.75 chance comes to 30 percent.
  auto damageRoll = [b] { return eng::Random::value() > b; };
  PlayerCamera* pc = PlayerCamera::main;
  const eng::Vector2 here = gameObject() ? eng::Vector2(transform().position()) : eng::Vector2{};
  body_services::SoundRequest atBody;
  atBody.pitchShift = true;
  atBody.pos = here;
  // Phantom bite.
  if (damageRoll() && Chance(0.75f) && conscious()) {
    body_services::Say("hitbycreature", true);
    eyeScareTime = 5;
    if (pc) pc->threatMusicTime = 8;
    body_services::PlaySound("spiderbite", atBody);
    // The bite adds to venomFake and leaves the real venom values alone, but the pain given to one
    // random limb below is real.
    venomFake += 20;
    std::vector<Limb*> candidates;
    // Dismembered and fitted limbs are left out, and with none remaining the pain is skipped.
    for (Limb* l : limbs)
      if (l && !l->dismembered && !l->fitted()) candidates.push_back(l);
    if (!candidates.empty())
      candidates[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(candidates.size())))]->pain += 35;
    adrenaline += 40;
    if (pc) pc->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false);
  }
  // Radial menu.
  if (damageRoll() && Chance(0.75f) && conscious() && pc) pc->radialOpen = !pc->radialOpen;
  // Use the item in the active hand; no damage roll.
  if (Chance(0.44f) && conscious()) UseItemInHand();
  // Jump has its own conditions, so a passed roll does nothing while the body is limp, airborne or
  // still on jump cooldown.
  if (Chance(0.025f) && conscious()) Jump();
  // Attack lock.
  if (Chance(0.025f)) {
    attackCooldown = 15;
    if (pc) pc->lastAttackCool = 15;
  }
  if (damageRoll() && Chance(0.5f) && conscious() && pc) pc->ToggleWoundView(true);
  if (damageRoll() && Chance(0.5f) && conscious() && pc) pc->OpenCraftScreen();
  // Phantom sonar, turret and mine.
  if (damageRoll() && Chance(0.3f) && conscious()) {
    body_services::PlaySound("sonarcharge", Flat());
    // A random point within 64 units of the body.
    const eng::Vector2 at = here + eng::Random::insideUnitCircle() * 64;
    if (pc) pc->WarnSoundCannon(at);
  }
  if (damageRoll() && Chance(0.5f) && conscious()) {
    body_services::PlaySound("turretsee", Flat());
    body_services::Say("..!", false);
  }
  if (damageRoll() && Chance(0.75f) && conscious()) body_services::PlaySound("mine", atBody);
  if (damageRoll() && Chance(0.8f) && brainHealth < 90) StartRoutine(BrainControlReverse());
  if (damageRoll() && Chance(0.355f) && brainHealth < 90) StartRoutine(BrainQuake());
  if (damageRoll() && Chance(0.04f) && brainHealth < 82 && vomiter) vomiter->Vomit();
  // Fumble: each held item may slip.
  if (brainHealth < 93.5f && damageRoll()) {
    // The slots roll separately at 75 percent, so all three slip about 42 percent of the time. The
    // line below is spoken even if nothing was dropped.
    for (int slot = 0; slot < 3; ++slot)
      if (Chance(0.75f)) DropItem(slot);
    body_services::Say("..?", false);
  }
  // Collapse.
  if (brainHealth < 80 && eng::Random::value() > brainHealth * 0.006f) StartRoutine(BrainDamageRagdoll());
  // Brain flash.
  const bool lastStandShown = pc && pc->lastStandPanel && pc->lastStandPanel->activeInHierarchy();
  // The flash is held back while the last stand panel is showing.
  if (consciousness > 20 && damageRoll() && !lastStandShown && brainHealth < 90 && pc)
    pc->StartRoutine(pc->FlashBrain());
}

void Body::ApplyVisibleWeight() {
  // Weight loss shows less than gain: with a limb multiplier of 1, an offset of 20 scales the limb
  // to 1.2 and -20 scales it to 0.85.
  const float k = weightOffset > 0 ? 1.0f : 0.75f;
  for (Limb* l : limbs)
    if (l) l->transform().SetLocalScale({1 + k * weightOffset * l->weightVisualScaleMult * 0.01f, 1, 1});
  // Held items keep their size.
  for (InventorySlot* s : slots) {
    // Runs after the limbs are scaled because it reads their new size. A limb at 1.25 gives its
    // item 0.8, which multiplies back to 1. A zero scale is skipped to avoid dividing by it.
    if (!s) continue;
    Item* held = GetItem(s->slot);
    const float limbScale = s->limb ? s->limb->transform().localScale().x : 1.0f;
    if (held && limbScale != 0) held->transform().SetLocalScale({1 / limbScale, 1, 1});
  }
}

void Body::SecondTick() {
  // 1. Embedded cargo.
  if (hasCargo && brainHealth > 0) {
    // The check lets low mood rise to 35 without pulling a better mood down. The Toward calls
    // below move a value to its target from either side.
    if (happiness < 35) happiness = Toward(happiness, 35, 0.1f);
    const int depth = WorldGeneration::world ? WorldGeneration::world->biomeDepth : 0;
    stamina = Toward(stamina, 100, depth == 11 ? 1.5f : 0.25f);
    // At this rate one point of brain health takes eight seconds.
    brainHealth = Toward(brainHealth, 100, 0.125f);
    temperature = Toward(temperature, 37, 0.05f);
    bloodVolume = Toward(bloodVolume, 100, 0.05f);
    hearingLoss = Toward(hearingLoss, 0, 0.5f);
    internalBleeding = Toward(internalBleeding, 0, 0.05f);
    if (limbs[2]) {
      limbs[2]->MendBone();
      limbs[2]->UnDislocate();
    }
    for (Limb* l : limbs) {
      if (!l) continue;
      l->skinHealth = Toward(l->skinHealth, 100, 0.05f);
      l->muscleHealth = Toward(l->muscleHealth, 100, 0.05f);
      l->bleedAmount = Toward(l->bleedAmount, 0, 0.01f);
      l->pain = Toward(l->pain, 0, 4);
    }
  }
  // 2. Movement factors.
  currentWeightMovementMult = weightMovementCurve.Evaluate(weightOffset);
  currentTemperatureMovementMult = temperatureMovementCurve.Evaluate(temperature);
  // 3. Clotting and bleeding rates of the limbs.
  bleedClottingSpeed = 0.025f * Clamp01((bloodViscosity + 100) / 100) * Clamp01(1 - venomCurrent / 20);
  // Thin blood bleeds faster: a viscosity of -100 gives 0.02 before the setting is applied, twice
  // the 0.01 used at zero or above.
  bleedingSpeedMultiplier = (Clamp01(0.01f * (-bloodViscosity) / 100) + 0.01f) * RunSettingFloat<"bleedrate">();
  // 4.
  lastStandTime -= 1;
  // 5. Embolism.
  if (bloodViscosity > 90 && Chance(0.0166f)) hasPulmonaryEmbolism = true;
  // An embolism that starts above 90 lasts until viscosity falls below 50. In between it persists
  // and costs the torso 0.6 muscle health a second.
  if (bloodViscosity < 50) hasPulmonaryEmbolism = false;
  else if (hasPulmonaryEmbolism && limbs[1]) limbs[1]->muscleHealth -= 0.6f;
  // 6. Stroke.
  if (bloodPressure > 180 && Chance(0.02f)) strokeAmount = std::max(strokeAmount, 0.1f);
  // Once begun, a stroke grows by itself even after the pressure has dropped. With strokes turned
  // off the same step shrinks it until it is no longer positive.
  if (strokeAmount > 0) strokeAmount += RunSettingBool<"strokes">() ? 0.1333f : -0.1333f;
  // 7. Water intoxication.
  if (thirst > 175 && Chance(0.01666f)) TryStartFibrillation(true);
  // 8.
  thirstBloodPressure = thirstBloodPressureCurve.Evaluate(thirst);
  // 9.
  clothingTemperature = 0;
  // The sum is rebuilt from zero every second, so clothing taken off drops out without extra work.
  // Items with no known info add nothing.
  for (const Item* worn : GetAllWearables())
    if (const ItemInfo* info = Item::TryGetItem(worn->id)) clothingTemperature += info->wearableIsolation;
  // 10.
  bloodPressureChangeFromMedicine = Toward(bloodPressureChangeFromMedicine, 0, 1);
  // 11. Mood normalisation.
  happiness = Toward(happiness, 0, RunSettingFloat<"moodnormalizationrate">() * (happiness < 0 ? 0.01f : 0.0075f));
  // 12. Barotrauma in the deep layers.
  if (const WorldGeneration* w = WorldGeneration::world) {
    const int depth = w->biomeDepth;
    const float y = gameObject() ? transform().position().y : 0.0f;
    // Layer 8 counts below height 0 alone, while layer 9 counts throughout.
    if ((depth == 9 || (depth == 8 && y < 0)) && !w->generatingWorld) {
      // In layer 8 the growth stops once the value reaches 1. In layer 9 it goes on at 0.066 a
      // second, so 65 takes about 16 minutes from zero. Sleep halts the growth in both.
      if (!sleeping && (depth == 9 || barotrauma < 1)) barotrauma += 0.066f;
      if (hasCargo) barotrauma = 0;
      if (!RunSettingBool<"crushdepth">()) {
        // The cap of 50 stays below both harm thresholds, 65 and 100, so with the setting off
        // pressure does no damage here.
        if (barotrauma > 50) barotrauma = 50;
      } else {
        if (barotrauma > 65) {
          hearingLoss += 0.25f;
          if (limbs[1] && limbs[1]->pain < 15 && limbs[0]) limbs[0]->pain += 1.5f;
        }
        if (barotrauma > 100 && limbs[1]) limbs[1]->muscleHealth -= 0.33f;
      }
    }
    // Only the first two layers clear the value here. Elsewhere it stays as it was on leaving the
    // deep.
    if (depth == 0 || depth == 1) barotrauma = 0;
  }
  // 13. Achievements.
  if (immunity >= 199.5f) body_services::Achievement("LEUKOCYTEOVERFLOW");
  if (totalHappiness() > 99) body_services::Achievement("NOTACAREINTHEWORLD");
  if (skills.STR > 15 && skills.RES > 15 && skills.INT > 15) body_services::Achievement("SURVIVALVETERAN");
}

void Body::HalfSecondTick() {
  // 1. Load capacity.
  const float w = weightOffset + 15;
  // Falls by 0.1 per point of w below zero and meets the floor of 5 without a jump at -60. A
  // weightOffset of -35 gives w = -20 and a base of 9.
  const float base = w < -60 ? 5.0f : 11 + 0.1f * std::min(w, 0.0f);
  // The weaker of strength and resilience sets the skill bonus, so training one alone stops
  // helping. A sickness of 40 takes off 1.
  maxEncumberance = (base - 0.025f * sicknessAmount + (hunger > 100 ? 1.5f : 0.0f) - (hunger < 40 ? 1.5f : 0.0f) -
                     (thirst < 40 ? 1.0f : 0.0f) + std::min(0.5f * skills.STRFrom10(), 0.5f * skills.RESFrom10())) *
                    RunSettingFloat<"encumbrancecap">();
  halfSecondCheckTime = 0;
  // 2.
  totalEncumberance = GetTotalEncumberance();
  // The share carried beyond the limit: a load of 12 with a limit of 10 gives 0.2. Below the limit
  // it is negative and overEncumberance becomes 0, and at twice the limit it reaches its maximum
  // of 1.
  const float x = totalEncumberance / maxEncumberance - 1;
  overEncumberance = x < 0 ? 0.0f : Clamp01(x);
  // 3. Training under load.
  if (x > 0.15f && standing && rb && std::fabs(rb->velocity().x) > 0.1f) {
    // This tick runs on real time, so multiplying by the time scale ties the experience to game
    // time.
    skills.AddExp(0, 0.1f * eng::Time::timeScale());
    skills.AddExp(1, 0.1f * eng::Time::timeScale());
  }
  // 4.
  if (overEncumberance >= 1 && !HoldingItem(std::string("minibarrel")) && !HoldingItem(std::string("campfire")))
    body_services::Achievement("HOARDER");
  // 5.
  hasScubaGear = HasWearable("scubadivinggear");
  mindWipe = GetComponent<MindwipeScript>();
  // 6.
  antibioticImmunityTime = std::max(antibioticImmunityTime - 0.5f, 0.0f);
  // 7. Immunity.
  immunity = 100 + 0.75f * (hunger - 70) + 0.3f * (thirst - 60) + 0.2f * (energy - 60) + 8 * (temperature - 37) +
             0.2f * (bloodVolume - 100) - std::max(0.0f, dirtyness - 50) - 0.8f * sicknessAmount -
             0.5f * radiationSickness;
  // Added before the clamp. With hunger, thirst, energy and blood volume at 100, temperature 37
  // and no illness or dirt, immunity is 142.5, and the bonus takes it to 212.5, cut to 200.
  if (antibioticImmunityTime > 0) immunity += 70;
  immunity = Clamp(immunity, 0, 200);
  // Evaluated after the clamp, so the curve receives values from 0 to 200.
  curImmunityMult = immunityInfectionSpeed.Evaluate(immunity);
  // 8.
  onHardStimulants = body_services::TimedOpDuration("midgradestimulant") > 0 ||
                     body_services::TimedOpDuration("lowgradestimulant") > 0 ||
                     body_services::TimedOpDuration("highgradestimulant") > 0;
  // 9.
  hasLegs = (limbs[11] && !limbs[11]->dismembered) || (limbs[14] && !limbs[14]->dismembered);
  // 10. Prostheses.
  bonusMovement = bonusStrength = 0;
  // The bonuses and this flag are rebuilt from nothing on every tick, so a removed or repaired
  // prosthesis stops counting within about half a second.
  hasLooseScrews = false;
  for (Limb* l : limbs) {
    if (!l || !l->fitted()) continue;
    // A fitted leg adds to movement and any other limb to strength. Zero or negative force changes
    // are ignored rather than subtracted.
    if (l->prostheticInfo.forceChange > 0) (l->isLegLimb ? bonusMovement : bonusStrength) += l->prostheticInfo.forceChange;
    if (l->hasShrapnel() || l->broken) hasLooseScrews = true;
  }
}
