/*
 * Searches the object tree under each filled slot, so nested items count as carried; a null body
 * carries nothing and empty slots are skipped.
 */
#include "additions/ZQBodyItems.h"

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "items/InventorySlot.h"
#include "items/Item.h"

bool ZQBodyCarriesItem(Body* body, std::string_view id) {
  if (!body) return false;
  for (InventorySlot* slot : body->slots) {
    if (!slot) continue;
    for (Item* item : slot->gameObject()->GetComponentsInChildren<Item>(true))
      if (eng::EqualsIgnoreCase(item->id, id)) return true;
  }
  return false;
}
