#pragma once
// The studio viewport's input: drags pan the view camera and the scroll wheel
// zooms it, through the controller that owns the panel.
#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

class ZQAnimatorModeController;

class ZQAnimatorViewportInput : public eng::Component, public eng::ui::IDragHandler, public eng::ui::IScrollHandler {
 public:
  ZQAnimatorModeController* owner = nullptr;
  void Bind(ZQAnimatorModeController* controller) { owner = controller; }
  void OnDrag(eng::ui::PointerEventData& e) override;
  void OnScroll(eng::ui::PointerEventData& e) override;
};
