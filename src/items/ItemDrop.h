#pragma once
// One row of a world object's drop list.
#include <string>

struct ItemDrop {
  std::string id;
  float chance = 1;  // multiplied by the object's drop chance multiplier
  float conditionMin = 1, conditionMax = 1;
};
