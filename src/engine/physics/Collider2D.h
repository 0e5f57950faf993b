#pragma once
// Base of all 2D colliders. A collider belongs to the nearest Rigidbody2D in
// its object or above; without one it is static where its transform is.
// Shapes are described in the collider's local space; the physics world turns
// them into native fixtures lazily (before the next step or query).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Rigidbody2D;

struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0;
};

// One convex piece of a collider, in the collider's local space.
struct ColliderShape {
  enum class Kind { Circle, Polygon, Segment };
  Kind kind = Kind::Polygon;
  std::vector<Vector2> points;  // polygon (convex, ≤ 8, counter-clockwise) or segment ends
  Vector2 center{};             // circle centre
  float radius = 0;             // circle radius or polygon/segment skin
  uint64_t part = 0;            // rebuild unit (tilemap chunk); 0 for ordinary colliders
};

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 o);
  float density() const { return density_; }
  void SetDensity(float d);
  PhysicsMaterial2D material() const { return material_; }
  void SetMaterial(PhysicsMaterial2D m);

  Rigidbody2D* attachedRigidbody() const;
  // World-space axis-aligned bounds (empty rect when the collider has no shapes).
  Rect bounds() const;
  bool OverlapPoint(Vector2 worldPoint) const;
  // Whether this collider currently touches `other` (after the last step).
  bool IsTouching(const Collider2D* other) const;
  bool IsTouchingLayers(uint32_t mask) const;

  // The collider's shapes in local space. `onlyParts` limits a partial rebuild.
  virtual void BuildShapes(std::vector<ColliderShape>& out,
                           const std::vector<uint64_t>* onlyParts) const = 0;
  // Parts changed since the last rebuild (tilemap chunks); empty means none.
  virtual std::vector<uint64_t> TakeDirtyParts() { return {}; }
  // Requests a rebuild of all shapes before the next step or query.
  void MarkShapesDirty();
  // Requests a rebuild of some parts (see TakeDirtyParts).
  void MarkPartsDirty();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void* native() const { return native_; }  // engine-internal record

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vector2 offset_{};
  float density_ = 1;
  PhysicsMaterial2D material_{};
  void* native_ = nullptr;
};

// Shapes made for the common collider kinds (also used by the physics queries).
namespace shapes {
ColliderShape Box(Vector2 center, Vector2 size, float angleDeg = 0, float skin = 0);
ColliderShape Circle(Vector2 center, float radius);
// Splits a simple polygon (either winding) into convex pieces of ≤ 8 vertices.
std::vector<ColliderShape> ConvexPieces(const std::vector<Vector2>& polygon);
}  // namespace shapes

}  // namespace eng
