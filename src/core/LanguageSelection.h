#pragma once
// The stored language selection: the four selection preferences kept in step,
// and the store told of a change. The port's front-end may take the change
// over (it adds its own language-changed event).
#include <functional>
#include <string>

class LanguageSelection {
 public:
  static constexpr const char* kPrefKeys[4] = {"zq.locale.selected", "locale", "language", "lang"};

  // A code that starts with "ko" or contains "korean", ignoring case.
  static bool IsKoreanCode(const std::string& code);
  // Korean codes become "KO", "en…" and blank codes "EN", others are trimmed.
  static std::string Normalize(const std::string& code);
  // Stores the normalized code in the four preferences, saves, and reloads
  // the store's language (errors swallowed).
  static void NotifyChanged(const std::string& code);
  // The saved selection (first non-blank of the four preferences, "EN" by default).
  static std::string CurrentCode();
  static void SetNotifyHandler(std::function<void(const std::string&)> fn);
};
