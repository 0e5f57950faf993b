/*
 * Turns language codes into the stored selection and passes a change on to the text store.
 * NotifyChanged hands the raw code to an installed handler and stops there; otherwise it
 * normalizes, stores and reloads by itself.
 */
#include "core/LanguageSelection.h"

#include "core/LanguageBootstrap.h"
#include "core/Locale.h"
#include "core/ZQPrefs.h"
#include "engine/core/TextUtil.h"

namespace {
std::function<void(const std::string&)>& Handler() {
  static std::function<void(const std::string&)> h;
  return h;
}
}  // namespace

bool LanguageSelection::IsKoreanCode(const std::string& code) {
  if (code.empty()) return false;
  std::string l = eng::ToLower(code);
  return eng::StartsWith(l, "ko") || l.find("korean") != std::string::npos;
}

std::string LanguageSelection::Normalize(const std::string& code) {
  std::string t = eng::Trim(code);
  if (IsKoreanCode(t)) return "KO";
  // For example " en-US " becomes "EN", while " fr " becomes "fr" with its case kept.
  if (t.empty() || eng::StartsWith(eng::ToLower(t), "en")) return "EN";
  return t;
}

std::string LanguageSelection::CurrentCode() {
  for (const char* k : kPrefKeys) {
    std::string v = eng::Trim(ZQPrefs::GetString(k));
    if (!v.empty()) return v;
  }
  return "EN";
}

void LanguageSelection::NotifyChanged(const std::string& rawCode) {
  if (Handler()) {
    Handler()(rawCode);
    return;
  }
  std::string code = Normalize(rawCode);
  ZQSevenLocalizationBootstrap::EnsureInstalled();
  for (const char* k : kPrefKeys) ZQPrefs::SetString(k, code);
  ZQPrefs::Save();
  Locale::SetCurrentLangName(code);
  // Dropped before loading, so if LoadLanguage throws, the next lookup tries again instead of
  // showing the old language's texts.
  Locale::ClearCurrent();
  try {
    Locale::LoadLanguage();
  } catch (...) {
  }
}

void LanguageSelection::SetNotifyHandler(std::function<void(const std::string&)> fn) {
  Handler() = std::move(fn);
}
