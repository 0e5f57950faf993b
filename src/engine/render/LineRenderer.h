#pragma once
// A polyline drawn as a strip of quads: points (world or local space),
// widths (two ends or a curve) and colours interpolated along it, optional loop.
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class LineRenderer : public Renderer {
 public:
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f, endWidth = 0.1f, widthMultiplier = 1;
  // When set, the widths at evenly spaced fractions 0..1 of the line (one value: the
  // whole line), interpolated between them; start and end widths are then unused.
  std::vector<float> widthCurve;
  Color startColor = Color::white(), endColor = Color::white();

  int positionCount() const { return int(positions_.size()); }
  void SetPositionCount(int n) { positions_.resize(size_t(n < 0 ? 0 : n)); }
  void SetPosition(int i, Vector3 p) {
    if (i >= 0 && i < positionCount()) positions_[size_t(i)] = p;
  }
  Vector3 GetPosition(int i) const { return i >= 0 && i < positionCount() ? positions_[size_t(i)] : Vector3{}; }
  void SetPositions(std::vector<Vector3> p) { positions_ = std::move(p); }
  const std::vector<Vector3>& positions() const { return positions_; }
  // Width and colour at a fraction 0..1 of the line.
  float WidthAt(float t) const;
  float MaxWidth() const;
  Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

  Rect worldBounds() const override;
  void Draw(const RenderView& view) override;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace eng
