#pragma once
// The single instance of a sync module, kept on the runtime object.
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"

namespace zq_sync {

inline ZQMultiplayerRuntime* Runtime() { return ZQMultiplayerRuntime::Instance; }

// Whether this peer simulates the session's world (false without a runtime).
inline bool IsAuthority() {
  ZQMultiplayerRuntime* rt = Runtime();
  return rt && rt->IsSimulationAuthority();
}

// Claims the module's slot for `self`; false when another copy holds it (self
// is then removed). The copy on the runtime object wins over one a scene
// brought along, which the bootstrap prunes right after.
template <class T>
bool ClaimModule(T*& instance, T* self) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (instance && instance != self && rt && self->gameObject() == rt->gameObject() &&
      instance->gameObject() != rt->gameObject())
    instance = nullptr;
  return eng::ClaimSingleton(instance, self, false);
}

// The module, taken from the runtime object or added there; null without a runtime.
template <class T>
T* EnsureModule(T*& instance) {
  if (instance) return instance;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return nullptr;
  eng::GameObject* go = rt->gameObject();
  T* c = go->GetComponent<T>();
  if (!c) c = go->AddComponent<T>();
  return instance ? instance : c;
}

}  // namespace zq_sync
