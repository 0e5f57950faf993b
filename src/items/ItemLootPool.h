#pragma once
// Item ids by catalogue category, rebuilt at the end of every catalogue build:
// keys in the order the build meets their first row, ids in catalogue order.
#include <string>
#include <utility>
#include <vector>

class ItemInfo;

class ItemLootPool {
 public:
  using Entry = std::pair<std::string, ItemInfo*>;
  struct Category {
    std::string name;
    std::vector<std::string> ids;
  };
  static std::vector<Category> pool;

  static void InitializePool();
  // The category's ids, or nullptr when the pool has no such category.
  static const std::vector<std::string>* Ids(const std::string& category);
  // Every (id, row) of the category in pool order, rows looked up now;
  // false for a category the pool lacks.
  static bool AllItemsFromPool(const std::string& category, std::vector<Entry>& out);
  // One id of the category drawn uniformly with the global generator, with
  // its row; throws std::out_of_range for a category the pool lacks.
  static Entry RandomFromPool(const std::string& category);
};
