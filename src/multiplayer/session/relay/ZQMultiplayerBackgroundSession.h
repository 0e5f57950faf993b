#pragma once
// Freezes the local game while the application is in the background during a
// session and tells the server, which tells the others, so they can leave the
// absent player out; holds the installation's stable session token and the
// platform tag the Hello carries. Lives on its own persistent object.
#include <set>
#include <string>

#include "engine/core/Component.h"

class ZQMultiplayerBackgroundSession : public eng::Component {
 public:
  static constexpr const char* ObjectName = "ZQ Multiplayer Background Session";
  static constexpr const char* SessionTokenKey = "ZQMP.BackgroundSessionToken";

  static ZQMultiplayerBackgroundSession* instance;
  static std::set<int32_t> remoteSuspended;

  static bool LocalSuspended();
  static std::string SessionToken();
  static std::string PlatformTag();
  static void EnsureCreated();
  static void RegisterInstallers();
  static bool HandleServerExtension(const std::string& payload);
  static bool IsRemoteSuspended(int32_t playerId);
  static void ClearRemoteState();
  static void NotifyIntentionalQuit();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;  // notices the application's quit request
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit();

  bool localSuspended = false;
  bool quitting = false;
  float previousTimeScale = 1;
  bool previousAudioPause = false;

 private:
  void Restore();
  static void Send(const std::string& tag);
  bool claimed_ = false;
};
