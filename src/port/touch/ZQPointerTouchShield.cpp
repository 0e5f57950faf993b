/*
 * Reports each pressed pointer to ZQInput once and ends it once, using the set of held ids to drop
 * repeats; a cancel of one pointer ends all held.
 */
#include "port/touch/ZQPointerTouchShield.h"

#include "core/ZQInput.h"

void ZQPointerTouchShield::OnPointerDown(eng::ui::PointerEventData& e) {
  if (pointers.insert(e.pointerId).second) ZQInput::BeginUiPointer(e.pointerId);
  e.Use();
}

void ZQPointerTouchShield::OnPointerUp(eng::ui::PointerEventData& e) {
  if (pointers.erase(e.pointerId)) ZQInput::EndUiPointer(e.pointerId);
  e.Use();
}

void ZQPointerTouchShield::OnPointerCancel(eng::ui::PointerEventData& e) {
  ReleaseAll();
  e.Use();
}

void ZQPointerTouchShield::ReleaseAll() {
  for (int id : pointers) ZQInput::EndUiPointer(id);
  pointers.clear();
}
