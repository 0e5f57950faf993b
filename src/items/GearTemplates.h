#pragma once
// The parts of item templates that the gear brings: the grappling hook's
// barrel, rope and hook, the scarf's trailing end, the lights and their
// behaviour, the centrifuge's and the dynamite's behaviour, and the speech of
// the watch and the range finder.
#include <string>

namespace eng { class GameObject; }

class GearTemplates {
 public:
  // Adds the id's parts to a template object under construction.
  static void Add(eng::GameObject* go, const std::string& id);
  // Templates that are not items (the grappling hook's hook).
  static void RegisterTemplates();
};
