/*
 * Keeps a value between two limits and mirrors it into the anchors of the fill and the handle. A
 * pointer position becomes a fraction of the container's length in UpdateDrag, then a value in
 * SetNormalizedValue, and ends in Set, which stores it, moves the rectangles and may notify.
 */
#include "engine/ui/UiSlider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/UiRectTransform.h"

namespace eng::ui {

namespace {
float& At(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
}  // namespace

float Slider::normalizedValue() const { return min_ == max_ ? 0 : mathf::InverseLerp(min_, max_, value_); }

void Slider::SetNormalizedValue(float t) { SetValue(mathf::LerpUnclamped(min_, max_, mathf::Clamp01(t))); }

void Slider::Set(float v, bool notify) {
  // NaN and infinities are dropped here and the old value stays.
  if (!std::isfinite(v)) return;
  // Ordering the limits lets a minimum above the maximum work as a flipped range.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = mathf::Clamp(v, lo, hi);
  if (whole_) v = RoundHalfEvenF(v);
  bool changed = v != value_;
  value_ = v;
  // Runs even for an unchanged value, because a new limit moves it: 5 in 0 to 10 sits at 0.5, in 0
  // to 20 at 0.25.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  int a = axis();
  float t = normalizedValue();
  if (fillRect) {
    Vector2 mn = fillRect->anchorMin(), mx = fillRect->anchorMax();
    if (reversed()) {
      // Reversed, the fill grows from the far end: t = 0.25 spans 0.75 to 1.
      At(mn, a) = 1 - t;
      At(mx, a) = 1;
    } else {
      At(mn, a) = 0;
      At(mx, a) = t;
    }
    fillRect->SetAnchors(mn, mx);
  }
  if (handleRect) {
    Vector2 mn = handleRect->anchorMin(), mx = handleRect->anchorMax();
    At(mn, a) = At(mx, a) = reversed() ? 1 - t : t;
    handleRect->SetAnchors(mn, mx);
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(value_, false);
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* container = handleRect ? handleRect->parentRect() : (fillRect ? fillRect->parentRect() : nullptr);
  if (!container) return;
  Rect r = container->rect();
  int a = axis();
  float length = a == 0 ? r.width : r.height;
  if (length <= 0) return;
  Vector2 local = container->WorldToLocal(e.position) - offset_;
  // With r.x = -100, width 200 and local.x = 50 this gives 150 / 200 = 0.75, or 0.25 when
  // reversed.
  float t = ((a == 0 ? local.x - r.x : local.y - r.y)) / length;
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  offset_ = {};
  if (handleRect && handleRect->ContainsWorldPoint(e.position)) {
    // Pressing the handle keeps the grab point under the pointer.
    Vector2 p = handleRect->WorldToLocal(e.position);
    Rect hr = handleRect->rect();
    // Only the offset is stored, so the value does not jump on the press; UpdateDrag subtracts it
    // later.
    offset_ = p - hr.center();
  } else {
    UpdateDrag(e);
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace eng::ui
