#pragma once
// The use actions of catalogue rows, one shared instance per id for the whole
// process. The subsystems that implement an action register it here; every
// catalogue build binds the registered instance to the row whose table marks
// it usable, so rebuilding the catalogue never makes new action objects.
#include <string>

#include "items/ItemInfo.h"

class ItemActions {
 public:
  struct Actions {
    ItemInfo::Use use;
    ItemInfo::UseLimb useLimb;
  };
  static void RegisterUse(const std::string& id, ItemInfo::Use fn);
  static void RegisterUseLimb(const std::string& id, ItemInfo::UseLimb fn);
  // The registered actions of an id (empty when none).
  static Actions For(const std::string& id);
};
