/*
 * Works out the current language code, seeds language files from bundled resources and switches
 * the language. Apply seeds first, then asks the locale store whether the code can be loaded, and
 * announces the change only if it can.
 */
#include "port/frontend/ZQLanguageV106.h"

#include <exception>

#include "core/LocaleResources.h"
#include "core/Locale.h"
#include "core/LanguageBootstrap.h"
#include "core/ZQLanguageRuntime.h"
#include "core/ZQPlatformPaths.h"
#include "core/ZQPrefs.h"
#include "engine/core/Files.h"
#include "engine/core/TextUtil.h"

std::string ZQLanguageV106::CurrentCode() {
  std::string name = Locale::CurrentLangName();
  if (eng::Trim(name).empty()) name = ZQPrefs::GetString("locale", "EN");
  if (eng::EqualsIgnoreCase(name, "ko-KR")) return Korean;
  return name;
}

void ZQLanguageV106::TrySeed(const std::string& code) {
  // Seeding is best effort: an exception ends this code's attempt alone, so the remaining
  // languages are still seeded and Apply can go on to its own load check.
  try {
    ZQPlatformPaths::EnsureDirectories();
    auto target = eng::Files::SafeJoin(ZQPlatformPaths::LanguageDirectory(), code + ".json");
    if (!target) return;
    auto text = LocaleResources::Text("ZQLanguages/" + code);
    if (!text || eng::Trim(*text).empty()) return;
    ZQSevenLocalizationBootstrap::WriteIfMissing(target->string(), *text);
  } catch (...) {
  }
}

void ZQLanguageV106::SeedBundledLanguages() {
  TrySeed(ChineseSimplified);
  TrySeed(Japanese);
  TrySeed(Spanish);
}

bool ZQLanguageV106::Apply(const std::string& rawCode, std::string& error) {
  error.clear();
  try {
    std::string code = eng::EqualsIgnoreCase(rawCode, "ko-KR") ? std::string(Korean) : rawCode;
    ZQPlatformPaths::EnsureDirectories();
    // Must come before CanLoad, so that a language whose file is not on disk yet has its bundled
    // copy there when checked.
    TrySeed(code);
    if (Locale::CanLoad(code)) {
      ZQLanguageRuntime::NotifyChanged(code);
      return Locale::HasCurrent();
    }
    error = "Language resource is missing from this build: " + code;
    return false;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}
