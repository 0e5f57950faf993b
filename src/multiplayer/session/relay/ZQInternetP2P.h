#pragma once
// The one entry point through which the menus start Internet play: a direct
// join of a player's host by address, and the shared Internet rooms on the
// relay, opened or joined by a room name that doubles as the invite code. It
// keeps the menus' small state and hands the work to the runtime's starts.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"

class ZQInternetP2P : public eng::Component {
 public:
  static ZQInternetP2P* Instance;
  static constexpr size_t MaxRoomName = 40;
  static constexpr size_t MaxPlayerName = 24;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  const std::string& InviteCode() const { return inviteCode; }
  bool IsInternetHosting() const;
  bool IsBusy() const;
  std::string Status() const;

  bool Join(const std::string& address, int port, const std::string& playerName);
  bool Host(int port, const std::string& playerName);
  bool JoinSharedPlaza(const std::string& playerName);
  bool BeginInternetHost(const std::string& playerName, const std::string& roomName) {
    return StartSharedRoom(roomName, playerName, true);
  }
  bool HostRoom(const std::string& roomName, const std::string& playerName) {
    return StartSharedRoom(roomName, playerName, true);
  }
  bool HostRoom(const std::string& roomName);
  bool HostRoom(const std::vector<ZQMultiplayerRuntime::LooseArg>& args);
  bool JoinByInviteCode(const std::string& code, const std::string& playerName) {
    return StartSharedRoom(code, playerName, false);
  }
  bool JoinRoom(const std::string& roomName, const std::string& playerName) {
    return StartSharedRoom(roomName, playerName, false);
  }
  bool JoinRoom(const std::string& roomName);
  bool JoinRoom(const std::vector<ZQMultiplayerRuntime::LooseArg>& args);
  bool SetFailure(const std::string& message);
  void ClearInternetState();

  // The name rules of the shared rooms.
  static std::string NormalizeRoomName(const std::string& v);
  static std::string NormalizePlayerName(const std::string& v);

  bool internetHosting = false;
  bool busy = false;
  std::string inviteCode;
  std::string status;

 private:
  bool StartSharedRoom(const std::string& roomName, const std::string& playerName, bool host);
  bool LooseStart(const std::vector<ZQMultiplayerRuntime::LooseArg>& args, bool host);
  void AfterStart(bool ok);
  static bool Welcomed();
};
