#include "multiplayer/session/ZQStatusTranslator.h"

#include "engine/core/Engine.h"
#include "core/ZQPrefs.h"
#include "engine/core/TextUtil.h"

namespace {

struct Pair { const char* ko; const char* en; };

constexpr Pair kExact[] = {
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
    {"나가기를 반복해서 누르면 자폭 안전장치가 해제됩니다.",
     "Repeated Exit presses will disarm the self-destruct safety."},
    {"경고: 한 번 더 누르면 자폭을 시작합니다.", "WARNING: Press Exit once more to begin self-destruct."},
};

constexpr Pair kPrefixes[] = {
    {"호스트 실행 중 · UDP ", "Hosting · UDP "},
    {"접속 완료 · Player ", "Connected · Player "},
    {"멀티 월드 불러오는 중… ", "Loading multiplayer world… "},
};

bool StartsWithIgnoreCase(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && eng::EqualsIgnoreCase(s.substr(0, p.size()), p);
}

}  // namespace

std::string ZQStatusTranslator::CurrentCode() {
  if (!eng::Engine::currentOrNull()) return "EN";
  for (const char* key : {"zq.locale.selected", "locale", "language", "lang"}) {
    if (ZQPrefs::HasKey(key)) {
      std::string v = eng::Trim(ZQPrefs::GetString(key, ""));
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
  if (text.empty()) return {};
  for (const Pair& p : kExact)
    if (eng::EqualsIgnoreCase(text, p.ko) || eng::EqualsIgnoreCase(text, p.en))
      return korean ? p.ko : p.en;
  for (const Pair& p : kPrefixes) {
    std::string_view ko = p.ko, en = p.en;
    if (text.starts_with(ko)) return korean ? std::string(text) : en.data() + std::string(text.substr(ko.size()));
    if (StartsWithIgnoreCase(text, en))
      return korean ? ko.data() + std::string(text.substr(en.size())) : std::string(text);
  }
  return std::string(text);
}
