/*
 * Moves single rounds between the count in a magazine and loose round items. UnloadRound spawns
 * the item that AmmoTypeToItem names and lowers the count, while LoadRound raises the count and
 * destroys the loose round's object.
 */
#include "items/AmmoScript.h"

#include "body/Body.h"
#include "body/BodyServices.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"

namespace {
constexpr const char* kLoadShell = "gunloadshell";
// The fallback of an unknown type is a harmless fruit, as the shotgun's magazine is.
constexpr const char* kNothing = "geofruit";
}  // namespace

const char* AmmoScript::AmmoTypeToItem(int ammo) {
  switch (ammo) {
    case 0: return "9mmround";
    case 1: return "556round";
    case 2: return "12gauge";
    default: return kNothing;
  }
}

const char* AmmoScript::AmmoTypeToMagazine(int ammo) {
  switch (ammo) {
    case 0: return "smallmagazine";
    case 1: return "riflemagazine";
    default: return kNothing;
  }
}

void AmmoScript::UnloadRound() {
  if (rounds < 1) return;
  const eng::Vector3 at = transform().position();
  if (eng::GameObject* go = eng::Templates::Instantiate(AmmoTypeToItem(ammoType), at, 0))
    if (auto* round = go->GetComponent<Item>(); round && PlayerCamera::main && PlayerCamera::main->body)
      PlayerCamera::main->body->AutoPickUpItem(round);
  body_services::PlaySound(kLoadShell, {.clip = {}, .pos = {at.x, at.y}, .twoDimensional = false, .pitchShift = true});
  --rounds;
}

void AmmoScript::LoadRound(AmmoScript* ammo) {
  // Both sides must have the right item type and the same ammoType. The pendingDestroy test keeps
  // a round that is already used up, but whose object still exists, from being counted twice.
  if (!ammo || ammo == this || itemType != Magazine || ammo->itemType != Round || ammo->ammoType != ammoType ||
      rounds >= maxRounds || ammo->pendingDestroy())
    return;
  ++rounds;
  const eng::Vector3 at = transform().position();
  body_services::PlaySound(kLoadShell, {.clip = {}, .pos = {at.x, at.y}, .twoDimensional = false, .pitchShift = true});
  eng::Engine::Destroy(ammo->gameObject());
}
