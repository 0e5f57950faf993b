#pragma once
// The compact speed control of the on-screen controls: a toggle showing the
// current speed ("1×", "5×", "20×") that opens a row of three choices; a
// choice switches the speed at the press and closes the row.
#include <climits>

#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"
#include "player/PlayerCamera.h"

class ZQControlVisual;
namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

class ZQSpeedMenuToggle : public eng::Component,
                          public eng::ui::IPointerDownHandler,
                          public eng::ui::IPointerUpHandler,
                          public eng::ui::IPointerExitHandler,
                          public eng::ui::IPointerCancelHandler {
 public:
  static constexpr int kNoPointer = INT_MIN;
  eng::GameObject* optionsPanel = nullptr;
  ZQControlVisual* visual = nullptr;
  eng::ui::Text* label = nullptr;
  int pointerId = kNoPointer;
  bool pressed = false;
  bool expanded = false;
  bool Expanded() const { return expanded; }

  // The label's number for the controller's speed: 20, 5, else the engine's time scale (at least 1).
  static int SpeedNumber();
  void Toggle();
  void Collapse();
  void ReleasePointer();

  void OnPointerDown(eng::ui::PointerEventData& e) override;
  void OnPointerUp(eng::ui::PointerEventData& e) override;
  void OnPointerExit(eng::ui::PointerEventData& e) override;
  void OnPointerCancel(eng::ui::PointerEventData& e) override;
  void OnDisable() override;
  void Update() override;
};

class ZQSpeedTouchButton : public eng::Component,
                           public eng::ui::IPointerDownHandler,
                           public eng::ui::IPointerUpHandler,
                           public eng::ui::IPointerExitHandler,
                           public eng::ui::IPointerCancelHandler {
 public:
  static constexpr int kNoPointer = INT_MIN;
  PlayerCamera::SpeedType speed = PlayerCamera::SpeedType::Normal;
  ZQControlVisual* visual = nullptr;
  ZQSpeedMenuToggle* owner = nullptr;
  int pointerId = kNoPointer;

  void Select();
  void Release();

  void OnPointerDown(eng::ui::PointerEventData& e) override;
  void OnPointerUp(eng::ui::PointerEventData& e) override;
  void OnPointerExit(eng::ui::PointerEventData& e) override;
  void OnPointerCancel(eng::ui::PointerEventData& e) override;
  void OnDisable() override { Release(); }
  void Update() override;
};
