/*
 * Left clicks and submits share Press, which invokes onClick only while the button is active,
 * enabled and interactable.
 */
#include "engine/ui/UiButton.h"

namespace eng::ui {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData& e) {
  Press();
  e.Use();
}

}  // namespace eng::ui
