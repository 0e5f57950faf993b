#pragma once
// Base of every drawn UI element: a colour, whether it is a raycast target,
// and the quad of its RectTransform in screen pixels. Selectables tint their
// target graphic through a tint that fades between states, so the element's
// own colour stays what its owner set.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiLayoutElement.h"

namespace eng::ui {

class Canvas;
class RectTransform;

// What a graphic needs to draw itself: the alpha of enclosing canvas groups
// and the height of the target (draw space has y downward).
struct UiDrawContext {
  float alpha = 1;
  float targetHeight = 0;
};

// A graphic's rectangle in draw space (pixels, y down) before its rotation,
// with the matrix that applies the rotation about its centre.
struct UiDrawBox {
  Rect box;
  Affine2D matrix;
  float scale = 1;  // canvas units to pixels
  bool rotated = false;
};

class Graphic : public Component, public ILayoutElement {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  // A culled graphic is skipped when the canvas draws (it keeps its state).
  bool cull = false;

  RectTransform* rectTransform() const;
  // Nearest enabled canvas among this object and its parents.
  Canvas* canvas() const;
  // Fades the tint (which multiplies `color`) to `target` over `duration`
  // seconds; useAlpha false keeps the alpha.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  // The tint now, and snapping it without a fade.
  Color transitionTint() const;
  void SetTransitionTint(Color c);

  // Colour to draw with: colour, tint and the groups' alpha.
  Color DrawColor(const UiDrawContext& ctx) const;
  // The rectangle to draw into; false when it has no area.
  bool ComputeDrawBox(const UiDrawContext& ctx, UiDrawBox& out) const;
  // Draws the element (called by the UI system in hierarchy order).
  virtual void DrawGraphic(const UiDrawContext& ctx);
  // Whether a screen point inside the rectangle really hits this graphic.
  virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/) const { return true; }

  void Awake() override;

 private:
  Color fadeFrom_ = Color::white(), fadeTo_ = Color::white();
  double fadeStart_ = 0;
  float fadeDuration_ = 0;
  bool fadeUnscaled_ = true;
};

}  // namespace eng::ui
