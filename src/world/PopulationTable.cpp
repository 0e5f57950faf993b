/*
 * Links the placement programs to the engine's template registry: the name list is taken from the
 * programs once, and registration and the waiting list are checked against it. The set of names
 * already reported missing is shared state that keeps repeated queries quiet.
 */
#include "world/PopulationTable.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "world/PopulationPrograms.h"

namespace {
// Built on first use; the reset hook, registered in that same step, empties the set in place, so a
// name still missing is logged again afterwards.
std::set<std::string>& Reported() {
  static std::set<std::string>* s = [] {
    auto* set = new std::set<std::string>();
    eng::Statics::RegisterReset("PopulationTable.reported", [set] { set->clear(); });
    return set;
  }();
  return *s;
}
}  // namespace

void PopulationTable::RegisterTemplate(std::string_view name, eng::TemplateFactory factory) {
  const auto& names = TemplateNames();
  // Both sides are normalized, so a different spelling of a listed name raises no warning.
  const std::string key = eng::Templates::Normalize(name);
  bool known = std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return eng::Templates::Normalize(n) == key; });
  if (!known) eng::Log::Warning("[World] population: no row places \"" + std::string(name) + "\"");
  eng::Templates::Register(name, std::move(factory));
}

bool PopulationTable::TemplateReady(std::string_view name) {
  if (eng::Templates::Exists(name)) return true;
  if (Reported().insert(std::string(name)).second)
    eng::Log::Info("[World] population: no template \"" + std::string(name) + "\" yet; its rows place nothing");
  return false;
}

const std::vector<std::string>& PopulationTable::TemplateNames() {
  static const std::vector<std::string> names = PopulationPrograms::AllTemplateNames();
  return names;
}

std::vector<std::string> PopulationTable::Waiting() {
  std::vector<std::string> out;
  for (const std::string& n : TemplateNames())
    if (!eng::Templates::Exists(n)) out.push_back(n);
  return out;
}
