/*
 * Couples one finger to one virtual key: the press claims the pointer and resolves the bind, and
 * lift, cancel and disable all go through Release.
 */
#include "port/touch/ZQEntryKeyButton.h"

#include "core/ZQInput.h"
#include "port/touch/ZQEntryLayout.h"
#include "port/touch/ZQHaptics.h"

void ZQEntryKeyButton::OnPointerDown(eng::ui::PointerEventData& e) {
  e.Use();
  if (pointer != kNoPointer) return;  // one finger at a time
  pointer = e.pointerId;
  ZQInput::BeginUiPointer(pointer);
  held = ZQEntryLayout::Bind(action, fallback);
  ZQInput::SetVirtualKey(held, true);
  ZQHaptics::ControlPressed(held);
}

void ZQEntryKeyButton::OnPointerUp(eng::ui::PointerEventData& e) {
  e.Use();
  if (e.pointerId == pointer) Release();
}

void ZQEntryKeyButton::OnPointerCancel(eng::ui::PointerEventData& e) {
  e.Use();
  Release();
}

void ZQEntryKeyButton::Release() {
  // Lifts the code stored at the press, so a bind changed meanwhile can't leave the old key down.
  if (held) ZQInput::SetVirtualKey(held, false);
  held = 0;
  if (pointer != kNoPointer) ZQInput::EndUiPointer(pointer);
  pointer = kNoPointer;
}
