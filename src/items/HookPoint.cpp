#include "items/HookPoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "items/GrapplingHook.h"

void HookPoint::OnCollisionEnter2D(const eng::Collision2D& c) {
  eng::GameObject* other = c.gameObject();
  if (other && other->layer() == kGroundLayer && hook) hook->HookHit();
}
