/*
 * Both controls hold one pointer id and pair its begin and end in ZQInput through their release
 * methods. The toggle acts when the finger lifts, a choice already at the press, after which it
 * collapses its owner's panel. The chosen speed is not stored here: number and highlight are read
 * from PlayerCamera in Update, so they also follow changes made elsewhere.
 */
#include "port/touch/ZQSpeedControls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiText.h"
#include "port/touch/ZQControlVisual.h"
#include "port/touch/ZQHaptics.h"

int ZQSpeedMenuToggle::SpeedNumber() {
  PlayerCamera* pc = PlayerCamera::main;
  if (!pc) return 1;
  if (pc->curTimeScale == PlayerCamera::SpeedType::SuperFast) return 20;
  if (pc->curTimeScale == PlayerCamera::SpeedType::Fast) return 5;
  // A scale of 0 or 0.3 still shows 1.
  return std::max(1, static_cast<int>(std::nearbyint(eng::Time::timeScale())));
}

void ZQSpeedMenuToggle::Toggle() {
  expanded = !expanded;
  if (optionsPanel) optionsPanel->SetActive(expanded);
  if (visual) visual->SetSelected(expanded);
  ZQHaptics::Confirm();
}

void ZQSpeedMenuToggle::Collapse() {
  expanded = false;
  if (optionsPanel && optionsPanel->activeSelf()) optionsPanel->SetActive(false);
  if (visual) visual->SetSelected(false);
}

void ZQSpeedMenuToggle::ReleasePointer() {
  pressed = false;
  if (visual) visual->SetPressed(false);
  // The sentinel check makes a second release harmless: no end is sent without a captured pointer.
  if (pointerId != kNoPointer) ZQInput::EndUiPointer(pointerId);
  pointerId = kNoPointer;
}

void ZQSpeedMenuToggle::OnPointerDown(eng::ui::PointerEventData& e) {
  e.Use();
  pointerId = e.pointerId;
  ZQInput::BeginUiPointer(pointerId);
  pressed = true;
  if (visual) visual->SetPressed(true);
}

void ZQSpeedMenuToggle::OnPointerUp(eng::ui::PointerEventData& e) {
  e.Use();
  // Toggle must come before the release, which clears both values tested here.
  if (e.pointerId == pointerId && pressed) Toggle();
  ReleasePointer();
}

void ZQSpeedMenuToggle::OnPointerExit(eng::ui::PointerEventData& e) {
  e.Use();
  if (e.pointerId == pointerId) ReleasePointer();  // sliding off does not toggle
}

void ZQSpeedMenuToggle::OnPointerCancel(eng::ui::PointerEventData& e) {
  e.Use();
  ReleasePointer();
}

void ZQSpeedMenuToggle::OnDisable() {
  ReleasePointer();
  Collapse();
}

void ZQSpeedMenuToggle::Update() {
  if (!label) return;
  std::string text = std::to_string(SpeedNumber()) + "\u00D7";
  // Writes to each direct child with a Text, so stacked copies of the label stay equal.
  for (const auto& child : gameObject()->children())
    if (auto* t = child->GetComponent<eng::ui::Text>()) t->SetText(text);
}

void ZQSpeedTouchButton::Select() {
  PlayerCamera* pc = PlayerCamera::main;
  if (!pc) return;
  pc->SetTimeScale(speed, true, false);
  ZQHaptics::Confirm();
  if (owner) owner->Collapse();
}

void ZQSpeedTouchButton::Release() {
  if (visual) visual->SetPressed(false);
  if (pointerId != kNoPointer) ZQInput::EndUiPointer(pointerId);
  pointerId = kNoPointer;
}

void ZQSpeedTouchButton::OnPointerDown(eng::ui::PointerEventData& e) {
  e.Use();
  pointerId = e.pointerId;
  ZQInput::BeginUiPointer(pointerId);
  if (visual) visual->SetPressed(true);
  // Comes last because collapsing can disable this button if it sits in the panel; OnDisable then
  // calls Release, which needs the pointer already recorded.
  Select();
}

void ZQSpeedTouchButton::OnPointerUp(eng::ui::PointerEventData& e) {
  e.Use();
  if (e.pointerId == pointerId) Release();
}

void ZQSpeedTouchButton::OnPointerExit(eng::ui::PointerEventData& e) {
  e.Use();
  if (e.pointerId == pointerId) Release();
}

void ZQSpeedTouchButton::OnPointerCancel(eng::ui::PointerEventData& e) {
  e.Use();
  Release();
}

void ZQSpeedTouchButton::Update() {
  if (visual && PlayerCamera::main) visual->SetSelected(speed == PlayerCamera::main->curTimeScale);
}
