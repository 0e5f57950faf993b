#pragma once
// Where the life records of handles live: side by side in large blocks, in
// the order their objects were made, instead of each in an allocation of its
// own. A body's few hundred records then share a few dozen cache lines, and a
// frame's handle checks across a crowd of bodies stop missing the caches one
// record at a time. Freed slots are reused most recent first.
#include <cstddef>
#include <new>

namespace eng::life_pool {

// Slots are this large: a shared record of one pointer with its counts.
inline constexpr size_t kSlotSize = 32;
void* Take();
void Give(void* p);

// Allocator for std::allocate_shared of a life record: the one allocation
// that holds the counts and the record comes from the pool.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U> Allocator(const Allocator<U>&) {}  // NOLINT
  T* allocate(size_t n) {
    if (n == 1 && sizeof(T) <= kSlotSize && alignof(T) <= alignof(std::max_align_t))
      return static_cast<T*>(Take());
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) {
    if (n == 1 && sizeof(T) <= kSlotSize && alignof(T) <= alignof(std::max_align_t)) Give(p);
    else ::operator delete(p);
  }
  template <class U> bool operator==(const Allocator<U>&) const { return true; }
  template <class U> bool operator!=(const Allocator<U>&) const { return false; }
};

}  // namespace eng::life_pool
