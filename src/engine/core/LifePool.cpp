#include "engine/core/LifePool.h"

#include <mutex>
#include <vector>

namespace eng::life_pool {

namespace {

constexpr size_t kSlotsPerBlock = 4096;

union Slot {
  Slot* next;  // while free
  alignas(std::max_align_t) unsigned char bytes[kSlotSize];
};

struct Pool {
  std::mutex lock;  // a handle's last copy may go on another thread
  Slot* free = nullptr;
  Slot* fresh = nullptr;  // the current block's untouched slots start here
  Slot* freshEnd = nullptr;
};

// Never destroyed: records outlive every object, static ones included.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

void* Take() {
  Pool& p = ThePool();
  std::lock_guard<std::mutex> g(p.lock);
  if (Slot* s = p.free) {
    p.free = s->next;
    return s;
  }
  if (p.fresh == p.freshEnd) {
    p.fresh = new Slot[kSlotsPerBlock];
    p.freshEnd = p.fresh + kSlotsPerBlock;
  }
  return p.fresh++;
}

void Give(void* ptr) {
  if (!ptr) return;
  Pool& p = ThePool();
  std::lock_guard<std::mutex> g(p.lock);
  Slot* s = static_cast<Slot*>(ptr);
  s->next = p.free;
  p.free = s;
}

}  // namespace eng::life_pool
