#pragma once
// A world object with a use prompt; world scripts remove it to end further use.
#include <string>

#include "engine/core/Component.h"

class UsableObject : public eng::Component {
 public:
  std::string toggleString;
  std::string langToggleString;
  bool didLangString = false;
  float rangeMultiplier = 1;

  void Start() override;
};

