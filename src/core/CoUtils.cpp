/*
 * Each timer is an entry in activeOps plus one routine that counts it down. The duration calls
 * only edit the entry, and the routine acts on the change at its next step. A finished entry is
 * removed by its routine, so a stopped timer stays in the map until then. CancelAll instead clears
 * the whole map and raises generation_, which retires the routines started before it.
 */
#include "core/CoUtils.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

CoUtils* CoUtils::_inst = nullptr;

CoUtils* CoUtils::instance() {
  if (_inst && !_inst->pendingDestroy()) return _inst;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  return go->AddComponent<CoUtils>();
}

void CoUtils::Awake() {
  // A duplicate that fails the claim adds no listener, so its id stays 0 and OnDestroy skips the
  // removal.
  if (!eng::ClaimSingleton(_inst, this)) return;
  sceneListener_ = eng::Engine::current().AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode mode) {
    if (mode == eng::LoadSceneMode::Single) CancelAll();  // a new active scene
  });
}

void CoUtils::OnDestroy() {
  if (sceneListener_) {
    if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
  }
  eng::ReleaseSingleton(_inst, this);
}

// The id and action are taken by value because the routine outlives the call that started it. A
// duration of 3 runs the action three times, with 3, 2 and 1 left, and the next step finds 0 and
// erases the entry.
eng::Routine CoUtils::TimedOp(std::string id, std::function<void()> action, uint64_t generation) {
  bool first = true;
  while (true) {
    // Without this test an old routine could find a new entry under the same id and count it down
    // a second time.
    if (generation != generation_) co_return;
    // Looked up afresh at each step, since the action or other callers may have changed the map
    // meanwhile.
    auto it = activeOps.find(id);
    if (it == activeOps.end()) co_return;
    if (!first) it->second.remaining -= 1;
    first = false;
    if (!(it->second.remaining > 0)) {
      activeOps.erase(it);
      co_return;
    }
    if (action) {
      ++actionDepth_;
      // The destructor lowers the depth even when the action throws.
      struct Depth { int& d; ~Depth() { --d; } } guard{actionDepth_};
      action();  // an action that throws ends the routine; its entry stays
    }
    co_await eng::WaitSeconds(1);
  }
}

void CoUtils::DoTimedOp(const std::string& id, std::function<void()> action, float duration) {
  CoUtils* c = instance();
  // A running id keeps its first action; the one passed now is dropped.
  if (auto it = c->activeOps.find(id); it != c->activeOps.end()) {
    it->second.remaining += duration;
    // maxHad follows the highest remaining time, not the sum: 10 seconds run down to 4 and
    // extended by 5 leave 9, and the peak stays 10.
    if (it->second.remaining > it->second.maxHad) it->second.maxHad = it->second.remaining;
    return;
  }
  c->activeOps[id] = TimedOpState{duration, duration};
  c->StartRoutine(c->TimedOp(id, std::move(action), c->generation_));
}

bool CoUtils::AddDuration(const std::string& id, float delta) {
  auto& ops = instance()->activeOps;
  auto it = ops.find(id);
  if (it == ops.end()) return false;
  it->second.remaining += delta;
  if (it->second.remaining > it->second.maxHad) it->second.maxHad = it->second.remaining;
  return true;
}

bool CoUtils::SetDuration(const std::string& id, float duration) {
  auto& ops = instance()->activeOps;
  auto it = ops.find(id);
  if (it == ops.end()) return false;
  it->second.remaining = duration;
  if (duration > it->second.maxHad) it->second.maxHad = duration;
  return true;
}

bool CoUtils::ReduceDuration(const std::string& id, float amount) {
  auto& ops = instance()->activeOps;
  auto it = ops.find(id);
  if (it == ops.end()) return false;
  it->second.remaining -= amount;
  if (it->second.remaining < 0) it->second.remaining = 0;
  return true;
}

// DurationOf reads 0 at once, but the id still counts as running until the routine's next step. A
// DoTimedOp before that revives it with the old action.
bool CoUtils::Stop(const std::string& id) {
  auto& ops = instance()->activeOps;
  auto it = ops.find(id);
  if (it == ops.end()) return false;
  it->second.remaining = 0;
  return true;
}

float CoUtils::DurationOf(const std::string& id) {
  auto& ops = instance()->activeOps;
  auto it = ops.find(id);
  return it == ops.end() ? 0.0f : it->second.remaining;
}

float CoUtils::HighestDurationOf(const std::string& id) {
  auto& ops = instance()->activeOps;
  auto it = ops.find(id);
  return it == ops.end() ? 0.0f : it->second.maxHad;
}

void CoUtils::CancelAll() {
  CoUtils* c = instance();
  ++c->generation_;
  c->activeOps.clear();
  // A routine whose action is running now (a heal from inside an effect)
  // cannot be torn down under itself; it ends at its next step instead.
  if (c->actionDepth_ == 0) c->StopAllRoutines();
}
