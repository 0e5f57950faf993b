#pragma once
// An on-screen key: holds a virtual key of ZQInput while a finger is down on
// it. D-pad arrows form one gesture per finger: sliding across the arrows
// holds at most one horizontal and one vertical key (diagonals), and the keys
// stay held until the finger is lifted.
#include <climits>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

class ZQControlVisual;

class ZQTouchButton : public eng::Component,
                      public eng::ui::IPointerDownHandler,
                      public eng::ui::IPointerUpHandler,
                      public eng::ui::IPointerEnterHandler,
                      public eng::ui::IPointerExitHandler,
                      public eng::ui::IDragHandler,
                      public eng::ui::IPointerCancelHandler {
 public:
  static constexpr int kNoPointer = INT_MIN;
  int key = 0;
  bool allowDpadChord = false;
  ZQControlVisual* visual = nullptr;
  int activePointerId = kNoPointer;

  static std::map<int, std::set<ZQTouchButton*>> DpadGestures;
  static std::vector<eng::ui::RaycastResult> DragRaycasts;

  static bool IsHorizontalDpadKey(int key);
  static bool IsVerticalDpadKey(int key);

  void OnPointerDown(eng::ui::PointerEventData& e) override;
  void OnPointerUp(eng::ui::PointerEventData& e) override;
  void OnPointerEnter(eng::ui::PointerEventData& e) override;
  void OnPointerExit(eng::ui::PointerEventData& e) override;
  void OnDrag(eng::ui::PointerEventData& e) override;
  void OnPointerCancel(eng::ui::PointerEventData& e) override;
  void Release();

  void OnDisable() override;
  void OnApplicationFocus(bool focused) override;

 private:
  static void AddDpadButton(int pointerId, ZQTouchButton* button, bool haptic);
  static void SetDpadAxisButton(int pointerId, ZQTouchButton* desired, bool haptic);
  static void ReleaseDpadGesture(int pointerId);
  void PressKey(bool haptic);
  void ReleaseKey();
};
