#pragma once
// The studio's mode flags. `Active` is the studio mode being on (the
// controller's per-frame work and the front-end's fade guard test it);
// `StudioReady` is set once the studio world has emptied the current run scene.
// The pending preference outlives the process, so a studio that was entered
// comes back after a restart into the run scene.
#include <string>

class ZQAnimatorModeState {
 public:
  static constexpr const char* kPendingKey = "ZQ.AnimatorMode.Pending";
  static inline bool Active = false;
  static inline bool StudioReady = false;

  // Subsystem registration: both flags off; the preference is left as it is.
  static void Reset();
  // Active on when the pending preference is set; never clears it.
  static void ResumePendingIfNeeded();
  static void Begin();
  static void End();
};

// The launcher of the studio from the main menu: one launch at a time,
// into a fresh single-player run scene that the studio world then empties.
class ZQAnimatorModeSession {
 public:
  static inline bool Launching = false;
  static inline bool Active = false;

  // Sets the studio state and starts the run scene; false when a launch is
  // already under way or the studio runs.
  static bool BeginFromMainMenu();
  static void MarkStudioReady();
  static void CancelLaunch();
  static void ReturnToMainMenu();
  static void Reset();
};
