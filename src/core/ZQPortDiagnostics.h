#pragma once
// The diagnostics log "zq_android_port.log" in the data folder: a start
// banner, errors, assertions and exceptions, scene loads and low-memory
// warnings, one local-time-stamped line each. It rotates like the rotating
// log (1 MiB, three archives) so it cannot grow without bound.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

class ZQPortDiagnostics : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Port Diagnostics";
  static constexpr const char* kFileName = "zq_android_port.log";
  static constexpr const char* kBannerTitle = "=== Vessrin Drift Android port started ===";

  static void Bootstrap();
  static std::string LogPath();
  // Appends one line; every error is swallowed.
  static void WriteLine(const std::string& text);

  void OnLog(const std::string& message, const std::string& stack, eng::LogType type);
  void OnSceneLoaded(const std::string& scene, eng::LoadSceneMode mode);
  void OnLowMemory();

  void Awake() override;
  void OnDestroy() override;

 private:
  void WriteBanner();
  int logListener_ = 0, sceneListener_ = 0, memoryListener_ = 0;
};
