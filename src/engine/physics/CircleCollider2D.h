/*
 * Supplies one circle, centred on the collider's offset, as its whole shape; changing the radius
 * requests a rebuild of all shapes.
 */
#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; MarkShapesDirty(); }
  void BuildShapes(std::vector<ColliderShape>& out, const std::vector<uint64_t>*) const override {
    out.push_back(shapes::Circle(offset(), radius_));
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace eng
