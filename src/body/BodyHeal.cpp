#include <vector>

#include "body/Antidepressants.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "body/SleepingPills.h"
#include "core/CoUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "substances/Painkillers.h"

// Fractures and dislocations end on the limbs' next frame (their timers are
// zero), and so do the second lost eye and a forced fibrillation, so the
// bone pictures and mood of mending go the usual way.
void Body::Heal(bool ignoreDismembered) {
  for (Limb* l : limbs) {
    if (!l) continue;
    l->Heal();
    if (!ignoreDismembered && l->dismembered) l->Reattach();
  }
  brainHealth = consciousness = hunger = thirst = stamina = energy = 100;
  bloodOxygen = bloodVolume = respiratoryRate = clawHealth = 100;
  heartRate = 70;
  bloodPressure = 120;
  bloodVesselSize = 1;
  temperature = 37;
  lastStandTime = -1000;
  hearingLoss = internalBleeding = adrenaline = curAdrenaline = bloodViscosity = strokeAmount = 0;
  fibrillationProgress = clawRegrowTime = septicShock = sicknessAmount = radiationSickness = hemothorax = 0;
  traumaAmount = dirtyness = wetness = badSleepAmount = antibioticImmunityTime = brainGrowSickness = 0;
  happiness = opiateHappiness = antidepressantHappiness = weightOffset = shock = caffeinated = 0;
  bloodPressureChangeFromMedicine = venomTotal = venomCurrent = venomFake = barotrauma = 0;
  hasPulmonaryEmbolism = disfigured = eyeGone = triedRollingLastStand = succesfullyRolledLastStand = false;
  for (auto* c : gameObject()->GetComponents<Painkillers>()) eng::Engine::Destroy(c);
  for (auto* c : gameObject()->GetComponents<SleepingPills>()) eng::Engine::Destroy(c);
  for (auto* c : gameObject()->GetComponents<Antidepressants>()) eng::Engine::Destroy(c);
  CoUtils::CancelAll();
}
