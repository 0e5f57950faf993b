/*
 * Picks pause quotes from JSON language resources and remembers the current one.
 * GetCurrentPauseQuote returns the remembered quote while the language stays the same and
 * otherwise goes to PickNewQuote, which takes a list from GetQuotes. That fills the cache by
 * trying the candidate resources in order through Load. Cache and current quote share one state
 * object, emptied by a statics reset.
 */
#include "port/frontend/ZQSevenPauseQuotes.h"

#include <map>

#include "core/LocaleResources.h"
#include "core/ZQLanguageRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

namespace {
// Makes the cache ignore letter case, so "en" and "EN" share one entry.
struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return eng::ToLower(a) < eng::ToLower(b); }
};
struct QuoteState {
  std::map<std::string, std::vector<std::string>, CaseLess> cache;
  std::string current;
  std::string currentLanguage;
  int currentLanguageGeneration = -1;
};
QuoteState& S() {
  static QuoteState s;
  return s;
}
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQSevenPauseQuotes", [] { S() = QuoteState(); });
  return true;
}();

bool Blank(const std::string& s) { return eng::Trim(s).empty(); }
bool Contains(const std::string& lower, const char* part) { return lower.find(part) != std::string::npos; }
}  // namespace

void ZQSevenPauseQuotes::Install() {
  (void)kReset;
  if (eng::Engine::FindObjectOfType<ZQSevenPauseQuotes>(true)) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQSevenPauseQuotes>();
}

// The order matters, since GetQuotes stops at the first resource that yields a quote. An unlisted
// code is put into the paths as given: "fr" gives "ZQLanguages/fr", then "Lang/fr", then
// "ZQ7/Lang/fr".
std::vector<std::string> ZQSevenPauseQuotes::ResourceCandidates(const std::string& code) {
  const std::string lower = eng::ToLower(code);
  if (ZQLanguageRuntime::IsKoreanCode(code)) return {"ZQ7/Lang/KO", "Lang/KO", "Lang/ko-KR", "ZQLanguages/ko-KR"};
  if (eng::StartsWith(code, "EN") || eng::StartsWith(code, "en"))
    return {"ZQ7/Lang/EN", "Lang/EN", "Lang/en-US", "ZQLanguages/en-US"};
  if (eng::StartsWith(lower, "ja") || Contains(lower, "japan")) return {"ZQLanguages/ja-JP", "Lang/ja-JP", "ZQ7/Lang/JA"};
  if (eng::StartsWith(lower, "zh") || Contains(lower, "chinese"))
    return {"ZQLanguages/zh-CN", "Lang/zh-CN", "ZQ7/Lang/ZH"};
  return {"ZQLanguages/" + code, "Lang/" + code, "ZQ7/Lang/" + code};
}

// Missing text, bad JSON or a wrong shape adds nothing and raises nothing; the caller sees success
// by the list having grown.
void ZQSevenPauseQuotes::Load(const std::string& path, std::vector<std::string>& list) {
  try {
    auto text = LocaleResources::Text(path);
    if (!text || text->empty()) return;
    std::string err;
    eng::json root = eng::ParseJson(*text, &err);
    if (!err.empty() || !root.is_object()) return;
    auto it = root.find("pauseQuotes");
    if (it == root.end() || !it->is_array()) return;
    for (const auto& q : *it)
      if (q.is_string() && !Blank(q.get<std::string>())) list.push_back(q.get<std::string>());
  } catch (...) {
  }
}

// A blank code is looked up as "EN". The returned reference stays good while other languages are
// added, because a map does not move its entries.
const std::vector<std::string>& ZQSevenPauseQuotes::GetQuotes(const std::string& code) {
  const std::string key = Blank(code) ? "EN" : eng::Trim(code);
  auto& cache = S().cache;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::vector<std::string> list;
  for (const auto& path : ResourceCandidates(key)) {
    const size_t before = list.size();
    Load(path, list);
    if (list.size() > before) break;
  }
  return cache[key] = std::move(list);
}

// If the current code cannot be read it stays empty, which leads to the English list. An empty
// list of another language also falls back to English, and an empty English list to the fixed
// line.
std::string ZQSevenPauseQuotes::PickNewQuote() {
  std::string code;
  try {
    code = ZQLanguageRuntime::CurrentCode();
  } catch (...) {
  }
  const std::vector<std::string>* quotes = &GetQuotes(code);
  if (quotes->empty() && !eng::EqualsIgnoreCase(code, "EN")) quotes = &GetQuotes("EN");
  std::string quote =
      quotes->empty() ? kFallbackQuote : (*quotes)[size_t(eng::Random::Range(0, static_cast<int>(quotes->size())))];
  auto& s = S();
  s.current = quote;
  s.currentLanguage = code;
  // Stored with the quote, so GetCurrentPauseQuote can tell when the language data has changed
  // even under the same code.
  s.currentLanguageGeneration = ZQLanguageRuntime::Generation();
  return quote;
}

std::string ZQSevenPauseQuotes::GetCurrentPauseQuote() {
  auto& s = S();
  std::string code;
  try {
    code = ZQLanguageRuntime::CurrentCode();
  } catch (...) {
  }
  if (s.current.empty() || s.currentLanguageGeneration != ZQLanguageRuntime::Generation() ||
      !eng::EqualsIgnoreCase(code, s.currentLanguage))
    return PickNewQuote();
  return s.current;
}
