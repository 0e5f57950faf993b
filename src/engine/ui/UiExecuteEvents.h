#pragma once
// Delivery of UI events to handler interfaces on objects: to every enabled
// component of one object, or to the nearest object up the hierarchy that
// has a handler.
#include "engine/core/GameObject.h"

namespace eng::ui {

// First enabled component of `go` implementing H.
template <class H>
H* FindHandler(GameObject* go) {
  if (!go || go->pendingDestroy() || !go->activeInHierarchy()) return nullptr;
  for (auto& c : go->components())
    if (!c->pendingDestroy() && c->enabled())
      if (auto* h = dynamic_cast<H*>(c.get())) return h;
  return nullptr;
}

// Nearest object from `go` upward with a handler of H (nullptr when none).
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (GameObject* g = go; g; g = g->parent())
    if (FindHandler<H>(g)) return g;
  return nullptr;
}

// Calls `f` on every enabled handler of H on `go`; true when there was one.
template <class H, class F>
bool Execute(GameObject* go, F&& f) {
  if (!go || go->pendingDestroy() || !go->activeInHierarchy()) return false;
  std::vector<H*> hs;
  for (auto& c : go->components())
    if (!c->pendingDestroy() && c->enabled())
      if (auto* h = dynamic_cast<H*>(c.get())) hs.push_back(h);
  for (H* h : hs) f(*h);
  return !hs.empty();
}

// Executes on the nearest handler up the hierarchy; returns the object that handled it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
  GameObject* target = GetEventHandler<H>(go);
  if (target) Execute<H>(target, f);
  return target;
}

}  // namespace eng::ui
