#include "substances/Liquids.h"

#include "engine/core/Log.h"

namespace {
// Liquids the world grid and the containers exchange; drink effects are set
// by the substances subsystem as it registers them.
const char* const kWorldLiquids[] = {"water", "groundwater", "lumalgae", "oil", "sap", "dirtywater", "redsludge"};
}  // namespace

std::map<std::string, LiquidType>& Liquids::Registry() {
  static std::map<std::string, LiquidType> r = [] {
    std::map<std::string, LiquidType> m;
    for (const char* id : kWorldLiquids) {
      LiquidType t;
      t.id = id;
      m[id] = std::move(t);
    }
    return m;
  }();
  return r;
}

bool Liquids::LiquidExists(const std::string& id) { return !id.empty() && Registry().count(id) > 0; }

bool Liquids::Drink(const std::string& id, float ml, Body* body) {
  auto it = Registry().find(id);
  if (it == Registry().end()) {
    eng::Log::Warning("[Liquids] unknown liquid \"" + id + "\"");
    return false;
  }
  if (it->second.onDrink) it->second.onDrink(ml, body);
  return true;
}
