/*
 * Keeps the saved language code, its mirrored preference keys and the locale store in agreement,
 * and tells listeners when the language changes. A switch, a restore and the installation each
 * write the preferences first, then reload the locale, then force a poll, so handlers run after
 * both have been updated. PollNow re-reads the preferences, repairs what differs and decides
 * whether to raise the event. Separately, two fixed tables translate multiplayer status texts in
 * either direction.
 */
#include "core/ZQLanguageRuntime.h"

#include <utility>

#include "core/LanguageBootstrap.h"
#include "core/LanguageSelection.h"
#include "core/Locale.h"
#include "core/ZQLanguageRuntimeDriver.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

int ZQLanguageRuntime::generation = 0;
// The code last announced to listeners. Empty means none has been announced, so the next poll
// raises the event even without force.
std::string ZQLanguageRuntime::lastEffective;
bool ZQLanguageRuntime::installed = false;

namespace {
struct Listener {
  int id;
  ZQLanguageRuntime::Handler fn;
};
// Built on first use, so a subscription made during static initialization still finds a live list.
std::vector<Listener>& Listeners() {
  static std::vector<Listener> l;
  return l;
}
// Starts at 1 and is left alone by the reset, so an id kept from before a reset cannot remove a
// newer listener.
int& NextId() {
  static int n = 1;
  return n;
}

// Clears the notify handler together with the installed flag, because Install sets both again.
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQLanguageRuntime", [] {
    ZQLanguageRuntime::generation = 0;
    ZQLanguageRuntime::lastEffective.clear();
    ZQLanguageRuntime::installed = false;
    Listeners().clear();
    LanguageSelection::SetNotifyHandler(nullptr);
  });
  return true;
}();

bool Blank(const std::string& s) { return eng::Trim(s).empty(); }

// Exact pairs of the multiplayer status texts (Korean, English).
const std::pair<const char*, const char*> kExact[] = {
    {"싱글플레이어", "Singleplayer"},
    {"광장 준비 완료", "Plaza ready"},
    {"서버에 접속 중…", "Connecting to server…"},
    {"방장 이전 중…", "Migrating host…"},
    {"새 방장이 되었습니다.", "You are the new host."},
    {"인터넷 UDP 경로 확인됨 · 서버 인증 중…", "Internet UDP path confirmed · authenticating…"},
    {"서버 인증 중…", "Authenticating with server…"},
    {"멀티 월드 불러오는 중…", "Loading multiplayer world…"},
    {"멀티 게임 실행 중 · 호스트", "Multiplayer running · host"},
    {"멀티 게임 실행 중 · 클라이언트", "Multiplayer running · client"},
    {"광장 네트워크 준비 중", "Preparing Plaza network"},
    {"광장 씬 준비 중", "Preparing Plaza scene"},
    {"네트워크 준비 중", "Preparing network"},
    {"서버 연결 중", "Connecting to server"},
    {"월드 정보 동기화 중", "Syncing world information"},
    {"플레이어 준비 중", "Preparing player"},
    {"광장 준비 중", "Preparing Plaza"},
    {"완료", "Complete"},
    {"포트 번호는 1~65535여야 해.", "Port must be between 1 and 65535."},
    {"자폭 시스템 작동", "SELF-DESTRUCT ARMED"},
    {"나가기를 반복해서 누르면 자폭 안전장치가 해제됩니다.", "Repeated Exit presses will disarm the self-destruct safety."},
    {"경고: 한 번 더 누르면 자폭을 시작합니다.", "WARNING: Press Exit once more to begin self-destruct."},
};
// Searched only after kExact. Each entry ends in a space, so what follows the match is just the
// variable part: "Connected · Player 3" leaves "3".
const std::pair<const char*, const char*> kPrefix[] = {
    {"호스트 실행 중 · UDP ", "Hosting · UDP "},
    {"접속 완료 · Player ", "Connected · Player "},
    {"멀티 월드 불러오는 중… ", "Loading multiplayer world… "},
    {"호스트 시작 실패: ", "Host failed to start: "},
    {"패킷 처리 실패: ", "Packet handling failed: "},
    {"플레이어 접속 · ", "Players connected · "},
};
}  // namespace

bool ZQLanguageRuntime::IsKoreanCode(const std::string& code) { return LanguageSelection::IsKoreanCode(code); }

std::string ZQLanguageRuntime::Normalize(const std::string& code) { return LanguageSelection::Normalize(code); }

// The first key holding a non-blank value wins, in the order written here. "EN" applies only when
// "lang" is missing as well.
std::string ZQLanguageRuntime::ReadSavedSelection() {
  std::string v = ZQPrefs::GetString(SelectionKey, "");
  if (Blank(v)) v = ZQPrefs::GetString("locale", "");
  if (Blank(v)) v = ZQPrefs::GetString("language", "");
  if (Blank(v)) v = ZQPrefs::GetString("lang", "EN");
  return Normalize(v);
}

std::string ZQLanguageRuntime::CurrentCode() { return ReadSavedSelection(); }

void ZQLanguageRuntime::PersistSelection(const std::string& code) {
  std::string c = Normalize(code);
  for (const char* k : LanguageSelection::kPrefKeys) ZQPrefs::SetString(k, c);
  ZQPrefs::Save();
}

// Exceptions end here, so callers still go on to notify listeners when loading a language fails.
void ZQLanguageRuntime::ApplySelectionToLocale(const std::string& code, bool reload) {
  try {
    Locale::SetCurrentLangName(Normalize(code));
    if (reload) {
      Locale::ClearCurrent();
      Locale::LoadLanguage();
    }
  } catch (...) {
  }
}

// The counter rises before the handlers run, so a handler that reads Generation() already sees the
// new value.
void ZQLanguageRuntime::RaiseChanged() {
  ++generation;
  // A copy, so a handler may subscribe or unsubscribe; the first failing handler ends the round.
  auto copy = Listeners();
  try {
    for (auto& l : copy)
      if (l.fn) l.fn();
  } catch (...) {
  }
}

void ZQLanguageRuntime::PollNow(bool force) {
  std::string sel = ReadSavedSelection();
  bool mirrorsDiffer = false;
  // A missing mirror is compared as sel itself. One that holds another language makes
  // PersistSelection rewrite the whole set, so SelectionKey wins over the mirrors whenever it is
  // filled.
  for (const char* k : {"locale", "language", "lang"})
    if (!eng::EqualsIgnoreCase(Normalize(ZQPrefs::GetString(k, sel)), sel)) mirrorsDiffer = true;
  if (mirrorsDiffer) PersistSelection(sel);
  std::string store = Normalize(Locale::CurrentLangName());
  // Reloads only on a mismatch, since the driver comes through here about ten times a second.
  if (!eng::EqualsIgnoreCase(store, sel)) ApplySelectionToLocale(sel, true);
  if (!force && eng::EqualsIgnoreCase(lastEffective, sel)) return;
  // Recorded before the event, so a handler that calls PollNow(false) returns early instead of
  // raising it again for the same code.
  lastEffective = sel;
  RaiseChanged();
}

// The code must be saved before PollNow, which takes the selection from the preferences and would
// otherwise switch the locale back to the old language.
void ZQLanguageRuntime::NotifyChanged(const std::string& code) {
  std::string c = Normalize(code);
  ZQSevenLocalizationBootstrap::EnsureInstalled();
  PersistSelection(c);
  ApplySelectionToLocale(c, true);
  lastEffective.clear();
  PollNow(true);
}

// Listeners are notified even when the language is unchanged, because the poll is forced.
void ZQLanguageRuntime::RestoreSavedSelection() {
  ZQSevenLocalizationBootstrap::EnsureInstalled();
  std::string sel = ReadSavedSelection();
  PersistSelection(sel);
  ApplySelectionToLocale(sel, true);
  PollNow(true);
}

void ZQLanguageRuntime::Install() {
  (void)kReset;
  if (installed) return;
  // Set before the work below, so a nested call returns at once.
  installed = true;
  // Every language switch of the game goes through this runtime from now on.
  LanguageSelection::SetNotifyHandler([](const std::string& c) { NotifyChanged(c); });
  ZQSevenLocalizationBootstrap::EnsureInstalled();
  std::string sel = ReadSavedSelection();
  PersistSelection(sel);
  ApplySelectionToLocale(sel, true);
  // Without an engine the selection is still applied and announced, but no driver is created to
  // keep polling it.
  if (auto* e = eng::Engine::currentOrNull()) {
    auto* go = eng::GameObject::Create(kObjectName);
    e->DontDestroyOnLoad(go);
    go->AddComponent<ZQLanguageRuntimeDriver>();
  }
  PollNow(true);
}

int ZQLanguageRuntime::AddLanguageChanged(Handler h) {
  int id = NextId()++;
  Listeners().push_back({id, std::move(h)});
  return id;
}

// An unknown id is ignored. A handler removed during a notification round may still run in that
// round, which walks a copy of the list.
void ZQLanguageRuntime::RemoveLanguageChanged(int id) {
  auto& l = Listeners();
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->id == id) {
      l.erase(it);
      return;
    }
}

// Whole texts are tried before prefixes, in either language. "Hosting · UDP 7777" gives the Korean
// and English prefixes with rest "7777"; a text in neither table gives nullopt.
std::optional<ZQLanguageRuntime::RuntimeText> ZQLanguageRuntime::FindRuntimeText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  for (const auto& [k, e] : kExact)
    if (eng::EqualsIgnoreCase(text, k) || eng::EqualsIgnoreCase(text, e)) return RuntimeText{k, e, {}};
  for (const auto& [k, e] : kPrefix) {
    std::string kp = k, ep = e;
    if (eng::StartsWith(text, kp)) return RuntimeText{kp, ep, text.substr(kp.size())};
    if (text.size() >= ep.size() && eng::EqualsIgnoreCase(text.substr(0, ep.size()), ep))
      return RuntimeText{kp, ep, text.substr(ep.size())};
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> ZQLanguageRuntime::RuntimeTexts() {
  std::vector<std::pair<std::string, std::string>> all;
  for (const auto& [k, e] : kExact) all.emplace_back(k, e);
  for (const auto& [k, e] : kPrefix) all.emplace_back(k, e);
  return all;
}

// Matches in the same order as FindRuntimeText, so the two must change together. With ko false,
// "접속 완료 · Player 2" becomes "Connected · Player 2". A prefixed text already in the wanted
// language comes back untouched, a whole text comes back in the table's spelling, and an unknown
// text is returned as it is.
std::string ZQLanguageRuntime::LocalizeRuntimeText(const std::string& text, bool ko) {
  if (text.empty()) return text;
  for (const auto& [k, e] : kExact)
    if (eng::EqualsIgnoreCase(text, k) || eng::EqualsIgnoreCase(text, e)) return ko ? k : e;
  for (const auto& [k, e] : kPrefix) {
    std::string kp = k, ep = e;
    if (eng::StartsWith(text, kp)) return ko ? text : ep + text.substr(kp.size());
    if (text.size() >= ep.size() && eng::EqualsIgnoreCase(text.substr(0, ep.size()), ep))
      return ko ? kp + text.substr(ep.size()) : text;
  }
  return text;
}
