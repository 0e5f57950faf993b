/*
 * Passes drag movement and vertical scroll on unscaled, and drops both while no controller is
 * bound.
 */
#include "animator/ZQAnimatorViewportInput.h"

#include "animator/ZQAnimatorModeController.h"

void ZQAnimatorViewportInput::OnDrag(eng::ui::PointerEventData& e) {
  if (owner) owner->HandleViewportDrag(e.delta.x, e.delta.y);
}

void ZQAnimatorViewportInput::OnScroll(eng::ui::PointerEventData& e) {
  if (owner) owner->HandleViewportZoom(e.scrollDelta.y);
}
