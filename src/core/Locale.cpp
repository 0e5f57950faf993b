/*
 * Holds the current language and answers text lookups from it. Current() loads on demand through
 * LoadLanguage, which picks a code from the preferences or the device language and lets TryLoad
 * choose the source. GetOther has a second source, the flat reference tables, which are read once
 * per code and cached. ChangeLanguage probes a code before storing it, then drops the current
 * language so the next lookup reads it afresh. GetAllLanguages builds the menu list separately and
 * leaves the current language alone.
 */
#include "core/Locale.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

#include "body/Body.h"
#include "core/LanguageSelection.h"
#include "core/LocaleResources.h"
#include "player/PlayerCamera.h"
#include "core/ZQPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

namespace {

struct LocaleState {
  // Empty before the first load and after ClearCurrent; Current() fills it.
  std::optional<Language> currentLang;
  std::string currentLangName;
  // Language code to flat key and text table. An empty table is kept as well, for a resource that
  // is absent or invalid.
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> originalTables;
  // Read by LoadLanguage only when no selection is stored; when empty, the engine's own facts are
  // used instead.
  std::string systemLanguage;
};

// Wiring set by neighbouring subsystems at start-up; not state, so it survives resets.
struct LocaleHooks {
  Locale::PackLoader packLoader;
  Locale::PackLister packLister;
  std::function<void()> loadErrorHandler;
  std::function<void()> sceneReloader;
};

LocaleHooks& H() {
  static LocaleHooks h;
  return h;
}

LocaleState& S() {
  static LocaleState* s = [] {
    auto* st = new LocaleState();
    // A reset assigns over the same object, so its address stays valid while the language, its
    // name and the cached tables are emptied.
    eng::Statics::RegisterReset("Locale", [st] { *st = LocaleState(); });
    return st;
  }();
  return *s;
}

const Language::Table* TableOf(const Language& l, int table) {
  switch (table) {
    case Locale::Main: return &l.main;
    case Locale::Buildings: return &l.buildings;
    case Locale::Moodles: return &l.moodles;
    case Locale::Other: return &l.other;
    default: return nullptr;
  }
}

// The family whose reference table backs a missing "other" text.
std::string FallbackCode(const std::string& langName) {
  // An unset name counts as English. "zh-TW" gives "zh-CN", and a family without a branch here,
  // such as "fr", gives "EN".
  std::string lower = langName.empty() ? "en" : eng::ToLower(langName);
  if (eng::StartsWith(lower, "ko")) return "ko-KR";
  if (eng::StartsWith(lower, "zh")) return "zh-CN";
  if (eng::StartsWith(lower, "es")) return "es-ES";
  return "EN";
}

// Last path component of a code, so a code never names a file outside the folder.
std::string FileNameOfCode(const std::string& code) {
  auto pos = code.find_last_of("/\\");
  return pos == std::string::npos ? code : code.substr(pos + 1);
}

// n must not be 0: callers test for an empty list first and use the result as an index without
// another check.
int RandomIndex(size_t n) { return eng::Random::Range(0, static_cast<int>(n)); }

}  // namespace

// --- Lookups ------------------------------------------------------------------

Language& Locale::Current() {
  // After a normal return from LoadLanguage there is a value to dereference, at worst an empty
  // Language. The returned reference lasts only until the language is cleared or loaded again.
  if (!S().currentLang) LoadLanguage();
  return *S().currentLang;
}

bool Locale::HasCurrent() { return S().currentLang.has_value(); }
void Locale::ClearCurrent() { S().currentLang.reset(); }
const std::string& Locale::CurrentLangName() { return S().currentLangName; }
void Locale::SetCurrentLangName(const std::string& code) { S().currentLangName = code; }

std::string Locale::GetString(const std::string& key, int table) {
  const Language& lang = Current();
  const Language::Table* t = TableOf(lang, table);
  // A table index outside the enum acts like a missing key. A key that is present with an empty
  // text returns that empty text, not the key.
  if (!t) return key;
  auto it = t->find(key);
  return it == t->end() ? key : it->second;
}

std::string Locale::GetOther(const std::string& key) {
  std::string t = GetString(key, Other);
  // Both an empty text and the key itself count as missing here, so a text that equals its own key
  // also goes to the reference tables.
  if (!t.empty() && t != key) return t;
  // Read after GetString, because that call may have just loaded the language and set the name.
  // With "ko-KR" the tables are asked in the order ko-KR, EN.
  std::string code = FallbackCode(S().currentLangName);
  if (auto o = OriginalText(code, key)) return *o;
  if (auto o = OriginalText("EN", key)) return *o;
  // Nothing found anywhere: the result is the key, or an empty text if the language file holds
  // one.
  return t;
}

std::string Locale::GetTutorial(const std::string& key) { return GetString("tut" + key, Other); }

std::optional<std::string> Locale::OriginalText(const std::string& code, const std::string& key) {
  auto& tables = S().originalTables;
  auto it = tables.find(code);
  if (it == tables.end()) {
    std::unordered_map<std::string, std::string> flat;
    if (auto text = LocaleResources::Text(std::string(ReferenceFolder) + code)) {
      std::string err;
      auto j = eng::ParseJson(*text, &err);
      // Entries whose value is not a string are skipped; a document that is not an object leaves
      // the table empty.
      if (j.is_object()) {
        for (auto m = j.begin(); m != j.end(); ++m)
          if (m->is_string()) flat[m.key()] = m->get<std::string>();
      } else {
        eng::Log::Warning("[ZQ Locale] Invalid reference table " + code + ": " + err);
      }
    }
    // Stored even when empty, so a missing or broken resource is read and reported once per code
    // until the next reset, not on every lookup.
    it = tables.emplace(code, std::move(flat)).first;
  }
  auto k = it->second.find(key);
  if (k == it->second.end()) return std::nullopt;
  return k->second;
}

std::vector<std::string> Locale::GetCharacter(const std::string& key, int charType) {
  const Language& lang = Current();
  if (charType >= 0 && static_cast<size_t>(charType) < lang.character.size()) {
    const auto& m = lang.character[static_cast<size_t>(charType)];
    if (auto it = m.find(key); it != m.end()) return it->second;
  }
  // An unknown type or key gives a list holding just the key. A list that is found is returned as
  // it is, even if empty.
  return {key};
}

std::vector<std::string> Locale::GetCharacter(const std::string& key) {
  int chr = PlayerCamera::main && PlayerCamera::main->body ? PlayerCamera::main->body->charType : 0;
  return GetCharacter(key, chr);
}

std::string Locale::GetCharacter(const std::string& key, int charType, int index) {
  const Language& lang = Current();
  // Unlike the list overloads, this one answers a bad type, key or index with an empty string, not
  // with the key.
  if (charType < 0 || static_cast<size_t>(charType) >= lang.character.size()) return {};
  const auto& m = lang.character[static_cast<size_t>(charType)];
  auto it = m.find(key);
  if (it == m.end() || index < 0 || static_cast<size_t>(index) >= it->second.size()) return {};
  return it->second[static_cast<size_t>(index)];
}

LanguageNote Locale::GetNote(int listIndex) {
  const Language& lang = Current();
  // A bad index or an empty list gives a default-constructed note; otherwise one note of that list
  // is drawn at random.
  if (listIndex < 0 || static_cast<size_t>(listIndex) >= lang.notes.size()) return {};
  const auto& list = lang.notes[static_cast<size_t>(listIndex)];
  if (list.empty()) return {};
  return list[static_cast<size_t>(RandomIndex(list.size()))];
}

LanguagePdaNote Locale::GetPdaNote(int index) {
  const Language& lang = Current();
  if (index < 0 || static_cast<size_t>(index) >= lang.pdaNotes.size()) return {};
  return lang.pdaNotes[static_cast<size_t>(index)];
}

int Locale::PdaNoteCount() { return static_cast<int>(Current().pdaNotes.size()); }

LanguagePdaNote Locale::GetPdaNote() {
  const Language& lang = Current();
  if (lang.pdaNotes.empty()) return {};
  return lang.pdaNotes[static_cast<size_t>(RandomIndex(lang.pdaNotes.size()))];
}

std::string Locale::GetPauseQuote(const std::string& category) {
  const Language& lang = Current();
  auto it = lang.pauseQuotes.find(category);
  if (it == lang.pauseQuotes.end() || it->second.empty()) return kNoQuote;
  return it->second[static_cast<size_t>(RandomIndex(it->second.size()))];
}

// --- Loading ------------------------------------------------------------------

std::string Locale::BundledCode(std::string_view code) {
  // Maps a code to the name its built-in file uses: " KO " gives "ko-KR", "en_US" gives "EN",
  // "zh-Hant" gives "zh-CN" and "es" gives "es-ES". Others are only trimmed, so "es-MX" stays.
  // Applying it to its own result changes nothing, which lets ChangeLanguage and TryLoad both call
  // it on the same code.
  std::string trimmed = eng::Trim(code);
  if (trimmed.empty()) return "EN";
  std::string l = eng::ToLower(trimmed);
  if (l == "ko" || l == "kr" || eng::StartsWith(l, "ko-") || eng::StartsWith(l, "ko_")) return "ko-KR";
  if (l == "en" || eng::StartsWith(l, "en-") || eng::StartsWith(l, "en_")) return "EN";
  if (eng::StartsWith(l, "zh")) return "zh-CN";
  if (l == "es") return "es-ES";
  return trimmed;
}

void Locale::LoadLanguage() {
  // When the first key exists its value is used even if empty; "locale" is read only when that key
  // is absent.
  std::string code = ZQPrefs::HasKey("zq.locale.selected")
                         ? ZQPrefs::GetString("zq.locale.selected")
                         : ZQPrefs::GetString("locale");
  if (code.empty()) {
    std::string sys = S().systemLanguage;
    // Name and code are joined with a bar so one string can be searched for both: "Unknown|ko" is
    // not matched by its start but is found through "|ko".
    if (sys.empty()) sys = eng::Application::facts().systemLanguage + "|" + eng::Application::facts().systemLanguageCode;
    sys = eng::ToLower(sys);
    if (eng::StartsWith(sys, "ko") || sys.find("|ko") != std::string::npos) code = "ko-KR";
    else if (sys.find("chinese") != std::string::npos || eng::StartsWith(sys, "zh") ||
             sys.find("|zh") != std::string::npos)
      code = "zh-CN";
    else code = "EN";
  }
  code = BundledCode(code);
  S().currentLangName = code;
  Language lang;
  if (TryLoad(code, lang)) {
    S().currentLang = std::move(lang);
    return;
  }
  eng::Log::Error("Language missing! (" + code + ")");
  // From here the name says English too, so that GetOther picks the reference table that fits the
  // texts actually loaded.
  S().currentLangName = "EN";
  Language en;
  // If English cannot be loaded either, an empty language is stored. Current() then still has an
  // object to return, and plain lookups show their keys.
  if (TryLoad("EN", en)) S().currentLang = std::move(en);
  else S().currentLang = Language();
  // Called last, when a language is already set, so a handler that looks up a text does not start
  // another load.
  if (H().loadErrorHandler) H().loadErrorHandler();
}

bool Locale::TryRead(const std::string& text, Language& out) {
  // Tested before parsing, so an oversized text costs no parse. On each failure path out keeps its
  // old content.
  if (text.size() > kMaxLanguageFileBytes) {
    eng::Log::Warning("[ZQ Locale] Invalid language json: file too large");
    return false;
  }
  Language parsed;
  std::string err;
  if (!ParseLanguageJson(text, parsed, &err)) {
    eng::Log::Warning("[ZQ Locale] Invalid language json: " + err);
    return false;
  }
  // Valid JSON is still refused without both tables; this case writes no log line.
  if (!parsed.hasMain || !parsed.hasOther) return false;
  out = std::move(parsed);
  return true;
}

std::optional<std::string> Locale::Bundled(const std::string& code) {
  return LocaleResources::Text(std::string(BundledFolder) + code);
}

bool Locale::TryLoad(const std::string& rawCode, Language& out) {
  std::string code = BundledCode(rawCode);
  if (H().packLoader) {
    // The loader fills a local, so whatever a failing loader leaves behind does not reach out.
    Language pack;
    if (H().packLoader(code, pack)) {
      out = std::move(pack);
      return true;
    }
  }
  // Read before the folder file because its version decides whether that file may be used.
  std::optional<Language> builtIn;
  if (auto text = Bundled(code)) {
    Language b;
    if (TryRead(*text, b)) builtIn = std::move(b);
  }
  LocaleFolder::Ensure();
  std::string fileName = FileNameOfCode(code) + ".json";
  auto path = eng::Files::SafeJoin(LocaleFolder::Path(), fileName);
  std::error_code ec;
  if (!path) {
    eng::Log::Warning("[ZQ Locale] Could not read language file: unsafe name " + fileName);
  } else if (eng::fs::exists(*path, ec)) {
    auto text = eng::Files::ReadText(*path, kMaxLanguageFileBytes);
    if (!text) {
      eng::Log::Warning("[ZQ Locale] Could not read language file: " + path->string() +
                        " is unreadable or larger than the limit");
    } else {
      Language file;
      // The start-up copies are not overwritten once they exist, so a copy can be older than the
      // shipped text. Without the version test it would hide the newer built-in one. A language
      // with no readable built-in text accepts a file of any version.
      if (TryRead(*text, file) && (!builtIn || file.version == builtIn->version)) {
        out = std::move(file);
        return true;
      }
    }
  }
  // Reached when the folder file is absent, unreadable, invalid or of another version.
  if (builtIn) {
    out = std::move(*builtIn);
    return true;
  }
  return false;
}

bool Locale::CanLoad(const std::string& code) {
  // A built-in language passes on the existence of its file alone, without being parsed; other
  // codes go through a full trial load.
  if (LocaleResources::Exists(std::string(BundledFolder) + BundledCode(code))) return true;
  Language l;
  return TryLoad(code, l);
}

void Locale::ChangeLanguage(const std::string& rawCode) {
  std::string code = BundledCode(rawCode);
  Language probe;
  // A code that cannot be loaded leaves the selection, the preferences and the scene as they were.
  if (!TryLoad(code, probe)) return;
  S().currentLangName = code;
  // Without a handler, NotifyChanged overwrites this with its own form, "ko-KR" becoming "KO";
  // BundledCode turns that back into "ko-KR" on loading.
  ZQPrefs::SetString("locale", code);
  LanguageSelection::NotifyChanged(code);
  ZQPrefs::Save();
  // Also drops what NotifyChanged may have loaded, so the reloaded scene's first lookup loads the
  // language again.
  S().currentLang.reset();
  if (H().sceneReloader) {
    H().sceneReloader();
  } else if (auto* e = eng::Engine::currentOrNull(); e && e->activeScene()) {
    e->LoadScene(e->activeScene()->name());
  }
}

std::vector<MiniLang> Locale::GetAllLanguages() {
  std::vector<MiniLang> list;
  std::set<std::string> seen;  // lower-cased codes
  for (const auto& code : LocaleResources::List("Lang101")) {
    auto text = LocaleResources::Text(std::string(BundledFolder) + code);
    Language l;
    // A built-in text that does not parse is left out of the list, whereas a broken folder file
    // below gets an error entry the player can see.
    if (!text || !TryRead(*text, l) || seen.count(eng::ToLower(code))) continue;
    seen.insert(eng::ToLower(code));
    list.push_back({l.name + " (" + code + ")", code, l.description});
  }
  // An exception in the folder part ends only that part; the entries gathered so far stay in the
  // list.
  try {
    LocaleFolder::Ensure();
    std::vector<std::string> files;
    for (const auto& n : eng::Files::List(LocaleFolder::Path(), true))
      if (n.size() > 5 && eng::EqualsIgnoreCase(std::string_view(n).substr(n.size() - 5), ".json"))
        files.push_back(n);
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
      return eng::ToLower(a) < eng::ToLower(b);
    });
    for (const auto& f : files) {
      std::string code = f.substr(0, f.size() - 5);
      // Compared in bundled form, so "KO.json" and "en-US.json" are recognized as the built-in
      // "ko-KR" and "EN" and those languages are not listed twice.
      if (seen.count(eng::ToLower(BundledCode(code)))) continue;
      auto path = eng::Files::SafeJoin(LocaleFolder::Path(), f);
      std::optional<std::string> text;
      if (path) text = eng::Files::ReadText(*path, kMaxLanguageFileBytes);
      Language l;
      if (text && TryRead(*text, l) && !eng::Trim(l.name).empty()) {
        seen.insert(eng::ToLower(code));
        list.push_back({l.name + " (" + code + ")", code, l.description});
      } else {
        list.push_back({"<color=\"red\">Invalid!",
                        "error", "Something went wrong while loading the locale. Did you miss a comma?"});
      }
    }
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[ZQ Locale] Could not list language folder: ") + e.what());
  }
  if (H().packLister) {
    // The lister receives the built-in entries first, then the folder files by name, and the final
    // order is left to it.
    H().packLister(list);
  } else {
    // Stable, because broken files share the reference "error" and should keep their file order.
    std::stable_sort(list.begin(), list.end(), [](const MiniLang& a, const MiniLang& b) {
      return eng::ToLower(a.reference) < eng::ToLower(b.reference);
    });
  }
  return list;
}

// --- Hooks ----------------------------------------------------------------------

void Locale::SetLanguagePackHooks(PackLoader loader, PackLister lister) {
  // Empty functions are allowed: each hook is tested before use, so passing them switches the
  // packs off.
  H().packLoader = std::move(loader);
  H().packLister = std::move(lister);
}
void Locale::SetLoadErrorHandler(std::function<void()> fn) { H().loadErrorHandler = std::move(fn); }
void Locale::SetSceneReloader(std::function<void()> fn) { H().sceneReloader = std::move(fn); }
// Kept in the resettable state, unlike the hooks, so it has to be set again after a reset.
void Locale::SetSystemLanguage(const std::string& lang) { S().systemLanguage = lang; }
