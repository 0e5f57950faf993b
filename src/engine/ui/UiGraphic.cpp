/*
 * Works out the colour and the screen quad an element draws with. A tint fade is stored as start
 * colour, end colour, start time and duration, and is evaluated from the clock when asked for, so
 * it needs no per-frame update. DrawGraphic takes the quad from ComputeDrawBox and the colour from
 * DrawColor, sets the rotation matrix for the draw and resets it afterwards.
 */
#include "engine/ui/UiGraphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDraw.h"
#include "engine/core/Time.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRectTransform.h"

namespace eng::ui {

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

RectTransform* Graphic::rectTransform() const { return EnsureRectTransform(gameObject()); }

Canvas* Graphic::canvas() const {
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

Color Graphic::transitionTint() const {
  // A zero duration means no fade is running; returning here also avoids a division by zero below.
  if (fadeDuration_ <= 0) return fadeTo_;
  double now = fadeUnscaled_ ? Time::unscaledTime() : Time::time();
  float t = static_cast<float>((now - fadeStart_) / fadeDuration_);
  return Color::Lerp(fadeFrom_, fadeTo_, t);
}

void Graphic::SetTransitionTint(Color c) {
  fadeFrom_ = fadeTo_ = c;
  fadeDuration_ = 0;
}

// Starts from the tint shown now, so a fade that interrupts another does not jump. If the target
// is already the end colour, the running fade keeps its start and duration.
void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
  Color now = transitionTint();
  if (!useAlpha) target.a = now.a;
  if (target == fadeTo_) return;  // already heading there
  fadeFrom_ = now;
  fadeTo_ = target;
  // transitionTint must read the same clock that fadeStart_ came from.
  fadeUnscaled_ = ignoreTimeScale;
  fadeStart_ = ignoreTimeScale ? Time::unscaledTime() : Time::time();
  fadeDuration_ = std::isfinite(duration) && duration > 0 ? duration : 0;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  Color target = fadeTo_;
  target.a = alpha;
  CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Color Graphic::DrawColor(const UiDrawContext& ctx) const {
  Color c = color * transitionTint();
  c.a *= ctx.alpha;
  return c;
}

bool Graphic::ComputeDrawBox(const UiDrawContext& ctx, UiDrawBox& out) const {
  RectTransform* rt = rectTransform();
  Vector3 c[4];
  rt->GetWorldCorners(c);
  Vector2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  float w = Vector2::Distance(c[0], c[3]);
  float h = Vector2::Distance(c[0], c[1]);
  if (w <= 0 || h <= 0 || !std::isfinite(w) || !std::isfinite(h)) return false;
  Rect local = rt->rect();
  out.scale = local.width > 0 ? w / local.width : (local.height > 0 ? h / local.height : 1);
  // Flips y for draw space: with a target 600 high, a centre at y 100 goes to 500.
  Vector2 d{centre.x, ctx.targetHeight - centre.y};
  out.box = {d.x - w / 2, d.y - h / 2, w, h};
  Vector2 right{c[3].x - c[0].x, c[3].y - c[0].y};
  float angle = std::atan2(right.y, right.x) * kRad2Deg;
  out.rotated = std::fabs(angle) > 0.01f;
  // World rotation is counter-clockwise with y up; in draw space (y down) it turns the other way.
  out.matrix = out.rotated ? Affine2D::TRS({d.x, d.y, 0}, -angle, {1, 1}) * Affine2D::TRS({-d.x, -d.y, 0}, 0, {1, 1})
                           : Affine2D{};
  return true;
}

void Graphic::DrawGraphic(const UiDrawContext& ctx) {
  UiDrawBox b;
  if (!ComputeDrawBox(ctx, b)) return;
  Draw::SetMatrix(b.matrix);
  Draw::FillRect(b.box, DrawColor(ctx));
  Draw::SetMatrix(Affine2D{});
}

}  // namespace eng::ui
