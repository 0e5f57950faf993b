#pragma once
// Keeps the touch modes in force: whenever the modes or the game state change
// (scene, settings window, death, cutscene, application pause) it releases
// every touch-held virtual key and axis, then enables exactly one pointer
// component (none while controls are not allowed) and shows or hides the
// on-screen touch buttons.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ZQMobileTouchMouse;
class ZQSevenPortTouchOverlay;
class ZQTrackpadPointer;
class ZQVirtualJoystickControl;

class ZQUnifiedTouchModeManager : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Unified Vuz Touch Modes";

  int lastMovement = -1;
  int lastPointer = -1;
  eng::Handle<ZQMobileTouchMouse> classicPointer;
  ZQTrackpadPointer* trackpadPointer = nullptr;
  ZQVirtualJoystickControl* oldJoyFallback = nullptr;
  ZQSevenPortTouchOverlay* portOverlay = nullptr;
  bool lastVuzOverlay = false;
  bool lastControlsAllowed = false;
  bool lastEndingActive = false;

  // `sceneChange` changes nothing; it is kept for the callers' sake.
  void Apply(bool sceneChange = false);
  static void ReleaseEverything();
  static bool ControlsAllowed();
  static bool EndingActive();
  static void SetTouchButtonsVisible(bool showActions, bool showDpad);

  static void Bootstrap();

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  int sceneListener_ = -1;
  void Resolve();
};
