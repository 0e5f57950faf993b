#pragma once
// 2D physics: global settings, the layer collision matrix and world queries.
// Queries see every collider and tile change made before them in the same
// frame (dirty colliders are rebuilt first).
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point{};
  Vector2 normal{};
  Vector2 centroid{};   // for casts: where the cast shape's centre is at the hit
  float fraction = 0;   // along the cast, 0..1
  float distance = 0;   // world units from the origin
  explicit operator bool() const { return collider != nullptr; }
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
};

struct ContactPoint2D {
  Vector2 point{};
  Vector2 normal{};      // from the incoming collider towards the receiving one
  float separation = 0;  // negative while penetrating
};

// What a component receives with a contact callback. `collider` is the
// incoming collider, `otherCollider` the receiver's own.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  Vector2 relativeVelocity{};  // incoming velocity minus the receiver's
  std::vector<ContactPoint2D> contacts;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint2D GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
  GameObject* gameObject() const;
  Transform* transform() const;
};

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vector2 gravity();
  static void SetGravity(Vector2 g);
  // Queries report trigger colliders (default true).
  static bool queriesHitTriggers;
  // A ray or cast that starts inside a collider reports it at fraction 0 (default true).
  static bool queriesStartInColliders;
  // Queries first push moved transforms to their bodies (default false: moves
  // are seen from the next step, or after SyncTransforms). Collider and tile
  // changes are always seen at once.
  static bool autoSyncTransforms;
  // Solver iterations of each step (defaults 8 and 3).
  static int velocityIterations;
  static int positionIterations;

  // --- Layer collision matrix (symmetric; everything collides by default) ---
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  // By layer names; unknown names are ignored (with a warning).
  static void IgnoreLayerCollision(std::string_view layerA, std::string_view layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static uint32_t GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, uint32_t mask);
  // Whether a collider passes a query mask (its object's layer bit is in it).
  static bool InMask(const Collider2D* c, uint32_t mask);

  // --- Queries -----------------------------------------------------------------
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              uint32_t layerMask = LayerMask::kAll);
  // All hits, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                              float distance = kInfinity,
                                              uint32_t layerMask = LayerMask::kAll);
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, uint32_t layerMask = LayerMask::kAll);
  static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end,
                                               uint32_t layerMask = LayerMask::kAll);

  static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = LayerMask::kAll);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t layerMask = LayerMask::kAll);
  static Collider2D* OverlapCircle(Vector2 centre, float radius, uint32_t layerMask = LayerMask::kAll);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 centre, float radius,
                                                   uint32_t layerMask = LayerMask::kAll);
  // `angle` in degrees about the box centre.
  static Collider2D* OverlapBox(Vector2 centre, Vector2 size, float angle,
                                uint32_t layerMask = LayerMask::kAll);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 centre, Vector2 size, float angle,
                                                uint32_t layerMask = LayerMask::kAll);
  // Every collider (other than `collider` and those on its own body) overlapping it.
  static std::vector<Collider2D*> OverlapCollider(const Collider2D* collider,
                                                  uint32_t layerMask = LayerMask::kAll);

  // Sweeps a box (rotated by `angle` degrees) from `origin` along `direction`.
  static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                              float distance = kInfinity, uint32_t layerMask = LayerMask::kAll);
  static std::vector<RaycastHit2D> BoxCastAll(Vector2 origin, Vector2 size, float angle,
                                              Vector2 direction, float distance = kInfinity,
                                              uint32_t layerMask = LayerMask::kAll);

  // Pushes moved transforms to their bodies and rebuilds dirty colliders now.
  static void SyncTransforms();
  // Runs one simulation step outside the frame loop (tools and tests).
  static void Simulate(float dt);
};

}  // namespace eng
