/*
 * Groups the catalogue's ids by category and draws from those groups. InitializePool has to run
 * after the catalogue is filled, while rows are looked up at each query, so they are current even
 * if replaced since.
 */
#include "items/ItemLootPool.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "items/Item.h"

std::vector<ItemLootPool::Category> ItemLootPool::pool;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ItemLootPool", [] { ItemLootPool::pool.clear(); });
  return true;
}();
}  // namespace

void ItemLootPool::InitializePool() {
  // Built aside and swapped in at the end, so a throw on a bad row leaves the old pool intact.
  std::vector<Category> fresh;
  for (auto& [id, info] : Item::GlobalItems) {
    if (!info) continue;
    // A row without a category is a catalogue fault: the pool cannot key it.
    if (info->category.empty()) throw std::invalid_argument("Item \"" + id + "\" has no category.");
    // Searched afresh for each row, because adding a category can move the others and invalidate
    // earlier pointers.
    Category* cat = nullptr;
    for (auto& c : fresh)
      if (c.name == info->category) cat = &c;
    if (!cat) cat = &fresh.emplace_back(Category{info->category, {}});
    cat->ids.push_back(id);
  }
  pool = std::move(fresh);
}

const std::vector<std::string>* ItemLootPool::Ids(const std::string& category) {
  for (const auto& c : pool)
    if (c.name == category) return &c.ids;
  return nullptr;
}

bool ItemLootPool::AllItemsFromPool(const std::string& category, std::vector<Entry>& out) {
  out.clear();
  const auto* ids = Ids(category);
  if (!ids) return false;
  for (const auto& id : *ids) {
    auto it = Item::GlobalItems.find(id);
    // An id that has left the catalogue since the build is still listed, with a null row.
    out.emplace_back(id, it == Item::GlobalItems.end() ? nullptr : it->second.get());
  }
  return true;
}

ItemLootPool::Entry ItemLootPool::RandomFromPool(const std::string& category) {
  const auto* ids = Ids(category);
  if (!ids) throw std::out_of_range("The given key '" + category + "' was not present in the loot pool.");
  const std::string& id = (*ids)[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(ids->size())))];
  return {id, &Item::GetItem(id)};
}
