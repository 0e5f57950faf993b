#pragma once
// The entry controls' press feedback: the element shrinks to its pressed
// scale and turns half transparent while a finger is on it. The pause button
// bursts from three times its size back into its corner when the pause view
// has just closed.
#include <climits>

#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

namespace eng::ui {
class Graphic;
class RectTransform;
}  // namespace eng::ui

class ZQEntryPressVisual : public eng::Component,
                           public eng::ui::IPointerDownHandler,
                           public eng::ui::IPointerUpHandler,
                           public eng::ui::IPointerExitHandler,
                           public eng::ui::IPointerCancelHandler {
 public:
  static constexpr int kNoPointer = INT_MIN;
  float pressedScale = 0.5f;
  eng::ui::Graphic* graphic = nullptr;
  bool pauseCloseBurst = false;
  eng::ui::RectTransform* rect = nullptr;
  int pointer = kNoPointer;
  float scale = 1;

  bool Pressed() const { return pointer != kNoPointer; }

  void OnPointerDown(eng::ui::PointerEventData& e) override;
  void OnPointerUp(eng::ui::PointerEventData& e) override;
  void OnPointerExit(eng::ui::PointerEventData&) override {}
  void OnPointerCancel(eng::ui::PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ApplyScale();
};
