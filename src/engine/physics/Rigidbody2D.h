#pragma once
// A simulated body. Colliders on its object and on descendants without a body
// of their own are attached to it. Forces accumulate until the next physics
// step; velocities and positions are read back into the transform after it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace eng {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };
namespace RigidbodyConstraints2D {
constexpr int None = 0, FreezePositionX = 1, FreezePositionY = 2, FreezeRotation = 4,
              FreezePosition = 3, FreezeAll = 7;
}

class Rigidbody2D : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D t);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  // A body that is not simulated takes no part in contacts, queries or steps.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);

  float mass() const { return mass_; }
  void SetMass(float m);
  float inertia() const;
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float g);
  float drag() const { return drag_; }  // linear damping
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  int constraints() const { return constraints_; }
  void SetConstraints(int c);
  bool freezeRotation() const { return (constraints_ & RigidbodyConstraints2D::FreezeRotation) != 0; }
  void SetFreezeRotation(bool on);
  CollisionDetectionMode2D collisionDetectionMode() const { return ccd_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D m);
  // Bodies sharing a non-zero group never collide with each other (one
  // creature's limbs).
  int group() const { return group_; }
  void SetGroup(int g);

  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degPerSec);
  Vector2 position() const;
  float rotation() const;  // degrees
  Vector2 worldCenterOfMass() const;
  Vector2 GetPointVelocity(Vector2 worldPoint) const;

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Moves the body there during the next step, pushing what is in the way.
  void MovePosition(Vector2 p);
  void MoveRotation(float deg);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void* native() const { return native_; }  // engine-internal body record

 private:
  friend class PhysicsWorld;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float mass_ = 1, gravityScale_ = 1, drag_ = 0, angularDrag_ = 0.05f;
  int constraints_ = 0;
  int group_ = 0;
  CollisionDetectionMode2D ccd_ = CollisionDetectionMode2D::Discrete;
  Vector2 pendingVelocity_{};
  float pendingAngular_ = 0;
  void* native_ = nullptr;
  // The native body, kept here as well: the limbs read and push their bodies
  // many times a frame, and going through the record costs a cache miss each
  // time once there are many bodies.
  b2Body* body_ = nullptr;
};

}  // namespace eng
