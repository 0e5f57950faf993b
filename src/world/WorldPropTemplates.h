#pragma once
// Object templates of the layers' plants, props, crates and climbable parts and
// of the life pod's devices: built from data/world/props.json like the other
// world objects, each under the name the layer population (or a pod template)
// places it by, with its behaviour components added here by path.
#include <string>
#include <vector>

class WorldPropTemplates {
 public:
  static constexpr const char* kFile = "world/props.json";
  static constexpr const char* kClimbingRope = "climbingropeextended";
  static constexpr const char* kLifepodDevices = "Special/LifepodDevices";

  // Registers every prop whose name has no template yet (an owner that
  // registered one first keeps it). Calling it again changes nothing.
  static void RegisterAll();
  static void UnregisterAll();
  // The paths this table and the code templates give.
  static std::vector<std::string> Paths();
};
