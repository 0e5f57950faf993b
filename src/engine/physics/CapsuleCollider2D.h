#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

enum class CapsuleDirection2D { Vertical, Horizontal };

// A capsule made of a box and two circles; `size` is the full extent.
class CapsuleCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s) { size_ = s; MarkShapesDirty(); }
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D d) { direction_ = d; MarkShapesDirty(); }
  void BuildShapes(std::vector<ColliderShape>& out, const std::vector<uint64_t>*) const override;

 private:
  Vector2 size_{0.5f, 1};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace eng
