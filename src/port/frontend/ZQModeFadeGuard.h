#pragma once
// In the online plaza (and the animator studio), which load the game scene
// without a run, the run's fades and unconscious darkening would leave the
// screen black: once the mode can be played, this guard clears them, and keeps
// the main screen pass at full brightness every frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng::ui { class Graphic; }

class ZQSpecialModeFadeGuard : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Special Mode Fade Guard";
  static constexpr float kWindow = 15;     // seconds after a game-scene load
  static constexpr float kReadyAfter = 7;  // a mode that never reports ready
  static ZQSpecialModeFadeGuard* instance;

  static void Install();
  static bool IsPlazaPlayable();
  static bool SpecialModeActive();
  static void ForceRelease();
  static void Clear(eng::ui::Graphic* g);

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
  // After the player controller, which writes the screen pass each frame.
  int ExecutionOrder() const override { return 1000; }

  bool RoutineRunning() const { return running_; }
  int releases = 0;
  float entered = 0;  // unscaled time the running release routine started  // ForceRelease runs by this guard's routines

 private:
  void OnSceneLoaded(const std::string& name);
  eng::Routine Release();
  eng::RoutineHandle routine_{};
  int listener_ = -1;
  bool running_ = false;
};
