/*
 * Holds the points, loop flag and radius of a segment chain. The setters only store a value and
 * mark the shapes dirty; BuildShapes turns the stored state into shapes.
 */
#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace eng {

// A chain of segments (closed when `loop`), optionally thickened by a radius.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> p) { points_ = std::move(p); MarkShapesDirty(); }
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; MarkShapesDirty(); }
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float r) { edgeRadius_ = r; MarkShapesDirty(); }
  void BuildShapes(std::vector<ColliderShape>& out, const std::vector<uint64_t>*) const override;

 private:
  // Starts as one horizontal segment of length 1, centred on the local origin.
  std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
  bool loop_ = false;
  float edgeRadius_ = 0;
};

}  // namespace eng
