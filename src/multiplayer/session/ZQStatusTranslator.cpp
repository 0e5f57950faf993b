/*
 * Finds the saved interface language and puts status texts into it. The stored code is reduced to
 * Korean or not; Localize takes the runtime table's answer for Korean and otherwise prefers a
 * translation looked up by the entry's English text.
 */
#include "multiplayer/session/ZQStatusTranslator.h"

#include "engine/core/Engine.h"
#include "core/ZQLanguageRuntime.h"
#include "core/ZQPrefs.h"
#include "engine/core/TextUtil.h"
#include "port/frontend/ZQPortLocaleV106.h"

namespace {

bool StartsWithIgnoreCase(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && eng::EqualsIgnoreCase(s.substr(0, p.size()), p);
}

}  // namespace

std::string ZQStatusTranslator::CurrentCode() {
  // Without a running engine the preferences are not consulted.
  if (!eng::Engine::currentOrNull()) return "EN";
  for (const char* key : {"zq.locale.selected", "locale", "language", "lang"}) {
    if (ZQPrefs::HasKey(key)) {
      std::string v = eng::Trim(ZQPrefs::GetString(key, ""));
      // A key holding only blanks is passed over, so the next one gets its turn.
      if (!v.empty()) return v;
    }
  }
  return "EN";
}

bool ZQStatusTranslator::IsKoreanCode(std::string_view code) {
  std::string c = eng::Trim(code);
  return StartsWithIgnoreCase(c, "ko") || eng::ToLower(c).find("korean") != std::string::npos;
}

std::string ZQStatusTranslator::Localize(std::string_view text, bool korean) {
  // One table for the whole game: the language runtime's. It holds Korean and English;
  // another language finds its own text by the English.
  const std::string t(text);
  std::string shown = ZQLanguageRuntime::LocalizeRuntimeText(t, korean);
  if (korean) return shown;
  // The part of the text beyond the known entry, known->rest, is put back untranslated; if either
  // lookup finds nothing, shown is used.
  if (auto known = ZQLanguageRuntime::FindRuntimeText(t))
    if (auto own = ZQPortLocaleV106::Translated(known->english)) return *own + known->rest;
  return shown;
}
