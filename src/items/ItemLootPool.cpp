#include "items/ItemLootPool.h"

#include "items/Item.h"

std::vector<std::string> ItemLootPool::Pool(const std::string& category) {
  std::vector<std::string> out;
  for (auto& [id, info] : Item::GlobalItems)
    if (info && info->category == category && !info->untradeable && !info->secret) out.push_back(id);
  return out;
}
