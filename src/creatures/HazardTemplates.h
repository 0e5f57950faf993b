#pragma once
#include <string>
#include <vector>

// Registers the object templates of the layers' hazards under the names the
// layer population places them by (and the console's "spawn" command reaches).
class HazardTemplates {
 public:
  static void RegisterAll();
  // The hazard template names, for the console's completion.
  static const std::vector<std::string>& Names();
};
