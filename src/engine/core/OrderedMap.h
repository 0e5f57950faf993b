#pragma once
// A map that enumerates its entries in the order they were first stored,
// with hashed lookup. Storing under a key already there replaces the value
// in place, keeping its position; erasing keeps the order of the rest.
// References to entries stay valid until the entry is erased.
#include <iterator>
#include <list>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace eng {

template <typename K, typename V, typename Hash = std::hash<K>>
class OrderedMap {
 public:
  using value_type = std::pair<const K, V>;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(const OrderedMap& o) { for (const auto& e : o) emplace(e.first, e.second); }
  OrderedMap& operator=(const OrderedMap& o) {
    if (this != &o) {
      clear();
      for (const auto& e : o) emplace(e.first, e.second);
    }
    return *this;
  }
  OrderedMap(OrderedMap&&) noexcept = default;
  OrderedMap& operator=(OrderedMap&&) noexcept = default;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  iterator find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? entries_.end() : it->second;
  }
  const_iterator find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? entries_.end() : const_iterator(it->second);
  }
  size_t count(const K& key) const { return index_.count(key); }

  V& at(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("OrderedMap::at");
    return it->second->second;
  }
  const V& at(const K& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("OrderedMap::at");
    return it->second->second;
  }

  V& operator[](const K& key) { return emplace(key, V()).first->second; }

  // Stores when absent; an existing entry is left as it is.
  template <typename... Args>
  std::pair<iterator, bool> emplace(const K& key, Args&&... args) {
    if (auto it = index_.find(key); it != index_.end()) return {it->second, false};
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    auto last = std::prev(entries_.end());
    index_.emplace(key, last);
    return {last, true};
  }

  size_t erase(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return 0;
    entries_.erase(it->second);
    index_.erase(it);
    return 1;
  }

  void clear() {
    index_.clear();
    entries_.clear();
  }

 private:
  std::list<value_type> entries_;
  std::unordered_map<K, iterator, Hash> index_;
};

}  // namespace eng
