#include "additions/ZQTealmarkItem.h"

#include "items/ItemInfo.h"

std::unique_ptr<ItemInfo> ZQTealmarkItem::CreateInfo() {
  auto info = std::make_unique<ItemInfo>();
  info->weight = 1.1f;
  info->category = "misc";
  info->tags = "throwable";
  info->value = 12;
  info->rec = Recognition(4);
  return info;
}
