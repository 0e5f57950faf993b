#pragma once
// The physics system of the engine: one native world per engine, stepped in
// the fixed step, with contact and trigger dispatch after each step. Game code
// uses Physics2D and the components; this class is the engine's glue.
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace eng {

class Collider2D;
class Joint2D;
class Rigidbody2D;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current engine's physics world, created on first use.
  static PhysicsWorld& Get();
  static PhysicsWorld* GetIfExists();

  void PhysicsStep(float dt) override;
  void AfterPhysicsStep() override;
  void OnSceneUnloading() override {}
  int SystemOrder() const override { return -100; }

  // --- Used by the components -------------------------------------------------
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void UpdateBodySettings(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void MarkDirty(Collider2D* c, bool full);
  void AddJoint(Joint2D* j);
  void RemoveJoint(Joint2D* j);

  // Rebuilds dirty colliders; with `syncTransforms` it first pushes moved
  // transforms to their bodies (every step does).
  void Flush(bool syncTransforms = true);
  // Called at the start of every flush (before each step and query), so that
  // deferred writers (tile redraws) can land first. Ids are > 0.
  static int AddFlushHook(std::function<void()> hook);
  static void RemoveFlushHook(int id);
  int stepCount() const;
  // Until the next step, contacts the pairing finds are made only at that
  // step, once the poses are synced; those that step would end unseen are
  // never made. For a batch of objects made where they are not yet placed
  // (each is built where it was made if a query comes first): the step's
  // contacts and everything after it are the same.
  void HoldContactsUntilStep();

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
