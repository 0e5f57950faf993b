/*
 * Freezes an item's physics body at its start and lifts the freeze once the item has a parent.
 */
#include "items/ItemLock.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

void ItemLock::Start() {
  pos = transform().position();
  rot = transform().rotation();
  rb = GetComponent<eng::Rigidbody2D>();
  if (!rb) return;
  rb->SetVelocity({});
  rb->SetAngularVelocity(0);
  rb->SetFreezeRotation(true);
  rb->SetConstraints(eng::RigidbodyConstraints2D::FreezeAll);
}

void ItemLock::Update() {
  if (!gameObject()->parent()) return;
  if (rb) {
    rb->SetFreezeRotation(false);
    rb->SetConstraints(eng::RigidbodyConstraints2D::None);
  }
  // Removes this component alone, so the item object stays and the release happens once.
  eng::Engine::Destroy(this);
}
