#pragma once
// The direct touch path into the treatment minigames: one finger that the
// minigame host's hand follows, which turns into a press once the finger has
// rested with the hand near it for a moment, and a queue of keypad taps kept
// relative to the minigame window so that a sliding window keeps them in place.
// The touch producers write here; the host and the minigames read it.
#include <climits>
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class MinigameBase;
namespace eng::ui {
class RectTransform;
}

class ZQMobileMinigameInput : public eng::Component {
 public:
  static constexpr int kNoFinger = INT_MIN;
  static constexpr int kTrackpadFinger = -2001;
  static constexpr int kMaxKeypadTaps = 32;
  static constexpr float kPressRestSeconds = 0.12f;
  static constexpr float kMotionPixels = 8;  // times the UI scale
  static constexpr const char* kObjectName = "ZQ Mobile Minigame Input";

  struct KeypadTarget {
    eng::Vector2 point;                      // window units from the window, or pixels without one
    eng::ui::RectTransform* panel = nullptr; // the window at queue time
  };

  static std::deque<KeypadTarget> KeypadTapQueue;
  static bool DirectActive;
  static bool StartedThisFrame;
  static bool EndedThisFrame;
  static eng::Vector2 ScreenPosition;  // pixels from the bottom-left
  static int FingerId;
  static eng::Vector2 pressAnchor;
  static float stableFor;
  static bool freshMotion;
  static eng::Vector2 holdPosition;
  static bool PressActive;

  static void Begin(int fingerId, eng::Vector2 screenPosition);
  static void Move(int fingerId, eng::Vector2 screenPosition);
  static void End(int fingerId, eng::Vector2 screenPosition);
  static void Cancel();
  static void QueueKeypadTap(eng::Vector2 screenPosition);
  static bool HasKeypadTap() { return !KeypadTapQueue.empty(); }
  static bool TryPeekKeypadTap(eng::Vector2& screenPosition);
  static bool TryConsumeKeypadTap(eng::Vector2& screenPosition);
  // Advances the press by the unscaled frame time; true on the frame it starts.
  static bool UpdatePressState(MinigameBase* host);
  static bool HasFreshInteractionMotion() { return DirectActive && PressActive && freshMotion; }
  static eng::Vector2 InteractionVelocity(const MinigameBase* host);
  // Whether the host should steer by the touch this frame.
  static bool TouchPathActive() { return DirectActive || StartedThisFrame || EndedThisFrame || HasKeypadTap(); }

  static float UiScale();
  static void Install();

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
  void OnApplicationFocus(bool focused) override;
  int ExecutionOrder() const override { return 1000; }  // its flags last through every update

  static ZQMobileMinigameInput* instance;
};
