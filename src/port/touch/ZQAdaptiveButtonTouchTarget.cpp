/*
 * Turns the pointer events of one menu button into virtual mouse moves and menu actions. A press
 * claims its pointer with ZQInput and remembers the id; the release of that pointer, or a disable,
 * hands it back. The click is checked and carried out separately, without looking at the pressed
 * state.
 */
#include "port/touch/ZQAdaptiveButtonTouchTarget.h"

#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "port/touch/ZQHaptics.h"
#include "run/PreRunScript.h"

bool ZQAdaptiveButtonTouchTarget::CanActivate() const {
  if (!source) return false;
  try {
    return !AdaptiveButton::overlayActive();
  } catch (...) {
    // If the overlay state cannot be read, the menu counts as covered and the tap does nothing.
    return false;
  }
}

void ZQAdaptiveButtonTouchTarget::Activate(AdaptiveButton::MenuAction action) {
  PreRunScript* m = PreRunScript::instance;
  if (!m) return;
  using A = AdaptiveButton::MenuAction;
  switch (action) {
    case A::Play:
      if (m->runSettingsScreen) m->runSettingsScreen->SetActive(true);
      break;
    case A::Quit:
      m->Quit();
      break;
    case A::Settings:
      m->OpenBindsFile();
      break;
    case A::Tutorial:
      m->StartTutorial();
      break;
    case A::Music:
      m->OpenCustomMusicFolder();
      break;
    case A::Credits:
      break;
  }
}

void ZQAdaptiveButtonTouchTarget::OnPointerDown(eng::ui::PointerEventData& e) {
  if (!source || !CanActivate()) return;
  pressed = true;
  activePointer = e.pointerId;
  ZQInput::BeginUiPointer(e.pointerId);
  ZQInput::SetVirtualMousePosition(e.position);
}

void ZQAdaptiveButtonTouchTarget::OnDrag(eng::ui::PointerEventData& e) {
  if (pressed && e.pointerId == activePointer) ZQInput::SetVirtualMousePosition(e.position);
}

void ZQAdaptiveButtonTouchTarget::OnPointerExit(eng::ui::PointerEventData& e) {
  if (pressed) ZQInput::SetVirtualMousePosition(e.position);
}

void ZQAdaptiveButtonTouchTarget::OnPointerUp(eng::ui::PointerEventData& e) {
  // CanActivate is not asked here: an overlay that opened during the press must not keep the
  // pointer from being handed back.
  if (e.pointerId != activePointer) return;
  ZQInput::EndUiPointer(e.pointerId);
  activePointer = kNoPointer;
  pressed = false;
}

void ZQAdaptiveButtonTouchTarget::OnPointerClick(eng::ui::PointerEventData&) {
  // Checked again because an overlay may have appeared since the press.
  if (!source || !CanActivate()) return;
  Activate(source->action);
  ZQHaptics::Confirm();
}

void ZQAdaptiveButtonTouchTarget::OnDisable() {
  // A button disabled under the finger may get no release event, so the claim ends here.
  if (activePointer != kNoPointer) ZQInput::EndUiPointer(activePointer);
  activePointer = kNoPointer;
  pressed = false;
}
