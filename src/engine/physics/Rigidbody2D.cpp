/*
 * Keeps a body's settings and forwards them to the physics world, while velocity, force and sleep
 * calls go straight to the Box2D body. Setters store the value first and then have the world
 * update the body, so a setting made before the body exists stays in the component. Reads fall
 * back to pending values or the transform while there is no body. Angles are degrees here and
 * radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsNative.h"

namespace eng {

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

Rigidbody2D::Rigidbody2D() = default;
Rigidbody2D::~Rigidbody2D() {
  // GetIfExists rather than Get, so that a body destroyed during shutdown does not create a new
  // world.
  if (native_)
    if (auto* w = PhysicsWorld::GetIfExists()) w->RemoveBody(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody2D::OnDisable() {
  if (auto* w = PhysicsWorld::GetIfExists()) w->RemoveBody(this);
}
void Rigidbody2D::OnDestroy() {
  if (auto* w = PhysicsWorld::GetIfExists()) w->RemoveBody(this);
}

// Does nothing without a native record; the fields keep the value until there is one.
static void Apply(Rigidbody2D* rb) {
  if (rb->native())
    if (auto* w = PhysicsWorld::GetIfExists()) w->UpdateBodySettings(rb);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) { type_ = t; Apply(this); }
void Rigidbody2D::SetSimulated(bool on) { simulated_ = on; Apply(this); }
void Rigidbody2D::SetMass(float m) {
  // Zero, negative and non-finite masses are ignored and the former mass stays.
  if (std::isfinite(m) && m > 0) mass_ = m;
  Apply(this);
}
float Rigidbody2D::inertia() const {
  b2Body* b = body_;
  return b ? b->GetInertia() : 0;
}
void Rigidbody2D::SetGravityScale(float g) { if (std::isfinite(g)) gravityScale_ = g; Apply(this); }
void Rigidbody2D::SetDrag(float d) { if (std::isfinite(d) && d >= 0) drag_ = d; Apply(this); }
void Rigidbody2D::SetAngularDrag(float d) { if (std::isfinite(d) && d >= 0) angularDrag_ = d; Apply(this); }
// The mask drops unknown bits: 12 & 7 leaves 4, which is FreezeRotation alone.
void Rigidbody2D::SetConstraints(int c) { constraints_ = c & RigidbodyConstraints2D::FreezeAll; Apply(this); }
void Rigidbody2D::SetFreezeRotation(bool on) {
  // Only the rotation bit changes: 3 (both positions) becomes 7 when on, and 3 again when off.
  SetConstraints(on ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                    : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}
void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D m) { ccd_ = m; Apply(this); }
void Rigidbody2D::SetGroup(int g) { group_ = g; Apply(this); }

Vector2 Rigidbody2D::velocity() const {
  b2Body* b = body_;
  return b ? FromB2(b->GetLinearVelocity()) : pendingVelocity_;
}
void Rigidbody2D::SetVelocity(Vector2 v) {
  if (!Finite(v)) return;
  if (b2Body* b = body_) {
    if (b->GetType() == b2_staticBody) return;
    b->SetLinearVelocity(ToB2(v));
    // Box2D does not move a sleeping body, so a non-zero velocity must wake it. A zero one leaves
    // a resting body asleep.
    if (v.sqrMagnitude() > 0) b->SetAwake(true);
  } else {
    pendingVelocity_ = v;
  }
}
float Rigidbody2D::angularVelocity() const {
  b2Body* b = body_;
  return b ? b->GetAngularVelocity() * kRad2Deg : pendingAngular_;
}
void Rigidbody2D::SetAngularVelocity(float w) {
  if (!std::isfinite(w)) return;
  if (b2Body* b = body_) {
    if (b->GetType() == b2_staticBody) return;
    b->SetAngularVelocity(w * kDeg2Rad);
    if (w != 0) b->SetAwake(true);
  } else {
    pendingAngular_ = w;
  }
}
Vector2 Rigidbody2D::position() const {
  b2Body* b = body_;
  if (!b) return transform().position();
  return FromB2(b->GetPosition());
}
float Rigidbody2D::rotation() const {
  b2Body* b = body_;
  return b ? b->GetAngle() * kRad2Deg : transform().rotation();
}
Vector2 Rigidbody2D::worldCenterOfMass() const {
  b2Body* b = body_;
  return b ? FromB2(b->GetWorldCenter()) : position();
}
Vector2 Rigidbody2D::GetPointVelocity(Vector2 p) const {
  b2Body* b = body_;
  return b ? FromB2(b->GetLinearVelocityFromWorldPoint(ToB2(p))) : pendingVelocity_;
}

void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
  b2Body* b = body_;
  // Forces are not kept for later: without a body, or on one that is not dynamic, the call is
  // dropped.
  if (!b || !Finite(f) || b->GetType() != b2_dynamicBody) return;
  // A force acts over the next step's duration, an impulse changes the velocity at once; both wake
  // the body.
  if (mode == ForceMode2D::Force) b->ApplyForceToCenter(ToB2(f), true);
  else b->ApplyLinearImpulseToCenter(ToB2(f), true);
}
void Rigidbody2D::AddForceAtPosition(Vector2 f, Vector2 p, ForceMode2D mode) {
  b2Body* b = body_;
  if (!b || !Finite(f) || !Finite(p) || b->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Force) b->ApplyForce(ToB2(f), ToB2(p), true);
  else b->ApplyLinearImpulse(ToB2(f), ToB2(p), true);
}
void Rigidbody2D::AddTorque(float t, ForceMode2D mode) {
  b2Body* b = body_;
  if (!b || !std::isfinite(t) || b->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Force) b->ApplyTorque(t, true);
  else b->ApplyAngularImpulse(t, true);
}
void Rigidbody2D::MovePosition(Vector2 p) {
  auto* b = static_cast<BodyRec*>(native_);
  if (!b || !Finite(p)) return;
  // Only a request in the world's record, so a second call before it is consumed replaces the
  // first target.
  b->hasMove = true;
  b->moveTarget = p;
}
void Rigidbody2D::MoveRotation(float deg) {
  auto* b = static_cast<BodyRec*>(native_);
  if (!b || !std::isfinite(deg)) return;
  b->hasMoveRot = true;
  b->moveRot = deg;
}

bool Rigidbody2D::IsAwake() const {
  b2Body* b = body_;
  return b && b->IsAwake();
}
void Rigidbody2D::WakeUp() { if (b2Body* b = body_) b->SetAwake(true); }
// Putting a body to sleep in Box2D also clears its velocities and accumulated forces.
void Rigidbody2D::Sleep() { if (b2Body* b = body_) b->SetAwake(false); }

}  // namespace eng
