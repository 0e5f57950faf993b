#pragma once
// The game's text store. Every displayed text is looked up by a lower-case key
// in the current language; a missing key yields the key itself. The language
// is loaded on the first lookup from, in order: an enabled mod language pack,
// the built-in language resource, the player's file in the "Lang" folder
// (which wins over the built-in one only when their versions match).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Language.h"

// One entry of the language list the menus show.
struct MiniLang {
  std::string name;         // display text
  std::string reference;    // the code handed to the store
  std::string description;  // tooltip
};

class Locale {
 public:
  // Resource folder of the built-in languages (under the shipped data folder).
  static constexpr const char* BundledFolder = "Lang101/";
  // Resource folder of the flat reference tables used as fallback for "other".
  static constexpr const char* ReferenceFolder = "ZQ101Locale/";
  // Text of a missing pause-quote category.
  static constexpr const char* kNoQuote = "You broke something, doofus.";

  enum TableIndex { Main = 0, Buildings = 1, Moodles = 2, Other = 3 };

  // --- Lookups (each loads the language on first use) ------------------------
  static std::string GetString(const std::string& key, int table);
  static std::string GetItem(const std::string& key) { return GetString(key, Main); }
  static std::string GetBuilding(const std::string& key) { return GetString(key, Buildings); }
  static std::string GetMoodle(const std::string& key) { return GetString(key, Moodles); }
  // "other" text, falling back to the reference tables of the language's family, then English.
  static std::string GetOther(const std::string& key);
  // "tut" + key in "other", without fallback.
  static std::string GetTutorial(const std::string& key);
  // The key's text in the built-in reference table of `code`, or nothing.
  static std::optional<std::string> OriginalText(const std::string& code, const std::string& key);

  static std::vector<std::string> GetCharacter(const std::string& key, int charType);
  // For the player's body's character type (0 until a player body exists).
  static std::vector<std::string> GetCharacter(const std::string& key);
  static std::string GetCharacter(const std::string& key, int charType, int index);
  static LanguageNote GetNote(int listIndex);
  static LanguagePdaNote GetPdaNote(int index);
  static LanguagePdaNote GetPdaNote();
  static int PdaNoteCount();
  static std::string GetPauseQuote(const std::string& category);

  // --- Loading and selection --------------------------------------------------
  static void LoadLanguage();
  static std::string BundledCode(std::string_view code);
  static bool TryLoad(const std::string& code, Language& out);
  static bool TryRead(const std::string& text, Language& out);
  // Text of the built-in language resource of `code`, or nothing.
  static std::optional<std::string> Bundled(const std::string& code);
  static bool CanLoad(const std::string& code);
  static void ChangeLanguage(const std::string& code);
  static int SyncExternalLanguages() { return 0; }
  static std::vector<MiniLang> GetAllLanguages();

  // --- State ------------------------------------------------------------------
  // The current language, loading it first when absent. Writers (mods) may
  // add texts to its tables directly.
  static Language& Current();
  static bool HasCurrent();
  // Drops the current language; the next lookup loads it again.
  static void ClearCurrent();
  static const std::string& CurrentLangName();
  static void SetCurrentLangName(const std::string& code);

  // --- Hooks of neighbouring subsystems ------------------------------------------
  // Mod language packs: asked before any other source, and given the list to amend.
  using PackLoader = std::function<bool(const std::string& code, Language& out)>;
  using PackLister = std::function<void(std::vector<MiniLang>& list)>;
  static void SetLanguagePackHooks(PackLoader loader, PackLister lister);
  // Shown when the selected language is missing (the menu's warning text).
  static void SetLoadErrorHandler(std::function<void()> fn);
  // Reloads the active scene after a language change; defaults to the engine's.
  static void SetSceneReloader(std::function<void()> fn);
  // Device language for a first start with no stored selection ("ko", "zh-Hans", ...).
  static void SetSystemLanguage(const std::string& lang);
};
