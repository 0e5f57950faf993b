#pragma once
// The templates that a layer's generation places by name: the population
// programs' rows, their scatter procedures and the crystal mine's crystals.
// The owners of those objects (plants, props, crates, hazards, creatures)
// register their templates here before a layer is built; until a name has a
// template, its rows still make their random draws and ray tests (so a
// layer's other objects stay where they are) but place nothing, and the name
// is logged once.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Templates.h"

class PopulationTable {
 public:
  // Registers a template that generation places by name (the engine's
  // template registry, under that name). A name that no row uses is a
  // mistake of the caller: it is logged and registered all the same.
  static void RegisterTemplate(std::string_view name, eng::TemplateFactory factory);
  // Whether the name has a template; the first refusal of each name is logged.
  static bool TemplateReady(std::string_view name);
  // Every template name that generation places, in program order, each once.
  static const std::vector<std::string>& TemplateNames();
  // The names among them that have no template yet.
  static std::vector<std::string> Waiting();
};
