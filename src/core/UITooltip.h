#pragma once
// A widget's tooltip: locale keys, or texts given directly (skipLocale).
#include <string>

#include "engine/core/Component.h"

class UITooltip : public eng::Component {
 public:
  std::string localeName;
  std::string localeDesc;
  std::string tipName;
  std::string tipDesc;
  bool skipLocale = false;
  // Fills the texts from the locale store before the first frame (a missing key reads as itself).
  void Start() override;
};
