#include "items/ItemActions.h"

#include <unordered_map>

#include "items/ConsumableActions.h"
#include "items/DeviceActions.h"
#include "items/LimbTreatments.h"
#include "items/ProsthesisActions.h"

namespace {
// Process-wide like the templates: a test reset must not drop what the
// implementing subsystems registered at load time.
std::unordered_map<std::string, ItemActions::Actions>& Table() {
  static std::unordered_map<std::string, ItemActions::Actions> t;
  return t;
}

// The items subsystem's own action families, registered before anything reads
// or adds to the table so that a later registration replaces them.
void EnsureBuiltins() {
  static bool done = false;
  if (done) return;
  done = true;
  limb_treatments::RegisterAll();
  consumable_actions::RegisterAll();
  device_actions::RegisterAll();
  prosthesis_actions::RegisterAll();
}
}  // namespace

void ItemActions::RegisterUse(const std::string& id, ItemInfo::Use fn) {
  EnsureBuiltins();
  Table()[id].use = std::move(fn);
}

void ItemActions::RegisterUseLimb(const std::string& id, ItemInfo::UseLimb fn) {
  EnsureBuiltins();
  Table()[id].useLimb = std::move(fn);
}

ItemActions::Actions ItemActions::For(const std::string& id) {
  EnsureBuiltins();
  auto it = Table().find(id);
  return it == Table().end() ? Actions{} : it->second;
}
