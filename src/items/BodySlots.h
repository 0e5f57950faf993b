#pragma once
// Builds the body's inventory slots from data/items/slots.json.
#include <string>

class Body;

class BodySlots {
 public:
  static constexpr const char* kFile = "items/slots.json";
  // Adds the slot objects to the body's limbs and fills Body::slots.
  // Returns false (and logs) when the table is missing or malformed.
  static bool Build(Body* body);
};
