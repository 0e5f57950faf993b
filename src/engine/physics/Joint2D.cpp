/*
 * Stores joint settings on the engine side and keeps the native joint in step with them. Enabling
 * adds the joint to the physics world, and disabling or destroying removes it. Most setters store
 * a value and call Rebuild, which drops the built joint and queues its record, so until the next
 * flush a record can exist without a joint and the readers return zero.
 */
#include "engine/physics/Joint2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsNative.h"

namespace eng {

Joint2D::Joint2D() = default;
Joint2D::~Joint2D() {
  if (native_)
    if (auto* w = PhysicsWorld::GetIfExists()) w->RemoveJoint(this);
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::OnEnable() { PhysicsWorld::Get().AddJoint(this); }
void Joint2D::OnDisable() {
  if (auto* w = PhysicsWorld::GetIfExists()) w->RemoveJoint(this);
}
void Joint2D::OnDestroy() {
  if (auto* w = PhysicsWorld::GetIfExists()) w->RemoveJoint(this);
}

void Joint2D::Rebuild() {
  auto* jr = static_cast<JointRec*>(native_);
  // With no native record there is nothing to replace; the setter's stored value is all that
  // changes.
  if (!jr) return;
  // Built at the next flush (step or query), once, whatever changed.
  auto& w = PhysicsWorld::Get().impl();
  if (jr->joint) w.DestroyJoint(jr);
  w.QueueJoint(jr);
}

void Joint2D::SetConnectedBody(Rigidbody2D* rb) {
  connected_ = rb;
  wantsConnected_ = rb != nullptr;
  Rebuild();
}
void Joint2D::SetAnchor(Vector2 a) { anchor_ = a; Rebuild(); }
void Joint2D::SetConnectedAnchor(Vector2 a) {
  connectedAnchor_ = a;
  // An anchor given by hand must switch this off, or it would still count as one to be derived.
  autoConfigure_ = false;
  Rebuild();
}
void Joint2D::SetAutoConfigureConnectedAnchor(bool on) { autoConfigure_ = on; Rebuild(); }
void Joint2D::SetEnableCollision(bool on) { enableCollision_ = on; Rebuild(); }

Vector2 Joint2D::reactionForce() const {
  auto* jr = static_cast<JointRec*>(native_);
  if (!jr || !jr->joint) return {};
  // Box2D wants the inverse time step to turn its impulse into a force: a step of 0.02 s passes
  // 50.
  return FromB2(jr->joint->GetReactionForce(1.0f / Engine::current().clock().fixedDeltaTime));
}
float Joint2D::reactionTorque() const {
  auto* jr = static_cast<JointRec*>(native_);
  if (!jr || !jr->joint) return 0;
  return jr->joint->GetReactionTorque(1.0f / Engine::current().clock().fixedDeltaTime);
}

float HingeJoint2D::jointAngle() const {
  auto* jr = static_cast<JointRec*>(native());
  if (!jr || !jr->joint) return 0;
  return static_cast<b2RevoluteJoint*>(jr->joint)->GetJointAngle() * kRad2Deg;
}
float HingeJoint2D::jointSpeed() const {
  auto* jr = static_cast<JointRec*>(native());
  if (!jr || !jr->joint) return 0;
  return static_cast<b2RevoluteJoint*>(jr->joint)->GetJointSpeed() * kRad2Deg;
}

void SpringJoint2D::SetTarget(Vector2 p) {
  connectedAnchor_ = p;
  autoConfigure_ = false;
  auto* jr = static_cast<JointRec*>(native());
  // Only a mouse joint can take a new target in place. Another joint type, or a joint still
  // waiting to be built, goes through Rebuild, which picks up the stored anchor.
  if (jr && jr->joint && jr->joint->GetType() == e_mouseJoint) {
    static_cast<b2MouseJoint*>(jr->joint)->SetTarget(ToB2(p));
    return;
  }
  Rebuild();
}

}  // namespace eng
