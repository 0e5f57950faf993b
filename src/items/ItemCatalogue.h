#pragma once
// The item catalogue's container: id to row, enumerated in insertion order.
// Loot pools, the names pass and the console's category spawn walk the rows
// in the order the build added them, so a sorted or hashed map would not do.
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class ItemInfo;

class ItemCatalogue {
 public:
  using value_type = std::pair<const std::string, std::unique_ptr<ItemInfo>>;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;

  iterator begin() { return rows_.begin(); }
  iterator end() { return rows_.end(); }
  const_iterator begin() const { return rows_.begin(); }
  const_iterator end() const { return rows_.end(); }
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }

  iterator find(const std::string& id) {
    auto it = index_.find(id);
    return it == index_.end() ? rows_.end() : rows_.begin() + static_cast<std::ptrdiff_t>(it->second);
  }
  const_iterator find(const std::string& id) const {
    auto it = index_.find(id);
    return it == index_.end() ? rows_.end() : rows_.begin() + static_cast<std::ptrdiff_t>(it->second);
  }
  bool contains(const std::string& id) const { return index_.count(id) > 0; }
  size_t count(const std::string& id) const { return index_.count(id); }

  // The slot of an id; a new id is appended with an empty slot.
  std::unique_ptr<ItemInfo>& operator[](const std::string& id) {
    auto it = index_.find(id);
    if (it != index_.end()) return rows_[it->second].second;
    index_.emplace(id, rows_.size());
    rows_.emplace_back(id, nullptr);
    return rows_.back().second;
  }
  // A plain add: an id that is already present is an error.
  ItemInfo& Add(const std::string& id, std::unique_ptr<ItemInfo> info) {
    if (index_.count(id)) throw std::invalid_argument("An item with the same key has already been added. Key: " + id);
    index_.emplace(id, rows_.size());
    rows_.emplace_back(id, std::move(info));
    return *rows_.back().second;
  }
  // Removes a row; the order of the others is kept. Returns the rows removed.
  size_t erase(const std::string& id) {
    auto it = index_.find(id);
    if (it == index_.end()) return 0;
    std::vector<value_type> kept;
    kept.reserve(rows_.size());
    for (auto& r : rows_)
      if (r.first != id) kept.emplace_back(r.first, std::move(r.second));
    rows_ = std::move(kept);
    index_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) index_.emplace(rows_[i].first, i);
    return 1;
  }
  void clear() {
    rows_.clear();
    index_.clear();
  }

 private:
  std::vector<value_type> rows_;
  std::unordered_map<std::string, size_t> index_;
};
