// One-shot operations on the body as a whole, called when something happens to
// it: fibrillation and defibrillator shocks, disfigurement and lost eyes, venom
// and antivenom, the prompt to speak, and the last stand.
#include <algorithm>

#include "body/Antidepressants.h"
#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/FacialExpression.h"
#include "body/Limb.h"
#include "body/SleepingPills.h"
#include "creatures/Observer.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "player/PlayerCamera.h"
#include "substances/Painkillers.h"
#include "world/FluidManager.h"
#include "world/RunSettingSlots.h"
#include "world/WorldGeneration.h"
#include "multiplayer/sync/ZQInvulnerabilityController.h"

namespace {
constexpr uint16_t kObsidian = 37;

// A run without a "disfigurement" entry counts as allowed, and the setting is read once the key is
// known to exist.
bool DisfigurementAllowed() {
  return !WorldGeneration::runSettings.count("disfigurement") || RunSettingBool<"disfigurement">();
}
}  // namespace

// Progress starts at 0.1 when none is running, so a repeated call does not set back an episode
// under way. The forced flag can be raised here but not lowered.
void Body::TryStartFibrillation(bool forced) {
  if (fibrillationProgress <= 0) fibrillationProgress = 0.1f;
  if (forced) fibrillationForced = true;
}

void Body::ApplyDefibrillation(float normalizedPower, bool automatic) {
  Ragdoll();
  const float p = std::clamp(normalizedPower, 0.0f, 1.0f);
  // A stopped heart always restarts; a beating one only leaves fibrillation by chance.
  if (heartRate < 20 || eng::Random::value() < p) {
    fibrillationProgress = 0;
    // The maximum keeps a shock from slowing a faster heart. At power 0.4 a manual shock brings a
    // rate of 15 up to 67, while an automatic one gives 70 whatever the power.
    heartRate = std::max(heartRate, automatic ? 70.0f : 45 + 55 * p);
  }
  // From here on the effects apply whether or not the heart was restarted.
  defibShockedFrames = 20;
  heartProg = -1;
  bloodPressure = std::max(bloodPressure, 40.0f);
}

void Body::Disfigure() {
  // All refusals come before the first change, so a refused call leaves no sound, pain or trauma
  // behind. The flag makes a second call do nothing.
  if (disfigured || !DisfigurementAllowed() || ZQInvulnerabilityController::IsProtected(this)) return;
  disfigured = true;
  body_services::SoundRequest at;
  at.pos = eng::Vector2(transform().position());
  at.pitchShift = true;
  body_services::PlaySound("gore", at);
  body_services::SoundRequest flat;
  flat.twoDimensional = true;
  flat.pitchShift = true;
  body_services::PlaySound("disfigure", flat);
  FacialExpression* f = face ? face : gameObject()->GetComponentInChildren<FacialExpression>();
  if (f && !f->disfiguredHead.empty())
    f->disfiguredIndex = eng::Random::Range(0, static_cast<int>(f->disfiguredHead.size()));
  // The head entry may be null. The trauma, shock and loss of consciousness below do not depend on
  // it.
  if (Limb* head = limbs[0]) {
    head->pain = 100;
    head->bleedAmount += 5;
    head->skinHealth -= 50;
  }
  eyeScareTime = 20;
  traumaAmount += 50;
  consciousness = 30;
  shock = 100;
}

// The first accepted call takes one eye, the second sets bothEyesGone, and further ones return
// early. Pain, bleeding and trauma are applied both times.
void Body::RemoveEye() {
  if (!DisfigurementAllowed() || bothEyesGone || ZQInvulnerabilityController::IsProtected(this)) return;
  if (!eyeGone) eyeGone = true;
  else bothEyesGone = true;
  if (Limb* head = limbs[0]) {
    head->pain = 100;
    head->bleedAmount += 20;
  }
  traumaAmount += 35;
}

// Negative amounts count as zero and the total stays within 0 to 100. The current level is raised
// to the total at once: with a total of 90 and a current level of 30, adding 20 makes both 100.
void Body::AddVenom(float amount) {
  venomTotal = std::clamp(venomTotal + std::max(amount, 0.0f), 0.0f, 100.0f);
  venomCurrent = std::max(venomCurrent, venomTotal);
}

void Body::ApplyAntivenom(float strength) {
  // The total must drop first because the current level is then capped by it. With a total of 60,
  // a current level of 50 and strength 25, both end at 35.
  venomTotal = std::max(venomTotal - std::max(strength, 0.0f), 0.0f);
  venomCurrent = std::min(venomCurrent, venomTotal);
  venomFake = std::max(venomFake - strength, 0.0f);
}

void Body::PromptTalk() {
  if (talker) talker->PromptTalk();
}

void Body::TryLastStand() {
  const float chance = lastLastChanceHappiness.Evaluate(lastHappiness[9]);
  // Set before the roll is judged, so a failed attempt is marked as used too.
  triedRollingLastStand = true;
  if (!(chance > eng::Random::value())) return;
  brainHealth = eng::Random::Range(75.0f, 90.0f);
  // Closes half the gap to 100 from either side: 20 becomes 60 and 140 becomes 120.
  thirst += (100 - thirst) * 0.5f;
  hunger += (100 - hunger) * 0.5f;
  weightOffset += (0 - weightOffset) * 0.15f;
  heartRate = 120, respiratoryRate = 100, bloodPressure = 135, bloodVesselSize = 1;
  bloodVolume = std::max(bloodVolume, 50.0f);
  bloodOxygen = 100, temperature = 37, stamina = 100, energy = 100, happiness = 10;
  sicknessAmount *= 0.7f, septicShock *= 0.4f, radiationSickness *= 0.2f, internalBleeding *= 0.05f;
  hemothorax *= 0.5f, dirtyness -= 50;
  clawHealth = std::max(clawHealth, 80.0f);
  fibrillationProgress = strokeAmount = bloodViscosity = heartRatePressureOffset = 0;
  venomTotal = venomCurrent = venomFake = 0;
  hasPulmonaryEmbolism = false;
  lastStandTime = 300, antibioticImmunityTime = 120, caffeinated = 200;
  for (Limb* l : limbs) {
    if (!l) continue;
    l->infectionAmount *= 0.05f;
    l->bleedAmount *= 0.05f;
    // Gives back 30 percent of what is missing, so 50 becomes 65, whereas infection and bleeding
    // keep a twentieth of their value.
    l->muscleHealth += (100 - l->muscleHealth) * 0.3f;
    l->skinHealth += (100 - l->skinHealth) * 0.3f;
  }
  // The painkiller component stays with its opiate values zeroed, while sleeping pills and
  // antidepressants are destroyed further down.
  if (auto* p = GetComponent<Painkillers>()) {
    p->opiateAmount = p->opiateTolerance = p->opiateReception = p->actualOpiateReception = 0;
  }
  // Magma close by sets to stone, so the recovered body is not lying in it.
  FluidManager* fluids = FluidManager::main;
  WorldGeneration* world = WorldGeneration::world;
  if (fluids && fluids->gridExists() && world && !world->worldBlocks.empty()) {
    const eng::Vector2 centre(transform().position());
    // This samples 256 random points within 5 units rather than walking the cells, so some magma
    // may remain. A cell that is hit twice is skipped the second time, since its liquid has been
    // removed.
    for (int i = 0; i < 256; ++i) {
      const eng::Vector2 p = centre + eng::Random::insideUnitCircle() * 5.0f;
      if (fluids->GetLiquid(p) != liquid::kMagma) continue;
      world->SetBlock(p, kObsidian);
      fluids->SetLiquid(p, liquid::kNone);
    }
  }
  body_services::CancelTimedOps();
  body_services::PlaySound("observerlaugh", body_services::SoundFlat());
  if (auto* s = GetComponent<SleepingPills>()) eng::Engine::Destroy(s);
  if (auto* a = GetComponent<Antidepressants>()) eng::Engine::Destroy(a);
  if (PlayerCamera* pc = PlayerCamera::main; pc && pc->body == this) pc->StartRoutine(pc->LastStandSequence());
  succesfullyRolledLastStand = true;
  body_services::Achievement("ITREFUSED");
  if (Observer::main) Observer::main->RolledLastStand();
  // Reached after a successful roll alone: a failed one returned earlier and leaves the flag set
  // even with this setting on.
  if (WorldGeneration::runSettings.count("infinitelaststand") &&
      RunSettingBool<"infinitelaststand">())
    triedRollingLastStand = false;
}
