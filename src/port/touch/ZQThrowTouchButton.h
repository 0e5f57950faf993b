#pragma once
// The touch throw: a finger put on the button and dragged away aims the
// body along the drag and charges the throw by its length, with a guide
// (line, end marker, power in percent) on the controls' canvas; lifting it
// throws the item in the active hand, or drops it when the drag never left
// the dead zone.
#include <climits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvents.h"

class PlayerCamera;
class ZQControlVisual;
namespace eng {
class GameObject;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

class ZQThrowTouchButton : public eng::Component,
                           public eng::ui::IPointerDownHandler,
                           public eng::ui::IDragHandler,
                           public eng::ui::IPointerUpHandler,
                           public eng::ui::IPointerExitHandler,
                           public eng::ui::IPointerCancelHandler {
 public:
  static constexpr int kNoPointer = INT_MIN;
  static constexpr float kGuideMaxLength = 420;

  eng::ui::RectTransform* guideParent = nullptr;
  ZQControlVisual* visual = nullptr;
  int activePointerId = kNoPointer;
  eng::Vector2 startScreen{};
  eng::Vector2 currentScreen{};
  float currentPower = 0;
  bool aiming = false;
  int lastHapticStep = 0;
  eng::GameObject* guideObject = nullptr;
  eng::ui::RectTransform *lineRect = nullptr, *endRect = nullptr, *labelRect = nullptr;
  eng::ui::Image *lineImage = nullptr, *endImage = nullptr;
  eng::ui::Text* label = nullptr;

  static float GetDeadZonePixels();
  static float GetFullPowerDistancePixels();
  // Turns the body to look along a screen direction and points the virtual pointer there.
  static void SetBodyAim(PlayerCamera* player, eng::Vector2 direction);

  void OnPointerDown(eng::ui::PointerEventData& e) override;
  void OnDrag(eng::ui::PointerEventData& e) override;
  void OnPointerUp(eng::ui::PointerEventData& e) override;
  void OnPointerExit(eng::ui::PointerEventData& e) override;
  void OnPointerCancel(eng::ui::PointerEventData& e) override;
  void Cancel();

  // After the player controller's input step, which clears the throw hold time
  // on every frame the throw key is not held; the preview reads it after the updates.
  int ExecutionOrder() const override { return 200; }
  void Update() override;
  void OnDisable() override { Cancel(); }
  void OnApplicationFocus(bool focused) override {
    if (!focused) Cancel();
  }

 private:
  void EnsureGuide();
  void UpdateAim();
  void UpdateGuide();
  void ReleaseThrow();
  void FinishVisual();
};
