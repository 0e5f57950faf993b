/*
 * Derives a UI element's rectangle from its parent's on demand and writes the resulting position
 * into the object's Transform. Sizes are not stored: rect() climbs through parentRect() until a
 * root canvas supplies a size or no parent rectangle is left, so a change higher up shows at the
 * next query. The Transform is only as fresh as the last apply, which is why world-space queries
 * call Apply() first; ContainsWorldPointApplied leaves that to its caller.
 */
#include "engine/ui/UiRectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/ui/UiCanvas.h"

namespace eng::ui {

void RectTransform::Awake() {
  const int ui = LayerMask::NameToLayer("UI");
  // A negative index means there is no such layer, and an object already moved off layer 0 keeps
  // its choice.
  if (ui >= 0 && gameObject()->layer() == 0) gameObject()->SetLayer(ui);
}

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* EnsureRectTransform(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject()->parent();
  if (!p) return nullptr;
  // The cache is keyed by the parent object, so reparenting misses it and looks again. The handle
  // and the pendingDestroy test drop a rectangle that has gone while the parent object stayed.
  if (p == cachedParentObject_)
    if (RectTransform* r = cachedParent_.get(); r && !r->pendingDestroy()) return r;
  RectTransform* r = p->GetComponent<RectTransform>();
  // A parent without a RectTransform is not remembered, so one added later is found.
  cachedParentObject_ = r ? p : nullptr;
  cachedParent_ = Handle<RectTransform>(r);
  return r;
}

Canvas* RectTransform::ownCanvas() const {
  Canvas* c = ownCanvas_.get();
  return c && !c->pendingDestroy() ? c : nullptr;
}

void RectTransform::SetOwnCanvas(Canvas* c) { ownCanvas_ = Handle<Canvas>(c); }

Vector2 RectTransform::parentSize() const {
  if (auto* p = parentRect()) return p->size();
  return {};
}

Rect RectTransform::rect() const {
  Vector2 s;
  auto* canvas = ownCanvas();
  if (canvas && canvas->isRootCanvas()) {
    s = canvas->canvasSize();
  } else {
    Vector2 ps = parentSize();
    // With a parent 800 wide, anchors at 0.25 and 0.75 and a size delta of 20, the width is 800 *
    // 0.5 + 20 = 420; a pivot of 0.5 then puts x at -210.
    s = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  }
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::offsetMin() const {
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
  return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

// Moves the lower-left corner and leaves the upper-right one where it was. With size delta 100,
// pivot 0.5 and position 0 the offsets are -50 and 50; setting -30 gives off = 20, size delta 80
// and position 10, so the upper offset is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 off = v - offsetMin();
  sizeDelta_ -= off;
  anchoredPosition_ += Vector2{off.x * (1 - pivot_.x), off.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 off = v - offsetMax();
  sizeDelta_ += off;
  anchoredPosition_ += Vector2{off.x * pivot_.x, off.y * pivot_.y};
}

void RectTransform::Stretch(Vector2 mn, Vector2 mx) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  SetOffsetMin(mn);
  SetOffsetMax(mx);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  int a = axis == Axis::Horizontal ? 0 : 1;
  // Solves the size formula in rect() for the size delta: a size of 420 under a parent 800 wide
  // with an anchor span of 0.5 needs 20. The anchored position is untouched, so the element grows
  // about its pivot.
  At(sizeDelta_, a) = s - At(parentSize(), a) * (At(anchorMax_, a) - At(anchorMin_, a));
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
  int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  At(anchorMin_, a) = anchor;
  At(anchorMax_, a) = anchor;
  At(sizeDelta_, a) = s;
  float p = At(pivot_, a);
  // The position is that of the pivot, hence the share of the size added to the inset. For size
  // 100, inset 10 and pivot 0.5 it is 60 from the left edge and -60 from the right; y points up,
  // so Top is also negative.
  At(anchoredPosition_, a) = end ? -inset - s * (1 - p) : inset + s * p;
}

void RectTransform::ApplySelf() const {
  auto* canvas = ownCanvas();
  // A root canvas has no parent rectangle to be placed in, so the canvas handles its own update.
  if (canvas && canvas->isRootCanvas()) {
    canvas->UpdateRoot();
    return;
  }
  Transform& t = gameObject()->transform();
  Vector3 lp = t.localPosition();
  Vector2 pos = anchoredPosition_;
  if (auto* p = parentRect()) {
    Rect pr = p->rect();
    // The reference point lies between the two anchors at the pivot's fraction, in the parent's
    // local space, whose origin is the parent's pivot.
    Vector2 ref{pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
                pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
    pos += ref;
  }
  // Writes only on a real change, and keeps the z that was set on the Transform.
  if (lp.x != pos.x || lp.y != pos.y) t.SetLocalPosition({pos.x, pos.y, lp.z});
}

void RectTransform::Apply() const {
  // Ancestors first: a child's world position depends on theirs.
  if (const RectTransform* p = parentRect()) p->Apply();
  ApplySelf();
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
  Rect r = rect();
  out[0] = {r.x, r.y, 0};
  out[1] = {r.x, r.yMax(), 0};
  out[2] = {r.xMax(), r.yMax(), 0};
  out[3] = {r.xMax(), r.y, 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  // Must precede localToWorld(), or the matrix could hold positions from before the latest change.
  Apply();
  GetLocalCorners(out);
  Affine2D m = gameObject()->transform().localToWorld();
  for (int i = 0; i < 4; ++i) {
    Vector3 w = m.Apply(out[i]);
    out[i] = {w.x, w.y, 0};
  }
}

Rect RectTransform::worldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  // All four corners are compared because rotation or a negative scale can make any of them the
  // extreme one.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::WorldToLocal(Vector2 p) const {
  Apply();
  return gameObject()->transform().worldToLocal().Apply(Vector3{p.x, p.y, 0});
}

bool RectTransform::ContainsWorldPoint(Vector2 p) const {
  Apply();
  return ContainsWorldPointApplied(p);
}

bool RectTransform::ContainsWorldPointApplied(Vector2 p) const {
  Affine2D m = gameObject()->transform().localToWorld();
  if (std::fabs(m.det()) < 1e-12f) return false;  // collapsed by a zero scale
  Vector2 l = m.Inverse().Apply(Vector3{p.x, p.y, 0});
  Rect r = rect();
  // Edges count as inside, so a point on the border shared by two neighbours is in both.
  return l.x >= r.x && l.x <= r.xMax() && l.y >= r.y && l.y <= r.yMax();
}

int RectTransform::GetSiblingIndex() const { return gameObject()->transform().GetSiblingIndex(); }
void RectTransform::SetSiblingIndex(int i) { gameObject()->transform().SetSiblingIndex(i); }
void RectTransform::SetAsLastSibling() { gameObject()->transform().SetAsLastSibling(); }
void RectTransform::SetAsFirstSibling() { gameObject()->transform().SetAsFirstSibling(); }

}  // namespace eng::ui
