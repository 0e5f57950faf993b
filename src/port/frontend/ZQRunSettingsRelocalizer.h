#pragma once
// Keeps the run-settings rows in the current language: on a language change
// every row's label, description and choices are looked up again.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

class ZQRunSettingsRelocalizer : public eng::Component {
 public:
  int seenGeneration = -1;  // the language generation last applied

  // Adds the relocalizer to the rows' content (once); nothing for no content.
  static void Attach(eng::GameObject* content);
  void Relocalize();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int subscription = -1;
};
