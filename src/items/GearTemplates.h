#pragma once
// The parts of item templates that the gear brings: the grappling hook's
// barrel, rope and hook, the scarf's trailing end, the item behaviour with
// the lights, flames and sounds it switches, the information devices (watch,
// scanners, PDA, Geiger counter), the plush, the blueprint and the auto pump.
#include <string>

namespace eng { class GameObject; }

class GearTemplates {
 public:
  // Adds the id's parts to a template object under construction.
  static void Add(eng::GameObject* go, const std::string& id);
  // Templates that are not items (the grappling hook's hook, the scanner's
  // display, the spread sleeping bag).
  static void RegisterTemplates();
};
