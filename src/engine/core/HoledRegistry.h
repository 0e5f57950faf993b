#pragma once
// Objects kept in the order they registered, removed in constant time: a
// removed object leaves a hole that the next full read closes, so removing
// many of them one by one stays linear. Each object keeps its slot; the
// owner passes it in (the slot is usually a private member of the object).
#include <cstddef>
#include <vector>

namespace eng {

template <class T>
class HoledRegistry {
 public:
  void Add(T* item, size_t& slot) {
    slot = items_.size();
    items_.push_back(item);
  }
  void Remove(const T* item, size_t slot) {
    if (slot < items_.size() && items_[slot] == item) {
      items_[slot] = nullptr;
      ++holes_;
    }
  }
  // The live objects in order; `slotOf(item)` names where an object keeps its
  // slot, which moves as the holes close. A walk over the result may meet
  // holes made during it.
  template <class SlotOf>
  std::vector<T*>& Compacted(SlotOf slotOf) {
    if (holes_ == 0) return items_;
    size_t n = 0;
    for (T* item : items_)
      if (item) {
        slotOf(item) = n;
        items_[n++] = item;
      }
    items_.resize(n);
    holes_ = 0;
    return items_;
  }

 private:
  std::vector<T*> items_;
  size_t holes_ = 0;
};

}  // namespace eng
