#pragma once
// The firearm and ammunition parts of the item templates, from
// data/items/firearms.json: a gun's GunScript with its muzzle point, flash and
// slide pictures; the AmmoScript of every round, box and magazine.
#include <string>

namespace eng { class GameObject; }

class FirearmTemplates {
 public:
  static constexpr const char* kFile = "items/firearms.json";
  // Adds what the id's entry asks for to a template object under construction.
  static void Add(eng::GameObject* go, const std::string& id);
};
