#pragma once
// Stops game time while one of the port's pause-like screens is fully open
// in single player: the brightness panel (the pause overlay) or the settings
// window opened from the pause menu. Time is frozen by the engine's time
// scale; the player controller refuses unforced speed changes meanwhile.
#include "engine/core/Component.h"

class ZQNativePauseState : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Native Pause State";
  static constexpr float kOpenSpeed = 1.66f;  // progress per unscaled second

  static ZQNativePauseState* instance;

  float Progress = 0;   // how far the pause screen is open
  bool Frozen = false;  // this service set the time scale to 0

  // Load-time installer (before the first scene).
  static void Install();
  static bool IsFrozen() { return instance && instance->Frozen; }
  static void ForceResume();
  // Whether a pause-like screen is open now (the frame's test).
  static bool PauseScreenOpen();

  // One frame's step: progress toward open or closed, freezing at 1 in single player.
  void Advance(bool open, bool singlePlayer, float dt);
  void ResetPause();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  int sceneListener_ = -1;
};
