/*
 * Resolves a list of points to world space and draws each segment between them as its own quad.
 * Bounds and drawing start from the same helper, which applies the transform, drops non-finite
 * points and closes the loop, so both see the same points. Drawing then turns each point's
 * distance along the line into a fraction, which picks the width and colour there.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderDraw.h"

namespace eng {

namespace {
std::vector<Vector2> WorldPoints(const LineRenderer& l) {
  std::vector<Vector2> pts;
  Affine2D m = l.transform().localToWorld();
  for (auto& p : l.positions()) {
    Vector3 w = l.useWorldSpace ? p : m.Apply(p);
    if (std::isfinite(w.x) && std::isfinite(w.y)) pts.push_back({w.x, w.y});
  }
  // Repeating the first point makes the closing segment an ordinary one. Two points stay open, as
  // closing them would only retrace the line.
  if (l.loop && pts.size() > 2) pts.push_back(pts.front());
  return pts;
}
}  // namespace

Rect LineRenderer::worldBounds() const {
  auto pts = WorldPoints(*this);
  if (pts.empty()) return {transform().position().x, transform().position().y, 0, 0};
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (auto& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Quad corners lie half a width off the line, so the box grows by half the widest width; a
  // negative multiplier must not shrink it.
  float pad = MaxWidth() * std::fabs(widthMultiplier) / 2;
  return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

float LineRenderer::WidthAt(float t) const {
  if (widthCurve.empty()) return mathf::Lerp(startWidth, endWidth, t) * widthMultiplier;
  if (widthCurve.size() == 1) return widthCurve[0] * widthMultiplier;
  const float x = std::clamp(t, 0.0f, 1.0f) * float(widthCurve.size() - 1);
  // The cap keeps i + 1 in range at the end: with three widths, t = 1 gives x = 2, i = 1 and a
  // blend of 1, the last width.
  const size_t i = std::min(size_t(x), widthCurve.size() - 2);
  return mathf::Lerp(widthCurve[i], widthCurve[i + 1], x - float(i)) * widthMultiplier;
}

float LineRenderer::MaxWidth() const {
  if (widthCurve.empty()) return std::max(startWidth, endWidth);
  float m = 0;
  for (float w : widthCurve) m = std::max(m, w);
  return m;
}

void LineRenderer::Draw(const RenderView& view) {
  auto pts = WorldPoints(*this);
  if (pts.size() < 2) return;
  // Fraction along the line by length.
  std::vector<float> along(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vector2::Distance(pts[i - 1], pts[i]);
  // Coinciding points give length 0; dividing by 1 instead keeps the fractions finite.
  float total = along.back() > 0 ? along.back() : 1;
  Color tint = sharedMaterial()->color();
  std::vector<DrawVertex> v;
  v.reserve(pts.size() * 6);
  auto px = [&](Vector2 w) {
    Vector3 p = view.worldToPixels.Apply(Vector3{w.x, w.y, 0});
    return Vector2{p.x, p.y};
  };
  // Per-point miter-free offsets: each segment is its own quad, joints overlap.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Vector2 d = (pts[i + 1] - pts[i]).normalized();
    if (d == Vector2{}) continue;
    Vector2 n{-d.y, d.x};
    float t0 = along[i] / total, t1 = along[i + 1] / total;
    float w0 = WidthAt(t0) / 2, w1 = WidthAt(t1) / 2;
    Color c0 = ColorAt(t0) * tint, c1 = ColorAt(t1) * tint;
    Vector2 a = px(pts[i] + n * w0), b = px(pts[i + 1] + n * w1), c = px(pts[i + 1] - n * w1),
            e = px(pts[i] - n * w0);
    v.push_back({a, c0, {0, 0}});
    v.push_back({b, c1, {1, 0}});
    v.push_back({c, c1, {1, 1}});
    v.push_back({a, c0, {0, 0}});
    v.push_back({c, c1, {1, 1}});
    v.push_back({e, c0, {0, 1}});
  }
  // The vertices are already in pixels, so a matrix left by an earlier draw must not apply.
  eng::Draw::SetMatrix(Affine2D{});
  eng::Draw::Triangles(v, sharedMaterial()->mainTexture().get());
}

}  // namespace eng
