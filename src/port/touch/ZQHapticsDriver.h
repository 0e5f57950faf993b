#pragma once
// Owns the controller state of the haptic cues: starts the vibration backend, rescans game
// controllers every 0.75 s (cues go to a controller while one is connected) and stops every
// vibration when the application pauses, loses focus or the driver goes. One per process,
// on the persistent object "ZQ Haptics Driver".
#include "engine/core/Component.h"

class ZQHapticsDriver : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Haptics Driver";
  static constexpr float kScanInterval = 0.75f;

  static void EnsureReady();
  static bool ControllerConnected() { return controllerConnected; }
  static bool ControllerHasRumble() { return controllerHasRumble; }
  void RefreshController(bool force);

  static ZQHapticsDriver* instance;
  static bool controllerConnected;
  static bool controllerHasRumble;
  float nextControllerScan = 0;

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;
};
