#include <vector>

#include "body/Antidepressants.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "body/SleepingPills.h"
#include "core/CoUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "substances/Painkillers.h"

void Body::Heal(bool ignoreDismembered) {
  for (Limb* l : limbs) {
    if (!l) continue;
    if (!ignoreDismembered && l->dismembered) l->Reattach();
    l->Heal();
    l->broken = false;
    l->dislocated = false;
    l->infected = false;
  }
  brainHealth = consciousness = hunger = thirst = stamina = energy = 100;
  bloodOxygen = bloodVolume = respiratoryRate = 100;
  heartRate = 70;
  bloodPressure = 120;
  temperature = 37;
  internalBleeding = 0;
  sicknessAmount = 0;
  radiationSickness = 0;
  disfigured = false;
  eyeGone = bothEyesGone = false;
  traumaAmount = 0;
  dirtyness = 0;
  wetness = 0;
  shock = 0;
  painShock = 0;
  happiness = 0;
  septicShock = 0;
  hemothorax = 0;
  strokeAmount = 0;
  hasPulmonaryEmbolism = false;
  fibrillationProgress = 0;
  fibrillationForced = false;
  venomTotal = venomCurrent = venomFake = 0;
  barotrauma = 0;
  for (auto* c : gameObject()->GetComponents<Painkillers>()) eng::Engine::Destroy(c);
  for (auto* c : gameObject()->GetComponents<SleepingPills>()) eng::Engine::Destroy(c);
  for (auto* c : gameObject()->GetComponents<Antidepressants>()) eng::Engine::Destroy(c);
  CoUtils::CancelAll();
}
