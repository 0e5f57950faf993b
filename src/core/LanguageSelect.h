#pragma once
// The language-selection screen of the menu, and its warning texts.
#include "engine/core/Component.h"
#include <string>

class LanguageSelect : public eng::Component {
 public:
  static LanguageSelect* main;
  void Awake() override;
  void OnDestroy() override;
  // Hands the code to the language selection, which stores it and reloads the texts.
  void Selected(const std::string& code);
  // Shows "LANGWARNING" when the selected language is missing.
  static void LoadLanguageError();
  // Shows "LANGOUTDATED", with the translated warning when there is one.
  static void LoadLanguageOutdated();
};
