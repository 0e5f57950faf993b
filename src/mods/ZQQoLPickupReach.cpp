/*
 * Picks the item whose distance limits a pick-up, falling back to the item itself whenever the mod
 * is off or no container is open.
 */
#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "items/Container.h"
#include "items/Item.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PlayerCamera.h"

Item* ZQQoLMobileRuntime::PickupReachReference(Body* body, Item* item) {
  if (!Active() || !body || !item || !PlayerCamera::main) return item;
  Item* open = PlayerCamera::main->currentContainer;
  if (!open || item->ParentContainer() != open->container()) return item;
  if (body->HoldingItem(open) || body->HasWearable(open)) return item;
  return open;
}
