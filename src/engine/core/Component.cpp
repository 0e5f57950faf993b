/*
 * Implements the parts of a component that need its object or the engine. Enabling and disabling
 * drive the Awake, OnEnable and OnDisable callbacks here, messages go to handlers stored by name,
 * and routines and delayed invokes are passed to the engine with this component as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineRunner.h"

namespace eng {

Component::~Component() {
  // The engine may already be gone when a component is destroyed, and then there is nothing to
  // unregister from.
  if (Engine* e = Engine::currentOrNull()) {
    if (routinesStarted_) e->routines().StopAll(this);
    e->UnregisterComponent(this);
  }
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // On an inactive object only the flag changes; no callback runs here.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || pendingDestroy()) return;
  if (on) {
    if (!awoken_) {
      // Set before the call, so that an Awake which toggles the component does not run Awake
      // again.
      awoken_ = true;
      Awake();
    }
    // Awake may have changed the state. If it disabled the component, OnEnable is skipped; if it
    // disabled and re-enabled it, the nested call has already delivered OnEnable.
    if (enabled_ && !enabledCalled_) {
      enabledCalled_ = true;
      OnEnable();
    }
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !pendingDestroy();
}

RoutineHandle Component::StartRoutine(Routine r) {
  routinesStarted_ = true;
  return Engine::current().routines().Start(this, std::move(r));
}
void Component::StopRoutine(RoutineHandle h) { Engine::current().routines().Stop(h); }
void Component::StopAllRoutines() { Engine::current().routines().StopAll(this); }

void Component::HandleMessage(std::string name, MessageHandler h) {
  for (auto& [n, fn] : handlers_)
    if (n == name) { fn = std::move(h); return; }
  handlers_.emplace_back(std::move(name), std::move(h));
}

bool Component::HandlesMessage(std::string_view name) const {
  for (auto& [n, fn] : handlers_)
    if (n == name) return true;
  return false;
}

bool Component::DeliverMessage(std::string_view name, const std::any& value) {
  for (auto& [n, fn] : handlers_)
    if (n == name) {
      auto copy = fn;  // the handler may replace itself
      copy(value);
      return true;
    }
  return false;
}

void Component::Invoke(const std::string& method, float delay) {
  Engine::current().ScheduleInvoke(this, method, delay, -1);
}
void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
  Engine::current().ScheduleInvoke(this, method, delay, rate);
}
void Component::CancelInvoke(const std::string& method) { Engine::current().CancelInvokes(this, method); }
bool Component::IsInvoking(const std::string& method) const {
  return Engine::current().HasInvokes(this, method);
}

}  // namespace eng
