#pragma once
// Object templates of items: one factory per catalogue id builds the item
// object (item component, rigid body, collider, procedural sprite and, by the
// row and data/items/containers.json, its container, liquid container or battery).
#include <string>

class ItemTemplates {
 public:
  static constexpr const char* kFile = "items/containers.json";
  // Registers the template of one id (path = the id itself).
  static void Register(const std::string& id);
  // Registers a template for every catalogue row that has none.
  static void RegisterAll();
};
