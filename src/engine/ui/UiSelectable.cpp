/*
 * Reduces an interactable flag and the press, hover and selection flags to one state, then tints
 * the target graphic to match it. The event handlers record a flag and call ApplyState, which
 * works the state out afresh through currentSelectionState, so no handler picks a colour itself.
 * Update repeats that call.
 */
#include "engine/ui/UiSelectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiCanvasGroup.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiGraphic.h"

namespace eng::ui {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

Graphic* Selectable::graphic() const { return targetGraphic; }

// Switching off forgets a held press and gives up the selection if this object holds it.
// ApplyState comes last so the tint follows both changes.
void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) {
    pointerDown_ = false;
    if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
      es->SetSelectedGameObject(nullptr);
  }
  ApplyState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

// The order of the tests is the priority: a selected element under the pointer reports Selected,
// not Highlighted. Pressed needs the pointer inside, so dragging off while holding drops to
// Selected or Normal, and coming back shows Pressed again.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyState(bool instant) {
  Graphic* g = graphic();
  if (!g || transition != Transition::ColorTint) return;
  Color c = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  Color target = c * colors.colorMultiplier;
  if (instant) g->SetTransitionTint(target);
  else g->CrossFadeColor(target, colors.fadeDuration, true, true);
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
  // Without this reset, enabling the object again would start from an old hover or press.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  if (Graphic* g = graphic()) g->SetTransitionTint(Color::white());
}

// Canvas groups can change interactability without telling us.
void Selectable::Update() { ApplyState(); }

void Selectable::Select() {
  // Skipped while a selection change is already running, so handlers of that change cannot start a
  // nested one from here.
  if (auto* es = EventSystem::current(); es && !es->alreadySelecting()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyState();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  if (IsInteractable()) Select();
  pointerDown_ = true;
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pointerDown_ = false;
  ApplyState();
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  ApplyState();
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  ApplyState();
}

}  // namespace eng::ui
