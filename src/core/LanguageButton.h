#pragma once
// One language button of the selection screen.
#include <string>

#include "engine/core/Component.h"

class LanguageButton : public eng::Component {
 public:
  std::string lang;  // language code, set in the scene
  void Clicked();
};
