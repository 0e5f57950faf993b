/*
 * Judges from the state of the body and limb whether a slot can hold an item and how strong its
 * arms are, and makes the body drop the item when holding fails.
 */
#include "items/InventorySlot.h"

#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"

bool InventorySlot::canPickUp() const {
  if (!body || !limb) return false;
  if (!body->conscious()) return false;
  if (limb->totalForce() < 0.1f) return false;
  if (limb->isHead && (limb->dislocated || body->disfigured)) return false;
  return true;
}

float InventorySlot::armPowerMult() const {
  if (!body || useLimbs.empty()) return 0;
  float sum = 0;
  for (Limb* l : useLimbs) sum += body->staminaStrength.Evaluate(l->totalForce());
  // The curve values are averaged over the limbs, so two giving 1.0 and 0.5 scale the stamina
  // strength by 0.75.
  float strength = body->actualStaminaStrength() * sum / static_cast<float>(useLimbs.size());
  Limb* up = body->limb(Body::LimbNum::UpTorso);
  Limb* head = body->limb(Body::LimbNum::Head);
  float cap = ((up && (up->broken || up->dislocated)) || (head && head->broken)) ? 0.65f : 1.0f;
  return std::min(strength, cap);
}

void InventorySlot::Start() {
  if (!body) return;
  // Update passes this index to DropItem.
  for (size_t i = 0; i < body->slots.size(); ++i)
    if (body->slots[i] == this) slot = static_cast<int>(i);
}

void InventorySlot::Update() {
  if (dropWhenUnconscious && limb && body && !canPickUp()) body->DropItem(slot);
}
