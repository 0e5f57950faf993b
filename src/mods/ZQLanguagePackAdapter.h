#pragma once
// Language packs: language files inside enabled installed mods, completed from
// English and offered to the text store ahead of every other source.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Language.h"
#include "core/Locale.h"
#include "mods/ZQInstalledMod.h"

class ZQLanguagePackAdapter {
 public:
  static constexpr std::size_t MaxLanguageBytes = 4194304;
  static constexpr std::size_t MaxCodeLength = 48;
  // Language files read from one mod; each read pack is completed from English,
  // so a folder of thousands of tiny files would otherwise cost gigabytes.
  static constexpr std::size_t MaxLanguageFiles = 64;
  // Packs and pack bytes read from all enabled mods together.
  static constexpr std::size_t MaxTotalLanguageFiles = 256;
  static constexpr std::size_t MaxTotalLanguageBytes = 64u << 20;

  struct Entry {
    std::string code;
    std::string path;
    std::shared_ptr<Language> language;
  };

  static bool ValidCode(const std::string& code);
  static bool TryRead(const std::string& text, Language& out);
  // What a search met besides packs: files meant as language files that are
  // not usable (reasons, one per file) and whether the file cap cut it short.
  struct FindReport {
    std::vector<std::string> broken;
    bool capped = false;
  };
  // What may still be read across mods; a search stops when it runs out.
  struct Budget {
    std::size_t files = MaxTotalLanguageFiles;
    std::size_t bytes = MaxTotalLanguageBytes;
    bool exhausted = false;
  };
  // Packs of one mod folder (its mod.json is the manifest, not counted as a
  // language file), at most MaxLanguageFiles, within `budget` when given.
  // The packs are read as they are; TryLoad completes the chosen one from English.
  static std::vector<Entry> FindLanguages(const std::string& directory, FindReport* report = nullptr,
                                          Budget* budget = nullptr);
  static void Rebuild(const std::vector<ZQInstalledMod>& mods, bool refreshSelection = true);
  static bool TryLoad(const std::string& code, Language& out);
  static void AddToLanguageList(std::vector<MiniLang>& languages);
  static void EnsureInitialized();
  static void CompleteTables(Language& language);
  static void Fill(Language::Table& target, const Language::Table& source);
  // Plugs the adapter into the text store (done by the mods' installer registration).
  static void Hook();
  // Codes of the active packs, as stored (tests and the mod window).
  static std::vector<std::string> ActiveCodes();
};
