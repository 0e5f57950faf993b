#pragma once
// Base class of every behaviour attached to a GameObject. The engine calls the
// virtual callbacks in the order documented in docs/ARCHITECTURE.md.
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class Component;

namespace detail {
// The component whose default Stay callback ran last: the physics dispatch
// learns from it which classes do not listen and stops sending them Stay.
inline const Component* stayDefaultReached = nullptr;
// Which of the frame's callbacks the component's type has of its own (those
// without one need no call): bits of CallbackBit.
enum CallbackBit : uint8_t { kOwnFixedUpdate = 1, kOwnUpdate = 2, kOwnLateUpdate = 4, kOwnOnGUI = 8 };
uint8_t OwnCallbacks(Component* c);
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Lower runs earlier within each callback phase; ties keep creation order.
  virtual int ExecutionOrder() const { return 0; }

  // --- Callbacks -----------------------------------------------------------
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnGUI() {}
  virtual void OnWillRenderObject() {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  // An override need not (and should not) call the default Stay callbacks.
  virtual void OnCollisionStay2D(const Collision2D&) { detail::stayDefaultReached = this; }
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerStay2D(Collider2D*) { detail::stayDefaultReached = this; }
  virtual void OnTriggerExit2D(Collider2D*) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  // Engine::IsUnloadingScene() tells whether this comes from a scene unload.
  virtual void OnDestroy() {}

  // --- Routines --------------------------------------------------------------
  // Runs the routine at once up to its first wait; it stops with this
  // component (destroyed, or its object deactivated).
  RoutineHandle StartRoutine(Routine r);
  void StopRoutine(RoutineHandle h);
  void StopAllRoutines();

  // --- Messages --------------------------------------------------------------
  using MessageHandler = std::function<void(const std::any&)>;
  // Registers the handler for a message name ("AnimalHit", "OnUse", ...).
  void HandleMessage(std::string name, MessageHandler h);
  bool HandlesMessage(std::string_view name) const;
  bool DeliverMessage(std::string_view name, const std::any& value);
  // Invokes this component's handler for `method` after `delay` scaled seconds.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float rate);
  void CancelInvoke(const std::string& method = "");
  bool IsInvoking(const std::string& method = "") const;

  // --- Conveniences ----------------------------------------------------------
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  // A routine was started on it: only then is there any to stop (most
  // components never start one, and the lookup misses the caches in bulk).
  bool routinesStarted_ = false;
  uint64_t sequence_ = 0;
  int64_t slot_ = -1;       // index in the engine's dispatch list
  int64_t addedSlot_ = -1;  // index in the engine's list of components added this frame
  int64_t guiSlot_ = -1;    // index in the engine's list of components with an OnGUI
  uint8_t ownCallbacks_ = 0;  // detail::CallbackBit
  // Index in each of the engine's per-callback lists (fixed, update, late, not yet started).
  int32_t callSlot_[4] = {-1, -1, -1, -1};
  std::vector<std::pair<std::string, MessageHandler>> handlers_;
};

}  // namespace eng
