#include "additions/ZQMetalPipeItem.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/physics/Rigidbody2D.h"
#include "items/ItemActions.h"
#include "items/ItemInfo.h"

std::unique_ptr<ItemInfo> ZQMetalPipeItem::CreateInfo() {
  auto info = std::make_unique<ItemInfo>();
  info->slotRotation = -90;
  info->usable = true;
  info->usableWithLMB = true;
  info->onlyHoldInHands = true;
  info->autoAttack = true;
  info->weight = 1.65f;
  info->category = "tool";
  info->tags = "tool,backflip";
  info->value = 28;
  info->rec = Recognition(5);
  info->qualities = {CraftingQuality("hammering", 30)};
  info->useAction = ItemActions::For("metalpipe").use;
  return info;
}

void ZQMetalPipeItem::ApplyPlayerKnockback(Body* target, eng::Vector2 direction) {
  if (!target) return;
  auto normalized = [](eng::Vector2 v) {
    const float m = std::sqrt(v.x * v.x + v.y * v.y);
    return m > 0.00001f ? eng::Vector2{v.x / m, v.y / m} : eng::Vector2{0, 0};
  };
  if (direction.x * direction.x + direction.y * direction.y < 0.0001f) direction = {1, 0};
  direction = normalized(direction);
  direction.y = std::max(direction.y, PlayerLaunchLift);
  direction = normalized(direction);
  target->Ragdoll();
  const eng::Vector2 v = direction * PlayerLaunchSpeed;
  for (size_t i = 0; i < target->limbs.size(); ++i) {
    Limb* l = target->limbs[i];
    if (!l || !l->rb) continue;
    l->rb->SetSimulated(true);
    const float k = 0.94f + 0.06f * static_cast<float>(i % 3);
    const eng::Vector2 lv = l->rb->velocity();
    l->rb->SetVelocity({lv.x + v.x * k, lv.y + v.y * k});
    const float spin = 110 + 7 * static_cast<float>(i);
    l->rb->SetAngularVelocity(l->rb->angularVelocity() + (i % 2 == 0 ? spin : -spin));
  }
  if (target->rb) {
    const eng::Vector2 bv = target->rb->velocity();
    target->rb->SetVelocity({bv.x + v.x * 0.45f, bv.y + v.y * 0.45f});
  }
}
