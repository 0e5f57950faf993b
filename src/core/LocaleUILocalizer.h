#pragma once
// Localizes an interface text placed in a scene or template.
#include <string>

#include "engine/core/Component.h"

class UILocalizer : public eng::Component {
 public:
  std::string key;     // locale key of the "other" table
  bool upper = false;  // show the text in upper case
  // An untranslated key leaves the scene's text.
  void Start() override;
};
