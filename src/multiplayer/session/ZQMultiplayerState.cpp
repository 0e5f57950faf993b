/*
 * Holds the process-wide multiplayer state in three layers with different lifetimes. Public
 * statics describe the current session, a lazily built settings object holds deployment values and
 * hooks, and player choices go through ZQPrefs and are saved on each set. The Select calls set the
 * mode and leave a pending start mode, which ConsumeRequestedStartMode later takes once. A statics
 * reset restores the settings and the session fields but does not touch the stored preferences.
 * Nothing here locks.
 */
#include "multiplayer/session/ZQMultiplayerState.h"

#include <unistd.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "core/ZQPrefs.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQStatusTranslator.h"

bool ZQMultiplayerState::Enabled = false;
ZQMultiplayerRole ZQMultiplayerState::Role = ZQMultiplayerRole::None;
ZQMultiplayerGameMode ZQMultiplayerState::GameMode = ZQMultiplayerGameMode::None;
std::string ZQMultiplayerState::Status = ZQMultiplayerState::StatusSingleplayer;
std::string ZQMultiplayerState::LastError;
int32_t ZQMultiplayerState::LocalPlayerId = 0;
int32_t ZQMultiplayerState::SessionSeed = 0;
// Kept apart from GameMode so that taking the start request does not change the mode in force.
ZQMultiplayerGameMode ZQMultiplayerState::pendingStartMode = ZQMultiplayerGameMode::None;

namespace {

// Defaults of the deployment settings. The relay host name is in a reserved
// domain that never resolves and the numeric host is loopback, so no default
// run reaches another machine; a deployment sets both.
const char* const kDefaultRelayHost = "relay.vessrin.invalid";
const char* const kDefaultRelayNumericHost = "127.0.0.1";

struct Settings {
  std::string relayHost = kDefaultRelayHost;
  std::string relayNumericHost = kDefaultRelayNumericHost;
  std::vector<std::string> keys = ZQMultiplayerState::DefaultConnectionKeys();
  std::vector<int> relayPorts = {ZQMultiplayerState::PlazaDefaultPort, ZQMultiplayerState::DefaultPort};
  std::function<std::string()> deviceName;
  std::function<void()> stopPlazaMusic;
  std::function<void()> resetInvulnerability;
};

// The first call registers the reset. The flag is set before registering, and the reset's own path
// through ResetRuntimeState back into S() therefore finds it set and does not register twice.
// Entry points that may touch only the public statics still call S() for this side effect.
Settings& S() {
  static Settings s;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Statics::RegisterReset("ZQMultiplayerState", [] {
      S() = Settings{};
      ZQMultiplayerState::ResetRuntimeState();
    });
  }
  return s;
}

// The buffer is zeroed and one byte is held back, so the result stays terminated even if the name
// is cut. A failure gives an empty string, which DefaultDeviceName turns into "Player".
std::string HostName() {
  char buf[256] = {};
  if (gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
}

bool IsBlank(std::string_view s) { return eng::Trim(s).empty(); }

void SaveNow() { ZQPrefs::Save(); }

}  // namespace

std::string ZQMultiplayerState::PlazaServerHost() { return S().relayHost; }
std::string ZQMultiplayerState::PlazaServerTailnetHost() { return S().relayNumericHost; }
// Needs a non-empty key list, which is why SetConnectionKeys ignores an empty one. The reference
// points into that list, so copy the key if it must outlast a key change or a statics reset.
const std::string& ZQMultiplayerState::ConnectionKey() { return S().keys.front(); }
const std::vector<std::string>& ZQMultiplayerState::RelayConnectionKeys() { return S().keys; }
const std::vector<int>& ZQMultiplayerState::RelayCandidatePorts() { return S().relayPorts; }
// Keeps the first occurrence of each valid port in the given order: {7000, 0, 7000, 70000, 7001}
// becomes {7000, 7001}. If nothing valid remains, the previous list stays.
void ZQMultiplayerState::SetRelayPorts(std::vector<int> ports) {
  std::vector<int> kept;
  for (int p : ports)
    if (p >= 1 && p <= 65535 && std::find(kept.begin(), kept.end(), p) == kept.end()) kept.push_back(p);
  if (!kept.empty()) S().relayPorts = std::move(kept);
}
// The host name comes before the numeric host. The list is built anew on each call, so callers may
// change it.
std::vector<std::string> ZQMultiplayerState::RelayCandidateHosts() {
  return {S().relayHost, S().relayNumericHost};
}
void ZQMultiplayerState::SetRelayHosts(std::string hostName, std::string numericHost) {
  S().relayHost = std::move(hostName);
  S().relayNumericHost = std::move(numericHost);
}
void ZQMultiplayerState::SetConnectionKeys(std::vector<std::string> keys) {
  if (keys.empty()) return;
  S().keys = std::move(keys);
}
void ZQMultiplayerState::SetDeviceNameProvider(std::function<std::string()> fn) { S().deviceName = std::move(fn); }
// Replaces both hooks, so an empty argument clears that hook; SetResetInvulnerabilityHook changes
// one and leaves the other.
void ZQMultiplayerState::SetSelectionHooks(std::function<void()> stopPlazaMusic,
                                           std::function<void()> resetInvulnerability) {
  S().stopPlazaMusic = std::move(stopPlazaMusic);
  S().resetInvulnerability = std::move(resetInvulnerability);
}

void ZQMultiplayerState::SetResetInvulnerabilityHook(std::function<void()> resetInvulnerability) {
  S().resetInvulnerability = std::move(resetInvulnerability);
}

std::string ZQMultiplayerState::DefaultDeviceName() {
  std::string device = S().deviceName ? S().deviceName() : HostName();
  std::string n = NormalizePlayerName(device);
  return IsBlank(n) ? "Player" : n;
}

// A stored name wins even when it is empty; the device name serves only while the key is absent.
std::string ZQMultiplayerState::PlayerName() {
  if (ZQPrefs::HasKey(NameKey)) return ZQPrefs::GetString(NameKey, "");
  return DefaultDeviceName();
}
void ZQMultiplayerState::SetPlayerName(std::string_view v) {
  ZQPrefs::SetString(NameKey, NormalizePlayerName(v));
  SaveNow();
}

// Unlike PlayerName, a blank stored value also falls back to the default.
std::string ZQMultiplayerState::RoomName() {
  if (!ZQPrefs::HasKey(RoomNameKey)) return DefaultRoomName;
  std::string v = ZQPrefs::GetString(RoomNameKey, "");
  return IsBlank(v) ? DefaultRoomName : v;
}
void ZQMultiplayerState::SetRoomName(std::string_view v) {
  // "First 40 characters" counted in UTF-16 units, never splitting a pair.
  ZQPrefs::SetString(RoomNameKey, IsBlank(v) ? DefaultRoomName : eng::TruncateUtf16(eng::Trim(v), 40));
  SaveNow();
}

std::string ZQMultiplayerState::Address() {
  if (!ZQPrefs::HasKey(AddressKey)) return LoopbackAddress;
  return ZQPrefs::GetString(AddressKey, LoopbackAddress);
}
void ZQMultiplayerState::SetAddress(std::string_view v) {
  ZQPrefs::SetString(AddressKey, IsBlank(v) ? LoopbackAddress : eng::Trim(v));
  SaveNow();
}

int ZQMultiplayerState::Port() {
  // Clamped on reading too, because the stored number may not have come through SetPort: 0 reads
  // as 1 and 70000 as 65535.
  return std::clamp(ZQPrefs::GetInt(PortKey, DefaultPort), 1, 65535);
}
void ZQMultiplayerState::SetPort(int v) {
  ZQPrefs::SetInt(PortKey, std::clamp(v, 1, 65535));
  SaveNow();
}

// Status itself stays untranslated; the text is localized on each read.
std::string ZQMultiplayerState::DisplayStatus() { return ZQStatusTranslator::Localize(Status); }

// Clears session fields only. Hooks, hosts, ports and keys survive, so SelectSingleplayer can
// still call its second hook afterwards.
void ZQMultiplayerState::ResetRuntimeState() {
  (void)S();
  Enabled = false;
  Role = ZQMultiplayerRole::None;
  GameMode = ZQMultiplayerGameMode::None;
  Status = StatusSingleplayer;
  LastError.clear();
  LocalPlayerId = 0;
  SessionSeed = 0;
  pendingStartMode = ZQMultiplayerGameMode::None;
}

void ZQMultiplayerState::SelectMultiplayer() {
  (void)S();
  if (S().stopPlazaMusic) S().stopPlazaMusic();
  Enabled = true;
  GameMode = ZQMultiplayerGameMode::Adventure;
  pendingStartMode = ZQMultiplayerGameMode::Adventure;
  LastError.clear();
  if (S().resetInvulnerability) S().resetInvulnerability();
}

// Runs neither selection hook, unlike the other two Select calls.
void ZQMultiplayerState::SelectPlaza() {
  (void)S();
  Enabled = true;
  GameMode = ZQMultiplayerGameMode::Plaza;
  pendingStartMode = ZQMultiplayerGameMode::Plaza;
  LastError.clear();
}

void ZQMultiplayerState::SelectSingleplayer() {
  (void)S();
  if (S().stopPlazaMusic) S().stopPlazaMusic();
  ResetRuntimeState();
  if (S().resetInvulnerability) S().resetInvulnerability();
}

// One-shot: after SelectPlaza the first call returns Plaza and the next returns Adventure, since a
// pending None also counts as Adventure.
ZQMultiplayerGameMode ZQMultiplayerState::ConsumeRequestedStartMode() {
  ZQMultiplayerGameMode m =
      pendingStartMode == ZQMultiplayerGameMode::Plaza ? ZQMultiplayerGameMode::Plaza : ZQMultiplayerGameMode::Adventure;
  pendingStartMode = ZQMultiplayerGameMode::None;
  return m;
}
