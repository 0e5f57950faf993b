// Eating, drinking, burping and naps: the ways food, drink and rest reach the body.
#include <algorithm>

#include "body/Body.h"
#include "body/BodyMath.h"
#include "body/Limb.h"
#include "body/SleepingPills.h"
#include "body/Vomiter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "player/PlayerCamera.h"
#include "world/RunSettingSlots.h"

using namespace body_math;

// Reductions come first and the hunger cap last, so sickness from overeating is worked out on what
// is left of the meal. Weight and calories use the reduced gain too.
void Body::Eat(float hungerAmount, float weightGain, int foodType) {
  DropItem(2);
  eatTime = 0.5f;
  // A sore mouth takes a quarter of the meal and hurts.
  if (Limb* head = limbs[0]; (head && head->dislocated) || disfigured) {
    // Pain uses the full meal, before the cut: a meal of 40 adds 20 pain and feeds 30.
    if (head) head->pain += 0.5f * hungerAmount;
    weightGain *= 0.75f;
    hungerAmount *= 0.75f;
  }
  float extraSickness = 0;
  if (foodType == 1 && charType == 1) {
    hungerAmount *= 0.5f;
    // Reads the already halved amount: a meal of 40 feeds 20 and adds 10 sickness.
    extraSickness = hungerAmount * 0.5f;
  } else if (foodType == 2 && charType == 2) {
    if (vomiter) vomiter->Vomit();
    // Leaves before any hunger, weight or calories are credited.
    return;
  }
  const float fed = std::min(hunger + hungerAmount, 125.0f);
  // Hunger 110 plus a meal of 30 stops at 125; the 15 left over add 18 sickness.
  const float overflow = std::max(hungerAmount - (fed - hunger), 0.0f);
  hunger = fed;
  sicknessAmount += extraSickness + 1.2f * overflow;
  if (overflow > 3 && Chance(0.2f) && vomiter) vomiter->Vomit();
  if (hunger > 90 && Chance(0.1f)) Burp();
  if (dirtyness >= 75 && Chance(0.1f)) sicknessAmount += 8;
  weightOffset += weightGain;
  if (PlayerCamera::main) PlayerCamera::main->caloriesConsumed += static_cast<int>(Nearest(weightGain * 210));
}

void Body::Drink(float amt) {
  DropItem(2);
  eatTime = 0.5f;
  thirst += amt;  // the vital step clamps it
}

void Body::Burp() { burpTimer = eng::Random::Range(5.0f, 10.0f); }

bool Body::canTakeNap() const {
  // Sleeping pills or the run setting bypass all three limits.
  return (energy < 35 && averagePain < 31 && sicknessAmount < 80) || GetComponent<SleepingPills>() ||
         RunSettingBool<"nosleeprestrictions">();
}

void Body::TakeANap() {
  // Checked first, so a refused nap neither closes the panel nor drops items.
  if (!canTakeNap()) return;
  // The nap button sits in the health panel: asking for a nap closes it.
  if (PlayerCamera::main) PlayerCamera::main->ToggleWoundView(true);
  for (int slot = 0; slot < 3; ++slot) DropItem(slot);
  // One failed condition is enough to select the other nap routine.
  const bool calm = sicknessAmount <= 30 && totalHappiness() >= -50 && temperature >= 34.5f && temperature <= 38.5f;
  StartRoutine(calm ? NapCoroutine() : AltNapCoroutine());
}

Body::SleepQuality Body::BumpUpSleepQuality(SleepQuality qual) {
  switch (qual) {
    case SleepQuality::Bad: return SleepQuality::Mediocre;
    case SleepQuality::Mediocre: return SleepQuality::Okay;
    case SleepQuality::Okay: return SleepQuality::Good;
    case SleepQuality::Good: return SleepQuality::Good;
    // Good is the ceiling; a value outside the four named ones becomes Okay.
    default: return SleepQuality::Okay;
  }
}
