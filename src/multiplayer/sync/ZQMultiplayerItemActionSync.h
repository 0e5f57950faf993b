#pragma once
// Tells the session's peers when the local player picks up, drops or throws an
// item ("IPICK|", "IDROP|", "ITHROW|" extension texts). Nothing is sent while
// no session runs or for a body that is not the local player's.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class Body;
class Item;

// A module on the multiplayer runtime object (attached by the bootstrap); its
// hooks are static, since the item code calls them.
class ZQMultiplayerItemActionSync : public eng::Component {
 public:
  static void OnPickedUp(Body* body, Item* item, int slot);
  static void OnDropped(Body* body, Item* item);
  static void OnThrown(Body* body, Item* item);
  // The item's id among this device's items, stable for the item's life.
  static uint64_t NetworkId(const Item* item);
  // The last text handed to the session (for diagnostics and tests).
  static const std::string& lastSent();
  // Whether this module replicates the item under its own id (the full state
  // sync then leaves it alone); none is, while pick-ups travel only as notices.
  static bool IsManagedLocalItem(const Item* item);
  // Percent-escapes '%', '|' and line breaks of free text.
  static std::string Escape(const std::string& s);
};
