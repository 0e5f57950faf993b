#include "items/ItemActions.h"

#include <unordered_map>

namespace {
// Process-wide like the templates: a test reset must not drop what the
// implementing subsystems registered at load time.
std::unordered_map<std::string, ItemActions::Actions>& Table() {
  static std::unordered_map<std::string, ItemActions::Actions> t;
  return t;
}
}  // namespace

void ItemActions::RegisterUse(const std::string& id, ItemInfo::Use fn) {
  Table()[id].use = std::move(fn);
}

void ItemActions::RegisterUseLimb(const std::string& id, ItemInfo::UseLimb fn) {
  Table()[id].useLimb = std::move(fn);
}

ItemActions::Actions ItemActions::For(const std::string& id) {
  auto it = Table().find(id);
  return it == Table().end() ? Actions{} : it->second;
}
