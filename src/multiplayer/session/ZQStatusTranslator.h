#pragma once
// Shows the session's status and loading texts in the interface language: known
// whole texts and three prefixed forms, kept in Korean or English, are turned into
// the language shown; anything else stays as written.
#include <string>
#include <string_view>

class ZQStatusTranslator {
 public:
  // The saved interface language: "zq.locale.selected", then the mirrors
  // "locale", "language", "lang"; "EN" when none is stored.
  static std::string CurrentCode();
  // The code starts with "KO" (any case) or contains "korean".
  static bool IsKoreanCode(std::string_view code);
  static bool IsKorean() { return IsKoreanCode(CurrentCode()); }
  static std::string Localize(std::string_view text) { return Localize(text, IsKorean()); }
  static std::string Localize(std::string_view text, bool korean);
};
