#pragma once
// The one owner of the language selection: a saved code mirrored into four
// preferences, the locale store kept on that language, and a change counter
// and event for everything that caches texts or fonts.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ZQLanguageRuntime {
 public:
  static constexpr const char* SelectionKey = "zq.locale.selected";
  static constexpr const char* kObjectName = "ZQ Language Runtime";

  // The saved selection, normalized; never empty.
  static std::string CurrentCode();
  static bool IsKorean() { return IsKoreanCode(CurrentCode()); }
  // Starts with "ko" or contains "korean", ignoring case; no trimming.
  static bool IsKoreanCode(const std::string& code);
  static std::string Normalize(const std::string& code);
  // Multiplayer status texts between Korean and English (by the interface, or as asked).
  static std::string LocalizeRuntimeText(const std::string& text) { return LocalizeRuntimeText(text, IsKorean()); }
  static std::string LocalizeRuntimeText(const std::string& text, bool korean);
  // A known status text split into its Korean and English forms and the part after them
  // (the number or name of a prefixed form; empty for a whole text).
  struct RuntimeText {
    std::string korean, english, rest;
  };
  static std::optional<RuntimeText> FindRuntimeText(const std::string& text);
  // Every known status text: whole texts and prefixes, Korean then English.
  static std::vector<std::pair<std::string, std::string>> RuntimeTexts();

  static void NotifyChanged(const std::string& code);
  static void RestoreSavedSelection();
  static void PollNow(bool force);
  // Load-time installer (before the first scene).
  static void Install();

  static int Generation() { return generation; }
  using Handler = std::function<void()>;
  static int AddLanguageChanged(Handler h);
  static void RemoveLanguageChanged(int id);

  static int generation;
  static std::string lastEffective;
  static bool installed;

 private:
  static std::string ReadSavedSelection();
  static void PersistSelection(const std::string& code);
  static void ApplySelectionToLocale(const std::string& code, bool reload);
  static void RaiseChanged();
};
