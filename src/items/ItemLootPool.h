#pragma once
// Item ids by catalogue category, for random picks (untradeable and secret
// rows are never picked).
#include <string>
#include <vector>

class ItemLootPool {
 public:
  // The ids of a category in catalogue order; empty for an unknown category.
  static std::vector<std::string> Pool(const std::string& category);
};
