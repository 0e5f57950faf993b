/*
 * Eases a button's colour, scale and outline toward a target chosen each frame from its pressed
 * and selected state. SetPressed and SetSelected only store that state, and Update does all the
 * drawing work.
 */
#include "port/touch/ZQControlVisual.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"

namespace {
eng::Color Lerp(eng::Color a, eng::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void ZQControlVisual::SetPressed(bool value) {
  // Only a change from pressed to released starts the flash, so repeated calls with false do not
  // restart it.
  if (pressed && !value) releaseFlash = 1;
  pressed = value;
}

eng::Color ZQControlVisual::TargetColor() const {
  if (pressed) return pressedColor;
  eng::Color c = selected ? selectedColor : baseColor;
  // The flash begins 55 percent of the way to white and, at 5.5 per second, is over in about 0.18
  // seconds.
  if (releaseFlash > 0) c = Lerp(c, eng::Color{1, 1, 1, 1}, Clamp01(releaseFlash * 0.55f));
  return c;
}

void ZQControlVisual::Awake() {
  rect = GetComponent<eng::ui::RectTransform>();
  if (!image) image = GetComponent<eng::ui::Image>();
  if (image) image->color = baseColor;
  if (outline) outline->color = kOutlineIdle;
}

void ZQControlVisual::Update() {
  if (!image || !rect) return;
  // Unscaled time keeps the animation running while game time is stopped.
  float dt = eng::Time::unscaledDeltaTime();
  releaseFlash = std::max(0.0f, releaseFlash - 5.5f * dt);
  // At 60 frames a second this closes 0.3 of the remaining gap per frame. The clamp makes a frame
  // longer than 1/18 second land on the target, not beyond it.
  image->color = Lerp(image->color, TargetColor(), Clamp01(18 * dt));
  float s = transform().localScale().x;
  float target = pressed ? 0.91f : 1.0f;
  s += (target - s) * Clamp01(22 * dt);
  transform().SetLocalScale({s, s, s});
  if (outline) {
    eng::Color o = pressed ? eng::Color{0.72f, 0.97f, 1, 1}
                           : selected ? eng::Color{0.25f, 0.78f, 1, 0.9f}
                                      : eng::Color{1, 1, 1, 0.36f + 0.45f * releaseFlash};
    outline->color = Lerp(outline->color, o, Clamp01(20 * dt));
  }
}

void ZQControlVisual::OnDisable() {
  pressed = false;
  releaseFlash = 0;
  transform().SetLocalScale({1, 1, 1});
}
