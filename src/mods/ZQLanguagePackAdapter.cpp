/*
 * Finds language files inside enabled mods and serves them to the text store by code. Rebuild
 * turns a list of mods into the map of active packs, and EnsureInitialized builds such a list
 * itself when a load or a listing comes before the first Rebuild. Packs are kept as read; TryLoad
 * copies the chosen one and fills its gaps from an English text that is loaded once. All of this
 * shares one PackState, so the callbacks set by Hook see what the last Rebuild stored.
 */
#include "mods/ZQLanguagePackAdapter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "core/LanguageBootstrap.h"
#include "core/LanguageSelection.h"
#include "core/LocaleResources.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "mods/ZQModManager.h"

namespace fs = std::filesystem;

namespace {

struct PackState {
  // Lower-cased code -> entry (the entry keeps the code as first seen).
  std::map<std::string, ZQLanguagePackAdapter::Entry> active;
  // One line per pack file taken by the last Rebuild: mod id, path and write time. Equal text
  // means that the selected language need not be reloaded.
  std::string signature;
  bool initialized = false;
  std::optional<Language> english;
  // Set before the first try, so an English text that is missing or does not parse is not looked
  // for again until a reset.
  bool englishTried = false;
};

PackState& S() {
  // Made once and never freed. A reset assigns a fresh PackState into the same object, so the
  // pointer held here stays good.
  static PackState* s = [] {
    auto* st = new PackState();
    eng::Statics::RegisterReset("ZQLanguagePackAdapter", [st] { *st = PackState(); });
    return st;
  }();
  return *s;
}

std::string StripBoms(const std::string& text) {
  // Drops repeated byte order marks, not just the first: with two in front, i goes 0, 3, 6 and the
  // text starts at byte 6.
  size_t i = 0;
  while (text.compare(i, 3, "\xEF\xBB\xBF") == 0) i += 3;
  return text.substr(i);
}

}  // namespace

bool ZQLanguagePackAdapter::ValidCode(const std::string& code) {
  if (code.empty() || code.size() > MaxCodeLength) return false;
  for (unsigned char c : code)
    if (!(std::isalnum(c) || c == '_' || c == '-')) return false;
  return true;
}

// Checks the plain JSON first (a name that is not blank, "main" and "other" as objects), then
// ParseLanguageJson must report both tables too. `out` is assigned only at the end, so a failed
// read leaves it as it was.
bool ZQLanguagePackAdapter::TryRead(const std::string& raw, Language& out) {
  if (raw.size() > MaxLanguageBytes) return false;
  std::string text = StripBoms(raw);
  eng::json j = eng::ParseJson(text);
  if (j.is_discarded() || !j.is_object()) return false;
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || eng::Trim(name->get<std::string>()).empty()) return false;
  auto m = j.find("main");
  auto o = j.find("other");
  if (m == j.end() || !m->is_object() || o == j.end() || !o->is_object()) return false;
  Language lang;
  if (!ParseLanguageJson(text, lang, nullptr) || !lang.hasMain || !lang.hasOther) return false;
  out = std::move(lang);
  return true;
}

namespace {

// A file that fails as a pack counts as a broken language file only when it was
// meant as one: it is no JSON at all, or it has a "main" or "other" table.
// Other JSON files of a mod (its manifest, a skin's settings) are not packs.
bool MeantAsPack(const std::string& raw) {
  eng::json j = eng::ParseJson(StripBoms(raw));
  return j.is_discarded() || (j.is_object() && (j.contains("main") || j.contains("other")));
}

}  // namespace

std::vector<ZQLanguagePackAdapter::Entry> ZQLanguagePackAdapter::FindLanguages(const std::string& directory,
                                                                               FindReport* report, Budget* budget) {
  std::vector<Entry> out;
  std::error_code ec;
  if (directory.empty() || !fs::is_directory(directory, ec)) return out;
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(directory, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && !it->is_symlink(ec)) files.push_back(it->path());
  // Directory order depends on the file system. Sorting fixes which files fall under the caps and
  // which of two files with the same code comes last and so wins in Rebuild.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.string() < b.string(); });
  size_t read = 0;
  auto brokenFile = [&](const fs::path& f, const std::string& why) {
    if (report) report->broken.push_back(fs::relative(f, directory, ec).generic_string() + ": " + why);
  };
  for (const auto& f : files) {
    std::string name = f.filename().string();
    if (name.size() < 5 || !eng::EqualsIgnoreCase(std::string_view(name).substr(name.size() - 5), ".json")) continue;
    std::string code = name.substr(0, name.size() - 5);
    if (!ValidCode(code)) continue;
    // The manifest is read too (a mod may name its pack "mod"), but it is no
    // language file of the cap.
    bool manifest = eng::EqualsIgnoreCase(name, "mod.json");
    if (!manifest) {
      // Tested before counting, so exactly 64 files are not reported as capped; the 65th candidate
      // sets the flag and ends the search.
      if (read == MaxLanguageFiles) {
        if (report) report->capped = true;
        break;
      }
      ++read;
    }
    // The size is taken before reading, so an oversized file is not loaded and uses no budget,
    // though it has used a place in the per-mod cap.
    auto size = fs::file_size(f, ec);
    if (ec || size > MaxLanguageBytes) {
      if (!manifest) brokenFile(f, ec ? "cannot be read" : "larger than " + std::to_string(MaxLanguageBytes) + " bytes");
      continue;
    }
    if (budget && !manifest) {
      // The search ends at the first file that does not fit, even if a smaller one follows.
      // Sixteen files of the full 4194304 bytes use up the byte budget.
      if (budget->files == 0 || size > budget->bytes) {
        budget->exhausted = true;
        break;
      }
      budget->files--;
      budget->bytes -= size;
    }
    auto text = eng::Files::ReadText(f, MaxLanguageBytes);
    if (!text) {
      if (!manifest) brokenFile(f, "cannot be read");
      continue;
    }
    auto lang = std::make_shared<Language>();
    if (!TryRead(*text, *lang)) {
      if (!manifest && MeantAsPack(*text)) brokenFile(f, "not a valid language file");
      continue;
    }
    out.push_back({code, f.string(), lang});
  }
  return out;
}

void ZQLanguagePackAdapter::Fill(Language::Table& target, const Language::Table& source) {
  // emplace leaves a key that is already there, so the pack's own texts win over English.
  for (const auto& [k, v] : source) target.emplace(k, v);
}

void ZQLanguagePackAdapter::CompleteTables(Language& language) {
  if (!S().englishTried) {
    S().englishTried = true;
    if (auto text = LocaleResources::Text("ZQ7/Lang/EN")) {
      Language en;
      if (ParseLanguageJson(*text, en, nullptr)) S().english = std::move(en);
    }
  }
  if (!S().english) return;
  Fill(language.main, S().english->main);
  Fill(language.buildings, S().english->buildings);
  Fill(language.moodles, S().english->moodles);
  Fill(language.other, S().english->other);
}

void ZQLanguagePackAdapter::Rebuild(const std::vector<ZQInstalledMod>& mods, bool refreshSelection) {
  S().initialized = true;
  std::map<std::string, Entry> next;
  std::vector<std::string> lines;
  Budget budget;
  for (const auto& mod : mods) {
    if (!mod.enabled || mod.builtIn) continue;
    if (budget.exhausted) break;
    for (auto& e : FindLanguages(mod.folder(), nullptr, &budget)) {
      std::string key = eng::ToLower(e.code);
      auto it = next.find(key);
      // A later file replaces an earlier one: "fr" and then "FR" share the key "fr", and the
      // second file's texts are served under the code "fr".
      if (it != next.end()) {
        e.code = it->second.code;  // the stored code keeps the case of the first file
        it->second = e;
      } else {
        next.emplace(key, e);
      }
      std::error_code ec;
      auto t = fs::last_write_time(e.path, ec);
      lines.push_back(mod.id + "|" + e.path + "|" + std::to_string(ec ? 0 : t.time_since_epoch().count()));
    }
  }
  if (budget.exhausted)
    eng::Log::Warning("[Mods] language packs beyond " + std::to_string(MaxTotalLanguageFiles) + " files or " +
                      std::to_string(MaxTotalLanguageBytes >> 20) + " MB in all are not read");
  std::string fingerprint;
  for (size_t i = 0; i < lines.size(); ++i) fingerprint += (i ? "\n" : "") + lines[i];
  // Swapped in before the comparison and before NotifyChanged, so a load made from there finds the
  // new packs.
  S().active = std::move(next);
  if (fingerprint == S().signature) return;
  S().signature = fingerprint;
  if (!refreshSelection) return;
  ZQSevenLocalizationBootstrap::EnsureInstalled();
  std::string code = LanguageSelection::CurrentCode();
  // The selected language may have come from a mod that is now off. If neither a pack nor a file
  // in the locale folder has it, English is chosen.
  if (!S().active.count(eng::ToLower(code))) {
    auto p = eng::Files::SafeJoin(LocaleFolder::Path(), code + ".json");
    if (!p || !eng::Files::Exists(*p)) code = "EN";
  }
  try {
    LanguageSelection::NotifyChanged(code);
  } catch (...) {
  }
}

bool ZQLanguagePackAdapter::TryLoad(const std::string& code, Language& out) {
  if (code.empty()) return false;
  EnsureInitialized();
  auto it = S().active.find(eng::ToLower(code));
  if (it == S().active.end()) return false;
  // Copied, since CompleteTables writes into the tables and the stored pack must stay as it was
  // read.
  out = *it->second.language;
  // Completed here, for the one pack in use: English is kept once, not per pack.
  CompleteTables(out);
  return true;
}

void ZQLanguagePackAdapter::AddToLanguageList(std::vector<MiniLang>& languages) {
  EnsureInitialized();
  for (const auto& entry : S().active) {
    const Entry& e = entry.second;
    languages.erase(std::remove_if(languages.begin(), languages.end(),
                                   [&e](const MiniLang& m) { return eng::EqualsIgnoreCase(m.reference, e.code); }),
                    languages.end());
    languages.push_back({e.language->name, e.code, e.language->description});
  }
  std::stable_sort(languages.begin(), languages.end(), [](const MiniLang& a, const MiniLang& b) {
    return eng::ToLower(a.reference) < eng::ToLower(b.reference);
  });
}

void ZQLanguagePackAdapter::EnsureInitialized() {
  if (S().initialized) return;
  std::vector<ZQInstalledMod> mods;
  std::error_code ec;
  std::vector<std::string> folders;
  for (auto& d : fs::directory_iterator(ZQModManager::Root(), ec))
    if (d.is_directory(ec) && !d.is_symlink(ec)) folders.push_back(d.path().string());
  std::sort(folders.begin(), folders.end());
  // ReadInstalled also fills in the enabled flag by which Rebuild picks mods. The sorted folders
  // give the same winners as ZQModManager::Refresh.
  for (const auto& f : folders)
    if (auto m = ZQModManager::ReadInstalled(f)) mods.push_back(std::move(*m));
  // No NotifyChanged from here: this runs inside a load or a listing that is already asking for
  // the texts.
  Rebuild(mods, false);
}

void ZQLanguagePackAdapter::Hook() {
  Locale::SetLanguagePackHooks([](const std::string& code, Language& out) { return TryLoad(code, out); },
                               [](std::vector<MiniLang>& list) { AddToLanguageList(list); });
}

// Does not call EnsureInitialized, so the list is empty before the first Rebuild. The order
// follows the lower-cased codes.
std::vector<std::string> ZQLanguagePackAdapter::ActiveCodes() {
  std::vector<std::string> out;
  for (const auto& [k, e] : S().active) out.push_back(e.code);
  return out;
}
