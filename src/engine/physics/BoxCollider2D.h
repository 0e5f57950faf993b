#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

// A box with an optional rounded edge (the radius is added around the box).
class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s) { size_ = s; MarkShapesDirty(); }
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float r) { edgeRadius_ = r; MarkShapesDirty(); }
  void BuildShapes(std::vector<ColliderShape>& out, const std::vector<uint64_t>*) const override {
    out.push_back(shapes::Box(offset(), size_, 0, edgeRadius_));
  }

 private:
  Vector2 size_{1, 1};
  float edgeRadius_ = 0;
};

}  // namespace eng
