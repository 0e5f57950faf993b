/*
 * Turns the rows of a JSON table into inventory slots on a body. Each row picks a limb by index,
 * gets its own object with an InventorySlot there, and joins body->slots in table order. The limbs
 * must exist before Build runs, since a row whose limb is absent ends the build with false.
 */
#include "items/BodySlots.h"

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "items/InventorySlot.h"

bool BodySlots::Build(Body* body) {
  if (!body) return false;
  auto text = eng::Files::ReadText(eng::Files::AssetsDir() / kFile, 1u << 20);
  std::string err;
  eng::json j = text ? eng::ParseJson(*text, &err) : eng::json();
  if (!text || !j.is_object() || !j.contains("slots") || !j["slots"].is_array()) {
    eng::Log::Error(std::string("[Items] slot table ") + kFile + " is missing or malformed " + err);
    return false;
  }
  // Cleared only after the table has parsed, so an unreadable file leaves the earlier slots in
  // place.
  body->slots.clear();
  for (auto& row : j["slots"]) {
    int limbIndex = row.value("limb", -1);
    if (limbIndex < 0 || limbIndex >= Body::kLimbCount || !body->limbs[limbIndex]) {
      eng::Log::Error("[Items] slot row names no limb");
      return false;
    }
    Limb* limb = body->limbs[limbIndex];
    auto* go = eng::GameObject::Create(row.value("name", std::string("Slot")), limb->gameObject());
    auto* s = go->AddComponent<InventorySlot>();
    s->body = body;
    s->limb = limb;
    s->isHand = row.value("isHand", false);
    s->isMainHand = row.value("isMainHand", false);
    s->dropWhenUnconscious = row.value("dropWhenUnconscious", false);
    s->spriteSortOrder = row.value("spriteSortOrder", 0);
    if (row.contains("useLimbs"))
      for (auto& u : row["useLimbs"]) {
        // A bad entry here is skipped, whereas a bad "limb" fails the whole build.
        int i = u.is_number_integer() ? u.get<int>() : -1;
        if (i >= 0 && i < Body::kLimbCount && body->limbs[i]) s->useLimbs.push_back(body->limbs[i]);
      }
    // Taken before push_back, so the number equals the slot's index in body->slots, starting at 0.
    s->slot = static_cast<int>(body->slots.size());
    body->slots.push_back(s);
  }
  return true;
}
