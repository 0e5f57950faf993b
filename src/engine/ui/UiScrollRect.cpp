/*
 * Scrolls a content rectangle inside a view by drag, wheel, inertia or a normalized position. All
 * limits are worked out in the view's local space: ContentBounds maps the content there, and
 * CalculateOffset returns the correction that brings it back to the view's edges. Drag and wheel
 * handlers move the content at once, while LateUpdate does what takes time: springing back,
 * coasting and estimating the drag velocity. LateUpdate also compares positions between frames to
 * report changes, so the handlers need not do so.
 */
#include "engine/ui/UiScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiRectTransform.h"

namespace eng::ui {

namespace {
float& At(Vector2& v, int a) { return a == 0 ? v.x : v.y; }

// Turns a pull past the edge into a smaller visible one that approaches viewSize but never reaches
// it. A pull of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * mathf::Sign(overStretching);
}

// Eases towards the target like a damped spring, with e approximating exp(-x). The speed is
// carried between calls through the reference, and dt must be above zero because the overshoot
// branch divides by it.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step went past the target; landing exactly on it leaves a speed of zero, so
  // there is no swinging back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    speed = (out - target) / dt;
  }
  return out;
}
}  // namespace

RectTransform* ScrollRect::view() const {
  return viewport ? viewport : gameObject()->GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* v = view();
  if (!v) return {};
  Rect r = v->rect();
  return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* v = view();
  if (!content || !v) return {};
  Vector3 c[4];
  content->GetWorldCorners(c);
  // Starts inside out so that the first corner sets both ends.
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (auto& w : c) {
    Vector2 l = v->WorldToLocal(w);
    b.min = {std::min(b.min.x, l.x), std::min(b.min.y, l.y)};
    b.max = {std::max(b.max.x, l.x), std::max(b.max.y, l.y)};
  }
  // Content smaller than the view counts as view-sized, grown about its pivot.
  Bounds vb = ViewBounds();
  Vector2 pivot = content->pivot();
  for (int a = 0; a < 2; ++a) {
    // For a view of 200 and content of 120 the excess is 80. With a pivot of 1 it all goes below
    // the minimum, so short content hung from the top counts as in place and is not pulled away.
    float excess = At(vb.max, a) - At(vb.min, a) - (At(b.max, a) - At(b.min, a));
    if (excess > 0) {
      float p = a == 0 ? pivot.x : pivot.y;
      At(b.min, a) -= excess * p;
      At(b.max, a) += excess * (1 - p);
    }
  }
  return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted || !content) return offset;
  Bounds vb = ViewBounds(), cb = ContentBounds();
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal : !vertical) continue;
    float mn = At(cb.min, a) + At(delta, a), mx = At(cb.max, a) + At(delta, a);
    float maxOffset = At(vb.max, a) - mx, minOffset = At(vb.min, a) - mn;
    // If the content would span 10 to 310 over a view of 0 to 200, a gap shows at the low end and
    // the offset is -10. One correction per axis is enough because ContentBounds is never smaller
    // than the view. The tolerance keeps rounding from causing endless tiny moves.
    if (minOffset < -0.001f) At(offset, a) = minOffset;
    else if (maxOffset > 0.001f) At(offset, a) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
  if (!content) return;
  Vector2 cur = content->anchoredPosition();
  // An axis that is switched off keeps its current value whatever the caller computed.
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p == cur) return;
  content->SetAnchoredPosition(p);
}

float ScrollRect::NormalizedOf(int a) const {
  Bounds vb = ViewBounds(), cb = ContentBounds();
  float hidden = At(cb.max, a) - At(cb.min, a) - (At(vb.max, a) - At(vb.min, a));
  // With nothing hidden there is no range to divide by, so the answer is just one end or the
  // other.
  if (hidden <= 0.001f) return At(vb.min, a) > At(cb.min, a) + 0.001f ? 1.0f : 0.0f;
  // 0 means the view sits at the content's low edge (left or bottom), 1 at the high edge. Content
  // from -75 to 225 in a view of 0 to 200 hides 100 and gives 0.75.
  return (At(vb.min, a) - At(cb.min, a)) / hidden;
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOf(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOf(1); }

void ScrollRect::SetNormalized(float value, int a) {
  // A NaN or infinite value would otherwise end up in the content's position.
  if (!content || !std::isfinite(value)) return;
  Bounds vb = ViewBounds(), cb = ContentBounds();
  float hidden = At(cb.max, a) - At(cb.min, a) - (At(vb.max, a) - At(vb.min, a));
  // Inverse of NormalizedOf: with 100 hidden and the view starting at 0, a value of 0.25 puts the
  // content's low edge at -25.
  float minPos = At(vb.min, a) - value * hidden;
  Vector2 p = content->anchoredPosition();
  float shift = minPos - At(cb.min, a);
  // Local view units to the content's parent units (they differ only under scale).
  At(p, a) += shift;
  if (std::fabs(shift) > 0.01f) {
    // Written directly instead of through SetContentPosition, so an axis closed to dragging can
    // still be set from code.
    content->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
  }
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalized(v.x, 0);
  SetNormalized(v.y, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  // Stops any coasting before the drag itself begins.
  if (e.button == PointerButton::Left) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  pointerStart_ = view()->WorldToLocal(e.position);
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerButton::Left || !content) return;
  Vector2 local = view()->WorldToLocal(e.position);
  // Measured from the start of the drag and not from the last event, so the rubber-band reduction
  // below is applied to the full pull each time and does not build up.
  Vector2 pos = contentStart_ + (local - pointerStart_);
  Vector2 offset = CalculateOffset(pos - content->anchoredPosition());
  pos += offset;
  if (movementType == MovementType::Elastic) {
    Bounds vb = ViewBounds();
    // The offset has already put the content back at the edge; this lets part of the pull through
    // again. Pulled 100 too far in a view of 200, it rests about 43 past the edge.
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, vb.size().x);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, vb.size().y);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  Vector2 delta = e.scrollDelta;
  // Wheel steps away from the user bring the top of the content into view.
  delta.y *= -1;
  // With one axis open, the stronger of the two wheel directions drives it, so a sideways wheel
  // can scroll a vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 pos = content->anchoredPosition() + delta * scrollSensitivity;
  // Only clamped movement is limited here; an elastic overshoot is drawn back by LateUpdate.
  if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content->anchoredPosition());
  SetContentPosition(pos);
  e.Use();
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = Time::unscaledDeltaTime();
  Vector2 before = content->anchoredPosition();
  // The first frame takes the current position as its baseline, so it reports no change and yields
  // no false velocity.
  if (!hasPrev_) {
    prevPosition_ = before;
    hasPrev_ = true;
  }
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
    Vector2 pos = before;
    for (int a = 0; a < 2; ++a) {
      // Springing back takes precedence over coasting and works without inertia. The target is the
      // current position plus the offset, which is the edge itself.
      if (movementType == MovementType::Elastic && At(offset, a) != 0) {
        float speed = At(velocity_, a);
        At(pos, a) = SmoothDamp(At(pos, a), At(pos, a) + At(offset, a), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity_, a) = speed;
      } else if (inertia) {
        // decelerationRate is the part of the velocity left after one second, whatever the frame
        // rate: at 0.25, half a second leaves 0.25 ^ 0.5 = 0.5 of it.
        At(velocity_, a) *= std::pow(decelerationRate, dt);
        // Below one unit per second the motion ends, as repeated scaling alone would hardly reach
        // zero.
        if (std::fabs(At(velocity_, a)) < 1) At(velocity_, a) = 0;
        At(pos, a) += At(velocity_, a) * dt;
      } else {
        At(velocity_, a) = 0;
      }
    }
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - before);
    SetContentPosition(pos);
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 v = (content->anchoredPosition() - prevPosition_) / dt;
    // Blends towards the latest frame's speed, by 20% at a dt of 0.02, so one uneven frame does
    // not decide the speed at release.
    velocity_ = Vector2::Lerp(velocity_, v, dt * 10);
  }
  Vector2 now = content->anchoredPosition();
  if (!(now == prevPosition_)) onValueChanged.Invoke(normalizedPosition());
  // Updated last, since both the velocity estimate and the change test need the previous frame's
  // position.
  prevPosition_ = now;
}

}  // namespace eng::ui
