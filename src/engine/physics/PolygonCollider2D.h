/*
 * Holds a collider's outline as a list of point paths and marks the shapes dirty on edits, leaving
 * BuildShapes to turn the paths into shapes.
 */
#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace eng {

// One or more simple polygons (any winding, concave allowed).
class PolygonCollider2D : public Collider2D {
 public:
  int pathCount() const { return static_cast<int>(paths_.size()); }
  const std::vector<Vector2>& GetPath(int i) const { return paths_.at(static_cast<size_t>(i)); }
  void SetPath(int i, std::vector<Vector2> points);
  // A negative count becomes 0; growing adds empty paths, shrinking drops the last ones.
  void SetPathCount(int n) { paths_.resize(static_cast<size_t>(n < 0 ? 0 : n)); MarkShapesDirty(); }
  void SetPoints(std::vector<Vector2> points) { paths_ = {std::move(points)}; MarkShapesDirty(); }
  void BuildShapes(std::vector<ColliderShape>& out, const std::vector<uint64_t>*) const override;

 private:
  std::vector<std::vector<Vector2>> paths_;
};

}  // namespace eng
