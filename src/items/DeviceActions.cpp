#include "items/DeviceActions.h"

#include "engine/core/GameObject.h"
#include "items/AmmoScript.h"
#include "items/GunScript.h"
#include "items/Item.h"
#include "items/ItemActions.h"

namespace device_actions {
namespace {

// The gun fires on its own frame step; using it only presses the trigger.
void PressTrigger(Body*, Item* it) {
  if (auto* gun = it ? it->GetComponent<GunScript>() : nullptr) gun->triggerPressed = true;
}

void TakeRound(Body*, Item* it) {
  if (auto* ammo = it ? it->GetComponent<AmmoScript>() : nullptr) ammo->UnloadRound();
}

}  // namespace

void RegisterAll() {
  for (const char* id : {"pistol", "rifle", "makeshiftrifle", "shotgun"}) ItemActions::RegisterUse(id, PressTrigger);
  for (const char* id : {"smallmagazine", "boxof12gauge", "riflemagazine"}) ItemActions::RegisterUse(id, TakeRound);
}

}  // namespace device_actions
