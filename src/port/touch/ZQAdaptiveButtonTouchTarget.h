#pragma once
// A touch screen has no hovering pointer: on one of the game's own menu
// buttons this takes the finger itself. While the finger is down it moves
// ZQInput's virtual mouse with it (so the button's hover fade follows), and a
// completed tap performs the button's menu action directly.
#include <climits>

#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"
#include "run/MenuWidgets.h"

class ZQAdaptiveButtonTouchTarget : public eng::Component,
                                    public eng::ui::IPointerDownHandler,
                                    public eng::ui::IDragHandler,
                                    public eng::ui::IPointerUpHandler,
                                    public eng::ui::IPointerExitHandler,
                                    public eng::ui::IPointerClickHandler {
 public:
  static constexpr int kNoPointer = INT_MIN;

  AdaptiveButton* source = nullptr;
  int activePointer = kNoPointer;
  bool pressed = false;

  // The button may act: it has a source and nothing covers the menu.
  bool CanActivate() const;
  static void Activate(AdaptiveButton::MenuAction action);

  void OnPointerDown(eng::ui::PointerEventData& e) override;
  void OnDrag(eng::ui::PointerEventData& e) override;
  void OnPointerUp(eng::ui::PointerEventData& e) override;
  void OnPointerExit(eng::ui::PointerEventData& e) override;
  void OnPointerClick(eng::ui::PointerEventData& e) override;
  void OnDisable() override;
};
