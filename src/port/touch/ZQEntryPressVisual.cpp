/*
 * Eases an element's scale towards its pressed or resting size and switches its alpha, following
 * the pointer recorded by the press events. Disabling resets everything, so an element never comes
 * back half pressed.
 */
#include "port/touch/ZQEntryPressVisual.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRectTransform.h"
#include "port/touch/ZQEntryPauseView.h"

void ZQEntryPressVisual::Awake() {
  rect = GetComponent<eng::ui::RectTransform>();
  if (!graphic) graphic = GetComponent<eng::ui::Graphic>();
}

void ZQEntryPressVisual::ApplyScale() { gameObject()->transform().SetLocalScale({scale, scale, 1}); }

void ZQEntryPressVisual::OnPointerDown(eng::ui::PointerEventData& e) { pointer = e.pointerId; }

void ZQEntryPressVisual::OnPointerUp(eng::ui::PointerEventData& e) {
  if (e.pointerId == pointer) pointer = kNoPointer;
}

void ZQEntryPressVisual::OnPointerCancel(eng::ui::PointerEventData&) { pointer = kNoPointer; }

void ZQEntryPressVisual::OnEnable() {
  // The flag is tested first, so other controls don't use up the one-time closing signal.
  if (pauseCloseBurst && ZQEntryPauseView::ConsumeClosed()) {
    scale = 3;
    ApplyScale();
  }
}

void ZQEntryPressVisual::OnDisable() {
  pointer = kNoPointer;
  scale = 1;
  ApplyScale();
  if (graphic) graphic->color.a = 1;
}

void ZQEntryPressVisual::Update() {
  float target = Pressed() ? pressedScale : 1;
  float dt = eng::Time::unscaledDeltaTime();
  // At 60 frames a second a burst goes from 3 to 2.6 in its first step, then 2.28.
  scale += (target - scale) * (1 - std::pow(0.8f, 60 * dt));
  ApplyScale();
  if (graphic) graphic->color.a = Pressed() ? 0.5f : 1;
}
