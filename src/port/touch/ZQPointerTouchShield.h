#pragma once
// Keeps touches on a retained-UI panel from reaching gameplay: every finger
// pressing the panel is captured as a UI pointer of ZQInput until it lifts
// (and ZQInput keeps blocking for a moment after).
#include <set>

#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

class ZQPointerTouchShield : public eng::Component,
                             public eng::ui::IPointerDownHandler,
                             public eng::ui::IPointerUpHandler,
                             public eng::ui::IPointerCancelHandler {
 public:
  std::set<int> pointers;

  void OnPointerDown(eng::ui::PointerEventData& e) override;
  void OnPointerUp(eng::ui::PointerEventData& e) override;
  void OnPointerCancel(eng::ui::PointerEventData& e) override;
  void ReleaseAll();

  void OnDisable() override { ReleaseAll(); }
  void OnDestroy() override { ReleaseAll(); }
};
