#pragma once
// Object templates of items: one factory per catalogue id builds the item
// object (item component, its picture, a rigid body of its weight, a box
// collider of the picture's size and, by the row and data/items/containers.json,
// its container, liquid container with its fill picture, or battery).
#include <string>

class ItemTemplates {
 public:
  static constexpr const char* kFile = "items/containers.json";
  // Registers the template of one id (path = the id itself).
  static void Register(const std::string& id);
  // Registers a template for every catalogue row that has none.
  static void RegisterAll();
};
