#pragma once
// Start-up of the language folder: copies of the built-in language files
// (never over a player's edit) and the normalized language selection.
#include <string>

#include "engine/core/Component.h"

class ZQSevenLocalizationBootstrap {
 public:
  // Load-time installer (before the first scene).
  static void Install() { EnsureInstalled(); }
  // Once per process while the folder exists; a failure leaves it to a later call.
  static void EnsureInstalled();
  // Writes the text only when no file exists at the path. False on failure.
  static bool WriteIfMissing(const std::string& path, const std::string& text);
  static bool installedThisProcess;
};

// Two real seconds after the first scene, makes sure a language is loaded and
// falls back to English when the selected language has no file.
class ZQEnglishFallbackGuard : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ English Fallback";
  // Load-time installer (after the first scene).
  static void Bootstrap();
  void Start() override;
  void Update() override;

  float checkAt = 0;
  bool checkedOnce = false;

 private:
  void Repair();
};
