#pragma once
// Base of 2D joints. A joint sits on an object with a Rigidbody2D and links it
// to `connectedBody`, or to a fixed point of the world when that is none.
// Anchors are in the local space of each body (the world for no body).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class Rigidbody2D;

class Joint2D : public Component {
 public:
  Joint2D();
  ~Joint2D() override;

  Rigidbody2D* attachedRigidbody() const;
  Rigidbody2D* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(Rigidbody2D* rb);
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 a);
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 a);
  // Derives the connected anchor from the anchor's current world position.
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);
  // The joint breaks (is destroyed) when its reaction force exceeds this.
  float breakForce() const { return breakForce_; }
  void SetBreakForce(float f) { breakForce_ = f; }
  Vector2 reactionForce() const;
  float reactionTorque() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Recreates the native joint with the current settings.
  void Rebuild();
  void* native() const { return native_; }

 protected:
  friend class PhysicsWorld;
  enum class Kind { Hinge, Fixed, Spring };
  virtual Kind kind() const = 0;

  Handle<Rigidbody2D> connected_;
  bool wantsConnected_ = false;  // a body was named: no world fallback once it is gone
  Vector2 anchor_{}, connectedAnchor_{};
  bool autoConfigure_ = true;
  bool enableCollision_ = false;
  float breakForce_ = 1e30f;
  void* native_ = nullptr;
};

struct JointAngleLimits2D {
  float min = 0, max = 360;  // degrees, relative to the reference angle
};
struct JointMotor2D {
  float motorSpeed = 0;        // degrees per second
  float maxMotorTorque = 10000;
};

// A hinge about the anchor, with optional angle limits and a motor.
class HingeJoint2D : public Joint2D {
 public:
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on) { useLimits_ = on; Rebuild(); }
  JointAngleLimits2D limits() const { return limits_; }
  void SetLimits(JointAngleLimits2D l) { limits_ = l; Rebuild(); }
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on) { useMotor_ = on; Rebuild(); }
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D m) { motor_ = m; Rebuild(); }
  // Current angle of the connected body relative to this one, in degrees.
  float jointAngle() const;
  float jointSpeed() const;

 protected:
  Kind kind() const override { return Kind::Hinge; }

 private:
  friend class PhysicsWorld;
  bool useLimits_ = false, useMotor_ = false;
  JointAngleLimits2D limits_{};
  JointMotor2D motor_{};
};

// Welds the two bodies (optionally soft with a frequency).
class FixedJoint2D : public Joint2D {
 public:
  float frequency() const { return frequency_; }
  void SetFrequency(float hz) { frequency_ = hz; Rebuild(); }
  float dampingRatio() const { return damping_; }
  void SetDampingRatio(float d) { damping_ = d; Rebuild(); }

 protected:
  Kind kind() const override { return Kind::Fixed; }

 private:
  friend class PhysicsWorld;
  float frequency_ = 0, damping_ = 0;
};

// A soft spring keeping `distance` between the anchors; without a connected
// body the far end is the world point `connectedAnchor`.
class SpringJoint2D : public Joint2D {
 public:
  float distance() const { return distance_; }
  void SetDistance(float d) { distance_ = d; Rebuild(); }
  float frequency() const { return frequency_; }
  void SetFrequency(float hz) { frequency_ = hz; Rebuild(); }
  float dampingRatio() const { return damping_; }
  void SetDampingRatio(float d) { damping_ = d; Rebuild(); }
  // Moves the world end point without recreating the joint.
  void SetTarget(Vector2 worldPoint);

 protected:
  Kind kind() const override { return Kind::Spring; }

 private:
  friend class PhysicsWorld;
  float distance_ = 0, frequency_ = 1, damping_ = 0;
};

}  // namespace eng
