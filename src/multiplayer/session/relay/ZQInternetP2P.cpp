/*
 * Turns host and join requests into starts on ZQMultiplayerRuntime, and keeps a busy flag, an
 * invite code and a status text for the menus to read back. The room overloads all end in
 * StartSharedRoom, which cleans the names, stores them in the session state and selects
 * multiplayer before it asks the runtime to start. A start that finds no runtime stops in
 * SetFailure. Once the server has welcomed the client, Update drops the progress text and Status
 * reads the session's own text instead.
 */
#include "multiplayer/session/relay/ZQInternetP2P.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQStatusTranslator.h"
#include "port/frontend/ZQPortLocaleV106.h"

using S = ZQMultiplayerState;
using L = ZQPortLocaleV106;

ZQInternetP2P* ZQInternetP2P::Instance = nullptr;

namespace {

std::string NoRuntime() {
  return L::L4("네트워크 런타임을 사용할 수 없습니다.", "Network runtime is unavailable.", "网络运行时不可用。",
               "ネットワークランタイムを利用できません。");
}
std::string Opening() {
  return L::L4("ZQ 릴레이를 통해 인터넷 방을 여는 중입니다.", "Internet room is opening through the ZQ relay.",
               "正在通过 ZQ 中继开启互联网房间。", "ZQ リレー経由でインターネットルームを開いています。");
}
std::string Connecting() {
  return L::L4("ZQ 릴레이를 통해 인터넷 방에 접속하는 중입니다.", "Connecting to the Internet room through the ZQ relay.",
               "正在通过 ZQ 中继连接互联网房间。", "ZQ リレー経由でインターネットルームに接続しています。");
}
// Out-of-range ports are moved to the nearest end, not refused: 0 becomes 1 and 70000 becomes
// 65535.
int ClampPort(int port) { return std::clamp(port, 1, 65535); }

}  // namespace

void ZQInternetP2P::Awake() { eng::ClaimSingleton(Instance, this, false); }
void ZQInternetP2P::OnDestroy() { eng::ReleaseSingleton(Instance, this); }

// The running and role checks keep a welcome flag from counting on a host or after the session has
// stopped.
bool ZQInternetP2P::Welcomed() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return rt && rt->IsRunning() && S::Role == ZQMultiplayerRole::Client && rt->clientWelcomed;
}

void ZQInternetP2P::Update() {
  if (!Welcomed()) return;
  busy = false;
  // The match is by text, so StartSharedRoom has to set its progress status from these same two
  // functions; a failure text is left alone.
  if (status == Opening() || status == Connecting()) status.clear();
}

// The flag alone is not enough: nothing here clears it when the runtime stops by itself.
bool ZQInternetP2P::IsInternetHosting() const {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return internetHosting && rt && rt->IsRunning();
}

// StartSharedRoom holds `busy` only for the length of its call; the wait for the connection after
// that shows through IsConnecting.
bool ZQInternetP2P::IsBusy() const {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return busy || (rt && rt->IsConnecting());
}

std::string ZQInternetP2P::Status() const {
  if (Welcomed() || status.empty()) return S::DisplayStatus();
  return status;
}

// Trimming comes first so that a name of nothing but spaces falls back to the default, and the cut
// comes last so that it covers the default too.
std::string ZQInternetP2P::NormalizeRoomName(const std::string& v) {
  std::string r = eng::Trim(v);
  if (r.empty()) r = S::DefaultRoomName;
  return eng::TruncateUtf16(r, MaxRoomName);
}

std::string ZQInternetP2P::NormalizePlayerName(const std::string& v) {
  std::string r = eng::Trim(v);
  if (r.empty()) r = S::DefaultDeviceName();
  return eng::TruncateUtf16(r, MaxPlayerName);
}

void ZQInternetP2P::ClearInternetState() {
  internetHosting = busy = false;
  inviteCode.clear();
  status.clear();
}

// The false result lets a start end with `return SetFailure(...)`. The invite code is kept, unlike
// in ClearInternetState.
bool ZQInternetP2P::SetFailure(const std::string& message) {
  internetHosting = busy = false;
  status = message;
  return false;
}

void ZQInternetP2P::AfterStart(bool ok) {
  status = ok ? S::DisplayStatus() : ZQStatusTranslator::Localize(S::LastError);
}

bool ZQInternetP2P::Join(const std::string& address, int port, const std::string& playerName) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (eng::Trim(address).empty() || !rt)
    return SetFailure(L::L4("네트워크 주소를 사용할 수 없습니다.", "Network endpoint is unavailable.",
                            "网络地址不可用。", "ネットワークの接続先を利用できません。"));
  // This has to precede AfterStart, whose status text it would otherwise wipe. It also drops the
  // invite code of an earlier shared room.
  ClearInternetState();
  S::SelectMultiplayer();
  bool ok = rt->StartInternetClient(eng::Trim(address), ClampPort(port), playerName);
  AfterStart(ok);
  return ok;
}

bool ZQInternetP2P::Host(int port, const std::string& playerName) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return SetFailure(NoRuntime());
  ClearInternetState();
  S::SelectMultiplayer();
  bool ok = rt->StartHost(ClampPort(port), playerName);
  AfterStart(ok);
  return ok;
}

bool ZQInternetP2P::JoinSharedPlaza(const std::string& playerName) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return SetFailure(NoRuntime());
  // The status stays empty from here on, whether or not the start succeeds, so Status falls
  // through to the session's text.
  ClearInternetState();
  return rt->StartDedicatedPlazaClient(S::PlazaServerHost(), S::RelayPort(), playerName);
}

bool ZQInternetP2P::HostRoom(const std::string& roomName) { return StartSharedRoom(roomName, S::PlayerName(), true); }
bool ZQInternetP2P::JoinRoom(const std::string& roomName) { return StartSharedRoom(roomName, S::PlayerName(), false); }
bool ZQInternetP2P::HostRoom(const std::vector<ZQMultiplayerRuntime::LooseArg>& args) { return LooseStart(args, true); }
bool ZQInternetP2P::JoinRoom(const std::vector<ZQMultiplayerRuntime::LooseArg>& args) { return LooseStart(args, false); }

// Integers are skipped without taking a position. The first string is the room and the second the
// player; a blank one keeps the stored value but still uses up its place, so ("", 7, "Ann") keeps
// the stored room and sets the name to Ann.
bool ZQInternetP2P::LooseStart(const std::vector<ZQMultiplayerRuntime::LooseArg>& args, bool host) {
  std::string room = S::RoomName(), name = S::PlayerName();
  int strings = 0;
  for (const auto& a : args) {
    if (a.isInt) continue;
    if (strings == 0 && !eng::Trim(a.s).empty()) room = a.s;
    if (strings == 1 && !eng::Trim(a.s).empty()) name = a.s;
    ++strings;
  }
  return StartSharedRoom(room, name, host);
}

bool ZQInternetP2P::StartSharedRoom(const std::string& roomName, const std::string& playerName, bool host) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return SetFailure(NoRuntime());
  const std::string room = NormalizeRoomName(roomName);
  const std::string name = NormalizePlayerName(playerName);
  internetHosting = host;
  // The code is the normalized name, so what a player passes on is exactly the room that was asked
  // for.
  inviteCode = room;
  busy = true;
  S::SetRoomName(room);
  S::SetPlayerName(name);
  S::SelectMultiplayer();
  const bool ok = rt->StartDedicatedInternetRoomClient(room, name);
  busy = false;
  // Success here means the runtime accepted the start, not that the relay has answered, hence a
  // progress text.
  if (ok) {
    status = host ? Opening() : Connecting();
    return true;
  }
  internetHosting = false;
  // The general text is used only when the runtime left no error of its own.
  status = S::LastError.empty() ? L::L4("ZQ 릴레이에 연결할 수 없습니다.", "Could not connect to the ZQ relay.",
                                        "无法连接到 ZQ 中继。", "ZQ リレーに接続できませんでした。")
                                : S::LastError;
  return false;
}
