#pragma once
// The rectangle of a UI element, relative to its parent's rectangle: anchors
// (fractions of the parent), a pivot (fraction of its own size), the anchored
// position (pivot from the anchor point) and the size delta (size beyond the
// anchors' span). It places the object's Transform: position from the
// rectangle, rotation and scale from the Transform itself. Under an overlay
// canvas world space is screen pixels from the bottom-left.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng::ui {

class Canvas;

class RectTransform : public Component {
 public:
  // An interface element left on the default layer joins the "UI" layer, where
  // interface elements are made, so the pointer over it counts as over the interface.
  void Awake() override;
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 pivot() const { return pivot_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  void SetAnchors(Vector2 mn, Vector2 mx) { anchorMin_ = mn; anchorMax_ = mx; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Stretches to the parent's rectangle with the given offsets.
  void Stretch(Vector2 offsetMin = {}, Vector2 offsetMax = {});

  // The rectangle in local space: x, y is the lower-left corner relative to the pivot.
  Rect rect() const;
  Vector2 size() const { Rect r = rect(); return {r.width, r.height}; }
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, `inset` from it, with a size along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Corners in world space: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vector3 out[4]) const;
  void GetLocalCorners(Vector3 out[4]) const;
  // Bounding box of the world corners.
  Rect worldRect() const;
  // World point inside the (possibly rotated) rectangle.
  bool ContainsWorldPoint(Vector2 p) const;
  // The same when this and every ancestor were applied already (top-down walks).
  bool ContainsWorldPointApplied(Vector2 p) const;
  void ApplyOwn() const { ApplySelf(); }
  // World point into this rectangle's local space (relative to the pivot).
  Vector2 WorldToLocal(Vector2 p) const;

  RectTransform* parentRect() const;
  // Writes the position to the Transform (and does so for every ancestor first).
  void Apply() const;

  // Sibling order (a convenience over the Transform's).
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // Size of the parent's rectangle (the screen in canvas units at a root canvas).
  Vector2 parentSize() const;

  // The canvas on this object, if any (kept by the canvas itself).
  Canvas* ownCanvas() const;
  void SetOwnCanvas(Canvas* c);

 private:
  mutable const GameObject* cachedParentObject_ = nullptr;
  mutable Handle<RectTransform> cachedParent_;
  Handle<Canvas> ownCanvas_;
  void ApplySelf() const;
  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  Vector2 pivot_{0.5f, 0.5f};
};

// The RectTransform of an object, added when missing.
RectTransform* EnsureRectTransform(GameObject* go);

}  // namespace eng::ui
