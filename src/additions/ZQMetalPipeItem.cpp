#include "additions/ZQMetalPipeItem.h"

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
