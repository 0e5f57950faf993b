#pragma once
// The port's language switch, and the seeding of the bundled Chinese,
// Japanese and Spanish language files into the player's language folder.
#include <string>

class ZQLanguageV106 {
 public:
  static constexpr const char* Korean = "KO";
  static constexpr const char* English = "EN";
  static constexpr const char* ChineseSimplified = "zh-CN";
  static constexpr const char* Japanese = "ja-JP";
  static constexpr const char* Spanish = "es-ES";

  // The locale store's language name (else the "locale" preference, "EN"); "ko-KR" reads as "KO".
  static std::string CurrentCode();
  // Switches the language; false with a message in `error` when it cannot.
  static bool Apply(const std::string& code, std::string& error);
  // Load-time installer (before the first scene).
  static void SeedBundledLanguages();
  // Copies "ZQLanguages/<code>" to "<code>.json" in the language folder unless a file is there.
  static void TrySeed(const std::string& code);
};
