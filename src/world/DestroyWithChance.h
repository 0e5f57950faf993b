#pragma once
// Removes its object before its first frame unless a roll of 0..1 stays within
// `chanceToLive`: authored extras that only sometimes appear.
#include "engine/core/Component.h"

class DestroyWithChance : public eng::Component {
 public:
  float chanceToLive = 1;
  void Start() override;
};
