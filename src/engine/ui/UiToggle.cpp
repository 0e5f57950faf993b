/*
 * Flips a toggle on click or submit and keeps a group to one toggle on. Input passes
 * InternalToggle and reaches Set, which checks the group's rule, stores the state and asks the
 * group to turn the others off. The group does that through their setters, so the two classes call
 * each other.
 */
#include "engine/ui/UiToggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UiGraphic.h"

namespace eng::ui {

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = Handle<ToggleGroup>(g);
  if (g) {
    g->RegisterToggle(this);
    // Joining while on turns off the toggles already on in the new group.
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::UpdateGraphic() {
  if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) {
    // The state is unchanged, but the graphic may have been assigned since.
    UpdateGraphic();
    return;
  }
  ToggleGroup* g = group_.get();
  // The last toggle of a group that may not be all off stays on.
  if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
    bool othersOn = false;
    for (Toggle* t : g->ActiveToggles())
      if (t != this) othersOn = true;
    if (!othersOn) return;
  }
  isOn_ = on;
  // isOn_ is already set, and the others go off before this toggle's own callback, so its
  // listeners find the group settled.
  if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::InternalToggle() {
  // Gates user input only; SetIsOn from code works on a non-interactable toggle.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  InternalToggle();
}

void Toggle::OnSubmit(BaseEventData& e) {
  InternalToggle();
  // The event is used even if the toggle did not flip.
  e.Use();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  UpdateGraphic();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  for (auto& h : toggles_)
    if (h.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Also clears out handles whose toggle is gone.
  std::erase_if(toggles_, [t](const Handle<Toggle>& h) { return !h || h.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
  // Walks a copy, because a callback may add or remove toggles and invalidate the iteration; a
  // toggle destroyed meanwhile yields null and is skipped.
  for (auto& h : std::vector<Handle<Toggle>>(toggles_)) {
    Toggle* t = h.get();
    if (!t || t == on || !t->isOn()) continue;
    bool allow = allowSwitchOff;
    allowSwitchOff = true;  // the newly-on toggle keeps the group non-empty
    if (sendCallback) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
    allowSwitchOff = allow;
  }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& h : toggles_)
    if (Toggle* t = h.get(); t && t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool allow = allowSwitchOff;
  // Otherwise Set would refuse to turn off the last active toggle that is on.
  allowSwitchOff = true;
  for (auto& h : std::vector<Handle<Toggle>>(toggles_))
    if (Toggle* t = h.get()) {
      if (sendCallback) t->SetIsOn(false);
      else t->SetIsOnWithoutNotify(false);
    }
  allowSwitchOff = allow;
}

}  // namespace eng::ui
