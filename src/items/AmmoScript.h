#pragma once
// Rounds of a magazine or a box of cartridges.
#include <string>

#include "engine/core/Component.h"

class AmmoScript : public eng::Component {
 public:
  enum ItemType { Cartridge = 0, Magazine = 1 };
  int itemType = Magazine;
  std::string ammoType;
  int rounds = 0;
  int maxRounds = 0;
};
