/*
 * Start finds the linked components and hides the beam. The trigger then accepts one body and
 * starts a routine that follows it with the beam and applies the healing in a single step at the
 * end. A body that disappears before then ends the routine without healing or cheer.
 */
#include "world/MedStationScript.h"

#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "creatures/Talker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "substances/Painkillers.h"
#include "world/BuildingEntity.h"

void MedStationScript::Start() {
  // References set beforehand are kept; the search only fills the empty ones.
  if (!build) build = GetComponent<BuildingEntity>();
  if (!talker) talker = GetComponentInChildren<Talker>(true);
  if (!line) line = GetComponentInChildren<eng::LineRenderer>(true);
  if (line) line->SetEnabled(false);
}

void MedStationScript::OnTriggerEnter2D(eng::Collider2D* other) {
  if (didHeal || !other) return;
  Body* b = other->GetComponent<Body>();
  if (!b) return;
  // Set before the routine starts, so another trigger during the three seconds cannot begin a
  // second treatment.
  didHeal = true;
  Sound::Play("medicalstation", hazard::Pos2(transform()));
  if (build) build->Backgroundify();
  StartRoutine(HealRoutine(b));
}

eng::Routine MedStationScript::HealRoutine(Body* target) {
  // The routine waits across frames, in which the body may be destroyed, so it holds a handle and
  // asks it again after each wait.
  eng::Handle<Body> b(target);
  const float until = eng::Time::time() + kHealSeconds;
  while (eng::Time::time() < until) {
    if (!b.get()) co_return;
    if (line) {
      line->SetEnabled(true);
      line->SetPositionCount(2);
      line->SetPosition(0, transform().position());
      // Slot 1 is used as the chest; without that limb the beam ends at the body's own position.
      Limb* chest = b.get()->limbs[1];
      line->SetPosition(1, chest ? chest->transform().position() : b.get()->transform().position());
    }
    co_await eng::NextFrame();
  }
  if (Body* body = b.get()) Heal(*body);
  if (line) line->SetEnabled(false);
  if (talker) talker->Talk(Locale::GetOther("medstationcheer"), nullptr, false, false);
}

void MedStationScript::Heal(Body& b) {
  // Closes half the gap to 100, so 40 becomes 70. The max protects values above 100: 120 would
  // otherwise fall to 110.
  b.hunger = std::max(b.hunger, b.hunger + (100 - b.hunger) * 0.5f);
  b.thirst = std::max(b.thirst, b.thirst + (100 - b.thirst) * 0.5f);
  auto* pk = b.GetComponent<Painkillers>();
  // The opiate amount lives in its own component, which is added on first need.
  if (!pk) pk = b.gameObject()->AddComponent<Painkillers>();
  pk->opiateAmount += 30;
  b.happiness += 4;
  b.sicknessAmount *= 0.5f;
  b.stamina += 50;
  b.energy += 30;
  for (Limb* l : b.limbs) {
    if (!l) continue;
    l->bleedAmount *= 0.5f;
    // Restores 30% of what is missing, so 50 becomes 65 and a limb at 100 is unchanged.
    l->skinHealth += (100 - l->skinHealth) * 0.3f;
    l->muscleHealth += (100 - l->muscleHealth) * 0.3f;
    l->dislocationTimer *= 0.5f;
    l->boneHealTimer *= 0.5f;
  }
}
