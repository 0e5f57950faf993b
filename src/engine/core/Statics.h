#pragma once
// Registry of resets for statics that outlive a test (singletons, caches).
// The test fixture and Engine teardown call ResetAll.
#include <functional>
#include <string>

namespace eng {

class Statics {
 public:
  static void RegisterReset(const std::string& name, std::function<void()> reset);
  static void ResetAll();
};

// Claims a singleton slot for `self`. Returns false (and destroys self's object)
// if another live instance holds it; otherwise stores self and arranges a reset.
template <class T>
bool ClaimSingleton(T*& slot, T* self, bool destroyObjectOnDuplicate = true);
// Clears the slot if it still holds self.
template <class T>
void ReleaseSingleton(T*& slot, T* self) {
  if (slot == self) slot = nullptr;
}

}  // namespace eng

#include "engine/core/Engine.h"

namespace eng {
template <class T>
bool ClaimSingleton(T*& slot, T* self, bool destroyObjectOnDuplicate) {
  if (slot && slot != self && !slot->pendingDestroy()) {
    if (destroyObjectOnDuplicate) Engine::Destroy(self->gameObject());
    else Engine::Destroy(self);
    return false;
  }
  T** p = &slot;
  if (!slot) Statics::RegisterReset(typeid(T).name(), [p] { *p = nullptr; });
  slot = self;
  return true;
}
}  // namespace eng
