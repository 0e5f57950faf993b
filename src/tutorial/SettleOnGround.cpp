#include "tutorial/SettleOnGround.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "tutorial/TutorialHandler.h"

void SettleOnGround::FixedUpdate() {
  TutorialHandler* t = TutorialHandler::main;
  if (t && t->grabInfo.owner.get() == gameObject()) {
    fallSpeed = 0;
    return;
  }
  const float dt = eng::Time::fixedDeltaTime();
  const eng::Vector3 p = transform().position();
  // The object's pivot is its foot; the ray starts a little above it so a
  // foot resting on the floor still finds that floor.
  const float lift = 0.25f;
  eng::RaycastHit2D hit =
      eng::Physics2D::Raycast({p.x, p.y + lift}, {0, -1}, 64 + lift, eng::LayerMask::GetMask({"Ground"}));
  if (!hit) return;
  const float floor = hit.point.y;
  if (p.y <= floor + 0.001f) {
    fallSpeed = 0;
    return;
  }
  fallSpeed = std::min(fallSpeed + 55 * dt, 40.0f);
  transform().SetPosition({p.x, std::max(floor, p.y - fallSpeed * dt), p.z});
}
