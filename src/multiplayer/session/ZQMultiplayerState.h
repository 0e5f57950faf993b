#pragma once
// The static state of multiplayer that the whole game reads: whether a session
// is on, the local role and mode, status texts, the local player id and the
// session seed; the player's multiplayer identity in the preference store; and
// the fixed tables of the session protocol.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class ZQMultiplayerRole { None = 0, Host = 1, Client = 2 };
enum class ZQMultiplayerGameMode { None = 0, Adventure = 1, Plaza = 2 };

class ZQMultiplayerState {
 public:
  static constexpr int ProtocolVersion = 9000;
  static constexpr int DefaultPort = 7790;
  static constexpr int PlazaDefaultPort = 19132;
  static constexpr int PlazaServerPort = 19132;
  static constexpr bool PlazaRelayOnly = true;
  static constexpr const char* NameKey = "ZQMP.Name";
  static constexpr const char* AddressKey = "ZQMP.Address";
  static constexpr const char* PortKey = "ZQMP.Port";
  static constexpr const char* RoomNameKey = "ZQMP.RoomName";
  static constexpr const char* DefaultRoomName = "ZQ Room";
  static constexpr const char* LoopbackAddress = "127.0.0.1";

  // Texts the session writes (stored as written; shown through DisplayStatus).
  static constexpr const char* StatusSingleplayer = "싱글플레이어";

  // Deployment settings with their defaults: the connection keys name protocol
  // generations (not secrets; the same on every device and on the relay), the
  // relay's endpoints. The defaults keep every run on this machine.
  static std::string PlazaServerHost();
  static std::string PlazaServerTailnetHost();
  static const std::string& ConnectionKey();
  static const std::vector<std::string>& RelayConnectionKeys();
  // The keys a deployment starts with; the relay accepts these unless told otherwise.
  static const std::vector<std::string>& DefaultConnectionKeys();
  static const std::vector<int>& RelayCandidatePorts();
  static std::vector<std::string> RelayCandidateHosts();
  static void SetRelayHosts(std::string hostName, std::string numericHost);
  static void SetConnectionKeys(std::vector<std::string> keys);  // five; the first is the session key
  // The relay's ports, tried in order (the first is the one every dedicated start uses).
  static void SetRelayPorts(std::vector<int> ports);
  static int RelayPort() { return RelayCandidatePorts().front(); }

  // Session fields (plain statics, read directly by other code).
  static bool Enabled;
  static ZQMultiplayerRole Role;
  static ZQMultiplayerGameMode GameMode;
  static std::string Status;
  static std::string LastError;
  static int32_t LocalPlayerId;
  static int32_t SessionSeed;
  static ZQMultiplayerGameMode pendingStartMode;

  // Preference-backed identity; every setter saves the store at once.
  static std::string PlayerName();
  static void SetPlayerName(std::string_view v);
  static std::string RoomName();
  static void SetRoomName(std::string_view v);
  static std::string Address();
  static void SetAddress(std::string_view v);
  static int Port();
  static void SetPort(int v);
  static std::string DefaultDeviceName();
  // The device name source (the host name by default); tests replace it.
  static void SetDeviceNameProvider(std::function<std::string()> fn);

  static bool IsPlaza() { return Enabled && GameMode == ZQMultiplayerGameMode::Plaza; }
  static std::string DisplayStatus();

  static void ResetRuntimeState();
  static void SelectMultiplayer();
  static void SelectPlaza();
  static void SelectSingleplayer();
  static ZQMultiplayerGameMode ConsumeRequestedStartMode();
  static void ClearRequestedStartMode() { pendingStartMode = ZQMultiplayerGameMode::None; }

  // Hooks of modules built elsewhere (plaza music, local invulnerability toggle).
  static void SetSelectionHooks(std::function<void()> stopPlazaMusic, std::function<void()> resetInvulnerability);
  // The invulnerability controller's reset alone (its owner sets it; the plaza music keeps its own).
  static void SetResetInvulnerabilityHook(std::function<void()> resetInvulnerability);

  // Blank to "Player", trimmed, NFC, zero-width characters removed, at most 24 UTF-16 units.
  static std::string NormalizePlayerName(std::string_view v);
};
