#pragma once
// The classic touch pointer: the finger is the mouse. One gameplay touch at a
// time becomes the game's mouse binds read through ZQInput: a tap pulses the
// attack bind, a long press or a drag holds the item-interaction bind with the
// press frozen for a frame where the touch began, and a quick second tap holds
// the attack bind. While a minigame is open the touch goes to the direct
// minigame path instead (and, in the keypad minigame, every new touch is
// queued as a keypad tap). The touch mode manager enables it.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvents.h"

namespace eng {
struct Touch;
}

class ZQMobileTouchMouse : public eng::Component {
 public:
  static constexpr float LongPressSeconds = 0.3f;
  static constexpr float DragActivationSeconds = 0.075f;
  static constexpr int StartPointFreezeFrames = 1;
  static constexpr float DoubleTapWindowSeconds = 0.32f;
  static constexpr float kTapHapticSpacing = 0.075f;
  static constexpr int kNoKey = 0;
  static constexpr const char* kObjectName = "ZQ Mobile Touch Mouse";

  struct Gesture {
    int fingerId = 0;
    eng::Vector2 startPosition;
    eng::Vector2 currentPosition;
    float startTime = 0;
    float movement = 0;
    bool minigameMode = false;
    bool interactActive = false;
    int interactKey = kNoKey;
    int64_t freezeThroughFrame = -1;
    bool attackHold = false;
    int attackKey = kNoKey;
  };

  float lastTapEndTime = -10;
  eng::Vector2 lastTapPosition;
  std::optional<Gesture> activeGesture;
  int pulseKey = kNoKey;
  int64_t pulseReleaseFrame = -1;
  std::vector<eng::ui::RaycastResult> raycastResults;
  eng::ui::PointerEventData cachedPointerEventData;
  float nextAttackHapticAt = 0;

  // Pixels: the screen's dots per inch × 0.09 clamped to 28..58, or 34 when unknown.
  static float DragThreshold();
  // The key bound to an action, or Mouse0 for "attack" and Mouse1 for "iteminteract".
  static int ConfiguredBind(const char* action);
  static bool MinigameOpen();
  static bool KeypadMinigameOpen();
  // Whether a new touch at this point is left to something else (a control, an overlay).
  bool RejectTouch(eng::Vector2 screenPoint, int fingerId, bool minigameOpen);
  void CancelGesture();
  void ReleasePulse();

  static void Install();
  static ZQMobileTouchMouse* instance;

  int ExecutionOrder() const override { return -500; }  // before the minigame host and the controller
  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  int sceneListener_ = -1;
  void TryBeginGesture();
  void ProcessGesture(const eng::Touch& touch);
  void FinishGameplay(eng::Vector2 at);
  void FinishMinigame(eng::Vector2 at);
  void PressPulse(int key);
};
