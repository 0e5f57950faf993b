#pragma once
// The trackpad pointer: the screen works like a laptop trackpad. A drawn
// cursor sits at ZQInput's virtual pointer; one finger moves it by its own
// motion (times the trackpad sensitivity), a short tap clicks Mouse0 where
// the cursor is, a touch soon after a tap and near it drags with Mouse0 held,
// and a second finger resting still holds the item-interaction bind. In a
// minigame the cursor drives the direct minigame touch under its own finger id.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvents.h"

class ZQTrackpadPointer : public eng::Component {
 public:
  static constexpr float TapSeconds = 0.22f;
  static constexpr float TapMovePx = 18;
  static constexpr float DoubleTapSeconds = 0.34f;
  static constexpr float DoubleTapDistancePx = 52;
  static constexpr float TwoFingerLongPressSeconds = 0.32f;
  static constexpr float TwoFingerMoveTolerancePx = 26;
  static constexpr int MiniFinger = -2001;
  static constexpr int kGuiDepth = -32740;

  int fingerId = -1;
  eng::Vector2 lastPos{};
  eng::Vector2 downPos{};
  float downTime = 0;
  float lastTapTime = -10;
  eng::Vector2 lastTapPos{};
  bool dragging = false;
  bool secondFingerCandidate = false;
  bool twoFingerUsed = false;
  float twoFingerStart = 0;
  int secondFingerId = -1;
  eng::Vector2 secondFingerDown{};
  bool twoFingerLongPressActive = false;
  int twoFingerLongPressKey = 324;  // Mouse1
  int pulseKey = 0;                 // a tap's Mouse0, released on the next frame
  int64_t pulseReleaseFrame = -1;
  static std::vector<eng::ui::RaycastResult> RaycastResults;

  // Whether a new touch at this point is left to something else (an overlay, the joystick, a control).
  static bool RejectTouch(eng::Vector2 screenPoint, int fingerId);

  // After the touch mode manager, before the minigame host and the controller read the pointer.
  int ExecutionOrder() const override { return -500; }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnGUI() override;

 private:
  void ResetState();
  void BeginPrimary();
  void MoveCursor(eng::Vector2 delta);
  void FinishPrimary(eng::Vector2 at, bool cancelled);
  void HandleSecondFinger();
  void ReleaseTwoFinger();
  void Pulse(int key);
  void ReleasePulse();
};
