/*
 * Chooses a font for the current language and keeps it attached to the UI texts and the
 * immediate-mode skin. Languages fall into four groups, and a lookup goes from the built-in Korean
 * face through caches to installed fonts, judged by how many characters of a probe string they
 * hold. ApplyFonts then visits the existing texts and promotes a fallback, or uses a glyph overlay
 * when only a legacy font is available. It is repeated after scene loads, on a language change and
 * at intervals, because new texts can appear at any time.
 */
#include "port/frontend/ZQKoreanFontBootstrap.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "core/Locale.h"
#include "core/ZQLanguageRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/ui/UiText.h"

ZQKoreanFontBootstrap* ZQKoreanFontBootstrap::instance = nullptr;
const char* const ZQKoreanFontBootstrap::JapaneseProbe =
    "日本語かなカナ設定終了確認一時停止発国気帰続画面音量頭蓋爆発装置";
const char* const ZQKoreanFontBootstrap::ChineseProbe =
    "简体中文游戏设置退出暂停确认亮度性能返回继续加载保存你颅脑爆炸装置声音";
const char* const ZQKoreanFontBootstrap::KoreanProbe = "한국어게임설정종료상태제작경고확인0123456789";
const char* const ZQKoreanFontBootstrap::LatinProbe =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

namespace {
// Caches that live until the statics reset. A null entry in legacy is searched for again, while a
// group in failedTmp is not retried, which spares repeated scans of the font folders.
struct FontState {
  eng::FontPtr koreanFont;  // the built-in Korean face (the engine's shipped set)
  std::map<std::string, eng::FontPtr> legacy;  // by group
  std::map<std::string, eng::FontPtr> tmp;     // by group
  std::set<std::string> failedTmp;
};
FontState& S() {
  static FontState s;
  return s;
}
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQKoreanFontBootstrap", [] {
    S() = FontState();
    ZQKoreanFontBootstrap::instance = nullptr;
    ZQKoreanFontBootstrap::LegacyGlyphOverlays.clear();
    // OnGUI writes a font into the shared default skin, so the reset has to take it out again.
    eng::GUISkin::Default().font = nullptr;
  });
  return true;
}();

bool HasAny(const std::string& s, std::initializer_list<const char*> parts) {
  for (const char* p : parts)
    if (s.find(p) != std::string::npos) return true;
  return false;
}
}  // namespace

// Matches by prefix after trimming and lowering case, so " zh-TW" gives ZH. An empty or unlisted
// code gives LATIN.
std::string ZQKoreanFontBootstrap::LocaleGroup(const std::string& code) {
  std::string l = eng::ToLower(eng::Trim(code));
  if (l.empty()) return "LATIN";
  if (eng::StartsWith(l, "ko")) return "KO";
  if (eng::StartsWith(l, "ja")) return "JA";
  if (eng::StartsWith(l, "zh")) return "ZH";
  return "LATIN";
}

// In the game scene the language that Locale has loaded takes precedence; elsewhere the runtime's
// code is used. Empty results and exceptions end as "EN", so callers get a usable code.
std::string ZQKoreanFontBootstrap::SafeCurrentLocale() {
  try {
    auto* e = eng::Engine::currentOrNull();
    if (e && e->activeScene() && e->activeScene()->name() == "SampleScene" && !Locale::CurrentLangName().empty())
      return Locale::CurrentLangName();
    std::string c = ZQLanguageRuntime::CurrentCode();
    return c.empty() ? "EN" : c;
  } catch (...) {
    return "EN";
  }
}

// The order is a priority: FindBestOsFont stops at the first family that covers the whole probe.
// Groups without a list of their own get the Latin one.
const std::vector<std::string>& ZQKoreanFontBootstrap::CandidatesForGroup(const std::string& group) {
  static const std::vector<std::string> ko = {"Noto Sans CJK KR", "NotoSansCJKkr", "Noto Sans KR", "NotoSansKR",
                                              "Malgun Gothic", "맑은 고딕", "Apple SD Gothic Neo", "SamsungOne",
                                              "Samsung Sans", "Droid Sans Fallback", "sans-serif"};
  static const std::vector<std::string> ja = {"Noto Sans CJK JP", "NotoSansCJKjp", "Noto Sans JP", "NotoSansJP",
                                              "Yu Gothic", "YuGothic", "Meiryo", "Hiragino Sans",
                                              "Hiragino Kaku Gothic ProN", "Droid Sans Japanese",
                                              "Droid Sans Fallback", "sans-serif"};
  static const std::vector<std::string> zh = {"Noto Sans CJK SC", "NotoSansCJKsc", "Noto Sans SC", "NotoSansSC",
                                              "Source Han Sans SC", "Microsoft YaHei", "Microsoft YaHei UI",
                                              "DengXian", "SimHei", "PingFang SC", "Heiti SC",
                                              "Droid Sans Fallback", "sans-serif"};
  static const std::vector<std::string> latin = {"Roboto", "Noto Sans", "Arial", "Liberation Sans", "sans-serif"};
  if (group == "KO") return ko;
  if (group == "JA") return ja;
  if (group == "ZH") return zh;
  return latin;
}

std::string ZQKoreanFontBootstrap::ProbeForGroup(const std::string& group) {
  if (group == "JA") return JapaneseProbe;
  if (group == "ZH") return ChineseProbe;
  if (group == "KO") return KoreanProbe;
  return LatinProbe;
}

// Covers Hangul, kana and Han ideographs. Punctuation such as the ideographic full stop, U+3002,
// lies outside these ranges, so a text made of that alone gives false.
bool ZQKoreanFontBootstrap::ContainsCjk(std::string_view text) {
  for (char32_t c : eng::DecodeUtf8(text)) {
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3130 && c <= 0x318F) ||
        (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) ||
        (c >= 0xF900 && c <= 0xFAFF))
      return true;
  }
  return false;
}

// Counts distinct characters without white space, exactly as Coverage does, so a score equal to
// this count means the font holds the whole probe.
int ZQKoreanFontBootstrap::CountProbeCharacters(std::string_view probe) {
  std::unordered_set<char32_t> seen;
  for (char32_t c : eng::DecodeUtf8(probe))
    if (!eng::IsWhiteSpace(c)) seen.insert(c);
  return static_cast<int>(seen.size());
}

// No font scores 0, and a glyph query that throws counts as a missing glyph instead of ending the
// count.
int ZQKoreanFontBootstrap::Coverage(const eng::FontPtr& font, std::string_view probe) {
  if (!font) return 0;
  std::unordered_set<char32_t> seen;
  int n = 0;
  for (char32_t c : eng::DecodeUtf8(probe)) {
    if (eng::IsWhiteSpace(c) || !seen.insert(c).second) continue;
    try {
      if (font->HasGlyph(c)) ++n;
    } catch (...) {
    }
  }
  return n;
}

// Tries the preferred names first and then the installed families, stopping as soon as the probe
// is fully covered. Without a full match the best partial one is returned, and on a tie the
// earlier family stays. As the score starts at -1, even a font with no probe character can be
// chosen; null means that no family could be loaded.
eng::FontPtr ZQKoreanFontBootstrap::FindBestOsFont(const std::vector<std::string>& candidates,
                                                   std::string_view probe) {
  const int target = CountProbeCharacters(probe);
  eng::FontPtr best;
  int bestScore = -1;
  std::set<std::string> tried;
  auto consider = [&](const std::string& name) {
    // Names are compared in lower case, so a family already tried from the candidates is not
    // loaded again in the second loop.
    if (eng::Trim(name).empty() || !tried.insert(eng::ToLower(name)).second) return;
    eng::FontPtr f;
    try {
      f = eng::Font::FromInstalledFamily(name);
    } catch (...) {
    }
    if (!f) return;
    int score = Coverage(f, probe);
    if (score > bestScore) {
      best = f;
      bestScore = score;
    }
  };
  for (const auto& c : candidates) {
    consider(c);
    if (bestScore >= target) return best;
  }
  try {
    for (const auto& fam : eng::Font::InstalledFamilyNames()) {
      consider(fam);
      if (bestScore >= target) break;
    }
  } catch (...) {
  }
  return best;
}

// Ranks a file by its name alone, before anything is loaded. For KO, "NotoSansKR-Regular.otf" gets
// 3 + 20 = 23 and "NotoSansCJK-Regular.ttc" gets 3 + 8 = 11; for JA the first one drops to 3 - 8 =
// -5.
int ZQKoreanFontBootstrap::ScoreFontFile(const std::string& fileName, const std::string& group) {
  std::string n = eng::ToLower(fileName);
  int s = 0;
  if (HasAny(n, {"noto"})) s += 3;
  if (HasAny(n, {"cjk"})) s += 8;
  if (HasAny(n, {"fallback"})) s += 3;
  if (group == "JA") {
    if (HasAny(n, {"jp", "japanese"})) s += 20;
    if (HasAny(n, {"sc"}) || HasAny(n, {"kr"})) s -= 8;
  } else if (group == "ZH") {
    if (HasAny(n, {"sc", "hans", "chinese"})) s += 20;
    if (HasAny(n, {"jp"}) || HasAny(n, {"kr"})) s -= 8;
  } else if (group == "KO") {
    if (HasAny(n, {"kr", "korean"})) s += 20;
  }
  return s;
}

void ZQKoreanFontBootstrap::LoadBundledKoreanFonts() {
  (void)kReset;
  if (!S().koreanFont) S().koreanFont = eng::Font::Find("Noto Sans CJK KR");
}

// A group's first successful lookup is cached, so later calls are cheap enough for each frame. A
// null result is stored but not accepted from the cache, so the search runs again next time.
eng::FontPtr ZQKoreanFontBootstrap::GetLegacyFontForLocale(const std::string& code) {
  LoadBundledKoreanFonts();
  std::string group = LocaleGroup(code);
  if (group == "KO" && S().koreanFont) return S().koreanFont;
  auto it = S().legacy.find(group);
  if (it != S().legacy.end() && it->second) return it->second;
  eng::FontPtr result;
  if (group == "LATIN") {
    // The game's own Latin face when it can draw Spanish.
    eng::FontPtr d = eng::Font::Default();
    if (d && d->HasGlyph(U'\u00F1')) result = d;
  }
  if (!result) result = FindBestOsFont(CandidatesForGroup(group), ProbeForGroup(group));
  // The Korean face is a last resort for other groups and has to hold at least one character of
  // their probe.
  if (!result && group != "KO" && Coverage(S().koreanFont, ProbeForGroup(group)) > 0) result = S().koreanFont;
  S().legacy[group] = result;
  return result;
}

eng::FontPtr ZQKoreanFontBootstrap::GetPreferredLegacyFont() { return GetLegacyFontForLocale(SafeCurrentLocale()); }

// Collects font files from the engine's list and the system folders, orders them by name score and
// loads them until one passes the probe check. Files that fail to load are passed over.
eng::FontPtr ZQKoreanFontBootstrap::CreateFromInstalledFontFile(const std::string& group) {
  std::vector<std::filesystem::path> paths;
  std::set<std::string> seen;
  auto add = [&](const std::filesystem::path& p) {
    // The engine's list and the folders below can name the same file; the lower-case path keeps it
    // from being tried twice.
    if (seen.insert(eng::ToLower(p.string())).second) paths.push_back(p);
  };
  try {
    for (auto& p : eng::Font::InstalledFontPaths()) add(p);
  } catch (...) {
  }
  std::error_code ec;
  for (const char* dir : {"/system/fonts", "/product/fonts", "/vendor/fonts"}) {
    // The error code overload makes a folder that does not exist on this system return false
    // instead of throwing.
    if (!std::filesystem::is_directory(dir, ec)) continue;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
      std::string ext = eng::ToLower(e.path().extension().string());
      if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") add(e.path());
    }
  }
  std::vector<std::pair<int, std::filesystem::path>> scored;
  for (auto& p : paths)
    if (std::filesystem::exists(p, ec)) scored.emplace_back(ScoreFontFile(p.filename().string(), group), p);
  // A stable sort keeps files with equal scores in the order they were found, so the choice does
  // not change between runs over the same list.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string probe = ProbeForGroup(group);
  int tries = 0;
  for (auto& [score, p] : scored) {
    // Loading fonts is slow, so at most 12 files are opened.
    if (tries++ >= 12) break;
    // The list is sorted, so nothing after this point scores higher. LATIN is exempt because it
    // has no bonus of its own: a name like "Roboto-Regular.ttf" scores 0.
    if (group != "LATIN" && score < 8) break;
    try {
      auto f = eng::Font::Load(p, 0, "ZQ " + group + " OS TMP Fallback");
      if (f && f->HasCharacters(probe, nullptr, false)) return f;
    } catch (...) {
    }
  }
  return nullptr;
}

eng::FontPtr ZQKoreanFontBootstrap::GetTmpFontForLocale(const std::string& code) {
  LoadBundledKoreanFonts();
  std::string group = LocaleGroup(code);
  if (group == "KO" && S().koreanFont) return S().koreanFont;
  auto it = S().tmp.find(group);
  if (it != S().tmp.end() && it->second) return it->second;
  // A failed group is not scanned again before the statics reset; Update would otherwise repeat
  // the disk search with each refresh.
  if (S().failedTmp.count(group)) return nullptr;
  eng::FontPtr f;
  try {
    f = CreateFromInstalledFontFile(group);
  } catch (...) {
  }
  if (!f) {
    S().failedTmp.insert(group);
    return nullptr;
  }
  S().tmp[group] = f;
  auto& global = eng::Font::GlobalFallbacks();
  // Removed first and then put in front, so the list holds the font once and the newest language
  // is asked first.
  global.erase(std::remove(global.begin(), global.end(), f), global.end());
  global.insert(global.begin(), f);
  return f;
}

void ZQKoreanFontBootstrap::PromoteSourceFallback(const eng::FontPtr& source, const eng::FontPtr& fallback) {
  // A font must not become its own fallback, and a missing one on either side leaves the chain as
  // it is.
  if (!source || !fallback || source == fallback) return;
  source->PromoteFallback(fallback);
}

void ZQKoreanFontBootstrap::AttachLocaleFallback(const eng::FontPtr& font) {
  if (!font) return;
  eng::FontPtr f = GetTmpFontForLocale(SafeCurrentLocale());
  if (!f) f = S().koreanFont;
  PromoteSourceFallback(font, f);
}

// For Japanese or Chinese with only a legacy font, CJK texts get an overlay; otherwise texts with
// a font of their own get a fallback promoted. Repeated calls are expected, and the lookups inside
// rely on the caches above.
void ZQKoreanFontBootstrap::ApplyFonts() {
  LoadBundledKoreanFonts();
  std::string code = SafeCurrentLocale();
  std::string group = LocaleGroup(code);
  eng::FontPtr groupFont = group == "LATIN" ? nullptr : GetTmpFontForLocale(code);
  if (!groupFont && group != "LATIN") groupFont = GetLegacyFontForLocale(code);
  // Japanese or Chinese without a font of their own but with a legacy one: overlays draw the CJK texts.
  const eng::FontPtr overlayFont =
      (group == "JA" || group == "ZH") && !GetTmpFontForLocale(code) ? GetLegacyFontForLocale(code) : nullptr;
  for (auto* t : eng::Engine::FindObjectsOfType<eng::ui::Text>(true)) {
    if (t->gameObject()->name() == kOverlayName) continue;
    if (overlayFont && ContainsCjk(t->text())) {
      ApplyLegacyGlyphOverlay(t, overlayFont);
      continue;
    }
    // An overlay from an earlier pass is out of date once the text has lost its CJK characters or
    // the language no longer needs overlays.
    if (LegacyGlyphOverlays.count(t->instanceId())) RemoveLegacyGlyphOverlay(t);
    if (!t->font) continue;  // the engine's default face carries the CJK faces already
    if (ContainsCjk(t->text()) && groupFont) PromoteSourceFallback(t->font, groupFont);
    else if (S().koreanFont) PromoteSourceFallback(t->font, S().koreanFont);
  }
}

void ZQKoreanFontBootstrap::Bootstrap() {
  if (instance) return;
  auto* go = eng::GameObject::Create(kObjectName);
  go->AddComponent<ZQKoreanFontBootstrap>();
}

void ZQKoreanFontBootstrap::Awake() {
  // The duplicate leaves before registering anything, and the instance check in OnDestroy keeps it
  // from clearing the real one.
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  sceneListener_ = eng::Engine::current().AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) {
    // For four seconds after a load Update scans at the short discovery interval, to catch texts
    // that the scene creates late.
    fastDiscoveryUntil = eng::Time::unscaledTime() + 4;
    StartRoutine(AfterSceneLoad());
  });
  LoadBundledKoreanFonts();
  ApplyFonts();
}

void ZQKoreanFontBootstrap::OnDestroy() {
  if (instance != this) return;
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  instance = nullptr;
}

// Three passes catch texts made at different moments: on the next frame, at its end, and a quarter
// of a second later in real time, so a paused game does not delay the last one.
eng::Routine ZQKoreanFontBootstrap::AfterSceneLoad() {
  co_await eng::NextFrame();
  ApplyFonts();
  co_await eng::EndOfFrame();
  ApplyFonts();
  co_await eng::WaitRealSeconds(0.25f);
  ApplyFonts();
}

// Existing overlays are refreshed each frame, but the scan over all texts is limited. After a
// language change at 10 s it runs at once, then at the discovery interval until 14 s and every 2
// seconds from there. The first call has no last language and counts as a change.
void ZQKoreanFontBootstrap::Update() {
  if (!LegacyGlyphOverlays.empty()) RefreshGlyphOverlays();
  float now = eng::Time::unscaledTime();
  std::string code = SafeCurrentLocale();
  bool same = hasLastLocale && eng::EqualsIgnoreCase(code, lastLocale);
  if (same && now < nextRefresh) return;
  if (!same) fastDiscoveryUntil = now + 4;
  lastLocale = code;
  hasLastLocale = true;
  nextRefresh = now + (now < fastDiscoveryUntil ? SceneFontDiscoveryInterval : 2.0f);
  ApplyFonts();
}

void ZQKoreanFontBootstrap::OnGUI() {
  // The CJK languages draw the port's immediate-mode overlays with their own face.
  std::string group = LocaleGroup(SafeCurrentLocale());
  // Latin languages set no font, which also removes the CJK face after a switch back.
  eng::FontPtr f = group == "LATIN" ? nullptr : GetLegacyFontForLocale(SafeCurrentLocale());
  eng::GUISkin::Default().font = f;
}
