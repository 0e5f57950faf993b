#pragma once
// Whether the game runs on the desktop Android emulator (players there use a
// keyboard and mouse, so the touch layer shows its key overlay), and whether
// gameplay is under way. Detection runs once per process.
#include <string>
#include <vector>

class ZQVuzEnvironment {
 public:
  static constexpr const char* OverrideKey = "ZQ.VuzEnvironment.Override";  // 1 emulator, 2 phone

  static bool checkedOnce;
  static bool isVuz;
  static std::string diagnostic;  // "forced:vuz", "forced:phone", "vuz:auto" or "phone:auto"

  static bool IsVuz();
  static const std::string& Diagnostic();
  static void EnsureDetected();
  static bool IsGameplayScene();
  static bool IsGameplayReady();
  static bool ShowKeyboardOverlay();

  // The token occurs as a whole word (no letter or digit on either side).
  static bool ContainsToken(const std::string& source, const std::string& token);
  static std::string Join(const std::vector<std::string>& parts);
  // The rule the detection ends with, on the lower-cased search text.
  static bool LooksLikeVuz(const std::string& lowerText);
};
