/*
 * Runs the frame loop and owns the scenes, clock, component lists and queues that the loop works
 * through. A frame advances the clock, carries out queued scene loads, starts new components, runs
 * fixed steps, then updates, invokes, routines, rendering and finally destruction. New components
 * wait in added_ until a merge, and removed ones leave null slots, so lists keep their positions
 * while callbacks run. Most changes asked for during a frame are therefore queued and applied at a
 * fixed point. One engine may exist at a time, reached through g_engine.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "engine/core/Files.h"
#include "engine/core/HeapPages.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Statics.h"

namespace eng {

namespace {
// Set early in the constructor and cleared last in the destructor, so code run by either can still
// reach the engine.
Engine* g_engine = nullptr;
bool g_unloading = false;

// The map is built on first use, so scenes can be registered from static initialisers in other
// source files, whatever order those run in. InstallerRegistry works the same way.
std::map<std::string, Engine::SceneBuilder>& SceneRegistry() {
  static std::map<std::string, Engine::SceneBuilder> r;
  return r;
}
// Identified by name and phase together; the same name may appear once in each phase.
struct Installer {
  InstallerPhase phase;
  std::string name;
  std::function<void()> fn;
};
std::vector<Installer>& InstallerRegistry() {
  static std::vector<Installer> r;
  return r;
}

// Confines a std::exception to the one callback that threw it: it is logged with the component's
// name and the dispatch loop goes on. Exceptions of other types pass through.
template <class F>
void SafeCall(const char* what, Component* c, F&& f) {
  try {
    f();
  } catch (const std::exception& ex) {
    Log::Exception(std::string(what) + " of " + (c && c->gameObject() ? c->name() : "?") + ": " + ex.what());
  }
}
}  // namespace

Engine::Engine(EngineConfig cfg) : cfg_(std::move(cfg)) {
  if (g_engine) {
    std::fprintf(stderr, "eng::Engine: a second engine was created while one exists\n");
    std::abort();
  }
  g_engine = this;
  Log::SetMainThread();
  clock_.fixedDeltaTime = cfg_.fixedDeltaTime;
  clock_.maximumDeltaTime = cfg_.maximumDeltaTime;
  // The folders are set before the cleanup and the preference store below, which both ask for
  // DataDir().
  if (!cfg_.dataDir.empty()) Files::SetDataDir(cfg_.dataDir);
  if (!cfg_.assetsDir.empty()) Files::SetAssetsDir(cfg_.assetsDir);
  // A configured seed makes runs repeatable; otherwise each run is seeded from the system's random
  // source.
  random_.Seed(cfg_.seedSet ? cfg_.seed : static_cast<uint32_t>(std::random_device{}()));
  routines_ = std::make_unique<RoutineRunner>();
  // Temporaries of writes that died with their process would otherwise stay
  // until the same file is written again.
  Files::RemoveStaleTemporaries(Files::DataDir());
  prefs_ = std::make_unique<PreferenceStore>(Files::DataDir() / "prefs.json");
  prefs_->Load();
  // Kept apart from scenes_, so a Single load, which destroys what scenes_ holds, does not touch
  // it.
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent_->persistent_ = true;
  scenes_.push_back(std::make_unique<Scene>("Untitled"));
  active_ = scenes_.back().get();
  heap_pages::Begin();
}

Engine::~Engine() {
  // Raised before the first hook or OnDestroy, so these can ask IsUnloadingScene() and tell a
  // shutdown from an ordinary destroy.
  g_unloading = true;
  for (auto* s : std::vector<EngineSystem*>(systems_)) s->OnSceneUnloading();
  // Scene objects first, then persistent ones; OnDestroy sees an unloading scene.
  for (auto& s : scenes_) {
    std::vector<GameObject*> roots;
    for (auto& r : s->LiveRoots()) roots.push_back(r.get());
    for (auto* r : roots) DestroyNow(r);
  }
  {
    std::vector<GameObject*> roots;
    for (auto& r : persistent_->LiveRoots()) roots.push_back(r.get());
    for (auto* r : roots) DestroyNow(r);
  }
  scenes_.clear();
  persistent_.reset();
  routines_->Clear();
  // Owned systems are freed while g_engine and systems_ still stand, so a system's destructor can
  // still call RemoveSystem on itself.
  ownedSystems_.clear();
  systems_.clear();
  g_unloading = false;
  g_engine = nullptr;
}

Engine& Engine::current() {
  if (!g_engine) {
    std::fprintf(stderr, "eng::Engine::current(): no engine exists\n");
    std::abort();
  }
  return *g_engine;
}
Engine* Engine::currentOrNull() { return g_engine; }
bool Engine::IsUnloadingScene() { return g_unloading; }

// --- Components ---------------------------------------------------------------

void Engine::RegisterComponent(Component* c) {
  c->sequence_ = nextSequence_++;
  c->addedSlot_ = static_cast<int64_t>(added_.size());
  added_.push_back(c);
  c->ownCallbacks_ = detail::OwnCallbacks(c);
  if (c->ownCallbacks_ & detail::kOwnOnGUI) {
    c->guiSlot_ = static_cast<int64_t>(guiComponents_.size());
    guiComponents_.push_back(c);
    HierarchyChanged();
  }
}

// Slots are nulled, not erased, because this may run from inside a dispatch loop that goes by
// index. Each stored slot is checked to point back at c before it is used, so an outdated index
// cannot clear another component's entry.
void Engine::UnregisterComponent(Component* c) {
  if (c->slot_ >= 0 && c->slot_ < static_cast<int64_t>(components_.size()) && components_[c->slot_] == c)
    components_[c->slot_] = nullptr;
  if (c->addedSlot_ >= 0 && c->addedSlot_ < static_cast<int64_t>(added_.size()) && added_[c->addedSlot_] == c)
    added_[c->addedSlot_] = nullptr;
  if (c->guiSlot_ >= 0 && c->guiSlot_ < static_cast<int64_t>(guiComponents_.size()) &&
      guiComponents_[c->guiSlot_] == c) {
    // This list has no order to keep, so the last entry fills the gap: removing slot 1 of four
    // moves slot 3 there and updates that component's guiSlot_. It also works when c is itself the
    // last.
    guiComponents_[c->guiSlot_] = guiComponents_.back();
    guiComponents_[c->guiSlot_]->guiSlot_ = c->guiSlot_;
    guiComponents_.pop_back();
    HierarchyChanged();
  }
  for (int k = 0; k < kCallLists; ++k) {
    int32_t slot = c->callSlot_[k];
    if (slot >= 0 && static_cast<size_t>(slot) < calls_[k].size() && calls_[k][slot] == c) calls_[k][slot] = nullptr;
    c->callSlot_[k] = -1;
  }
  c->slot_ = c->addedSlot_ = c->guiSlot_ = -1;
  dirtyComponents_ = true;
}

// Drops the null slots, takes in added_ and rebuilds the call lists with their slot indices. It
// moves entries, so it runs before a dispatch loop begins. With nothing added or removed it
// returns at once.
void Engine::MergeComponents() {
  if (!dirtyComponents_ && added_.empty()) return;
  std::erase(components_, nullptr);
  // The list stays sorted by execution order, then by creation: the new
  // components are sorted among themselves and merged in. Each one's order is
  // read once; sequences are unique, so the order is total.
  const size_t kept = components_.size();
  for (Component* c : added_)
    if (c) {
      c->addedSlot_ = -1;
      components_.push_back(c);
    }
  added_.clear();
  if (components_.size() > kept) {
    struct Keyed {
      int order;
      uint64_t sequence;
      Component* c;
      bool operator<(const Keyed& o) const { return order != o.order ? order < o.order : sequence < o.sequence; }
    };
    std::vector<Keyed> keyed;
    keyed.reserve(components_.size());
    for (Component* c : components_) keyed.push_back({c->ExecutionOrder(), c->sequence_, c});
    const auto tail = keyed.begin() + static_cast<std::ptrdiff_t>(kept);
    // The kept part is sorted unless an ExecutionOrder() has changed since the last merge, in
    // which case everything is sorted again. For example, kept (order 0, sequence 1) and (100, 2)
    // with a new (0, 3) merge into sequences 1, 3, 2.
    if (std::is_sorted(keyed.begin(), tail)) {
      std::sort(tail, keyed.end());
      std::inplace_merge(keyed.begin(), tail, keyed.end());
    } else {
      std::sort(keyed.begin(), keyed.end());
    }
    for (size_t i = 0; i < keyed.size(); ++i) components_[i] = keyed[i].c;
  }
  // Compaction and merging shift positions, so the slots UnregisterComponent relies on are all
  // assigned afresh, not only those of new components.
  for (auto& list : calls_) list.clear();
  static constexpr uint8_t kBits[3] = {detail::kOwnFixedUpdate, detail::kOwnUpdate, detail::kOwnLateUpdate};
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    c->slot_ = static_cast<int64_t>(i);
    for (int k = 0; k < 3; ++k) {
      if (c->ownCallbacks_ & kBits[k]) {
        c->callSlot_[k] = static_cast<int32_t>(calls_[k].size());
        calls_[k].push_back(c);
      } else {
        c->callSlot_[k] = -1;
      }
    }
    // A component that was inactive at earlier start rounds is listed again here until it has
    // started.
    if (!c->started_) {
      c->callSlot_[kCallStart] = static_cast<int32_t>(calls_[kCallStart].size());
      calls_[kCallStart].push_back(c);
    } else {
      c->callSlot_[kCallStart] = -1;
    }
  }
  dirtyComponents_ = false;
}

template <class F>
void Engine::ForEachLive(F&& f) {
  MergeComponents();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    // Tested on each turn, because an earlier callback in the same pass may have removed or
    // disabled this component.
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    f(c);
  }
}

// As ForEachLive, over only the components that have the callback: the same
// order, without touching the many that do not.
template <class F>
void Engine::ForEachLiveIn(CallList list, F&& f) {
  MergeComponents();
  const std::vector<Component*>& v = calls_[list];
  for (size_t i = 0; i < v.size(); ++i) {
    // At a thousand bodies the listed components outgrow the caches: the
    // ones a few turns ahead, then their objects, are fetched while this one
    // runs (the list may change during a call, so each turn reads it afresh).
    if (i + 32 < v.size()) __builtin_prefetch(v[i + 32]);
    if (i + 16 < v.size())
      if (const Component* a = v[i + 16]) __builtin_prefetch(a->gameObject_);
    Component* c = v[i];
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    f(c);
  }
}

// Starts, in dispatch order, the components waiting for their start that are
// active now, then forgets the started ones.
void Engine::StartPending() {
  std::vector<Component*>& v = calls_[kCallStart];
  for (size_t i = 0; i < v.size(); ++i) {
    Component* c = v[i];
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    // Set before the call, so a Start that throws is not tried again in the next round.
    c->started_ = true;
    SafeCall("Start", c, [c] { c->Start(); });
  }
  // Closes the gaps in place and keeps the order. Components still waiting get their new index, so
  // UnregisterComponent can find them.
  size_t n = 0;
  for (Component* c : v)
    if (c && !c->started_) {
      c->callSlot_[kCallStart] = static_cast<int32_t>(n);
      v[n++] = c;
    } else if (c) {
      c->callSlot_[kCallStart] = -1;
    }
  v.resize(n);
}

// Runs at most two rounds. What a Start in the second round creates waits for the next call, so
// components that create each other without end cannot hang the frame.
void Engine::RunPendingStarts() {
  MergeComponents();
  // Start may create components; they join at the next merge and start then.
  StartPending();
  if (!added_.empty()) {
    MergeComponents();
    StartPending();
  }
}

// --- Frame -------------------------------------------------------------------

int Engine::PendingFixedSteps(float realDelta) const {
  double dt = std::min<double>(realDelta, clock_.maximumDeltaTime) * clock_.timeScale;
  double acc = clock_.accumulator + dt;
  int n = static_cast<int>(std::floor(acc / clock_.fixedDeltaTime + 1e-9));
  return std::clamp(n, 0, cfg_.maxFixedStepsPerFrame);
}

void Engine::RunFrame() {
  auto now = std::chrono::steady_clock::now();
  // The first frame has no earlier timestamp to measure from, so it counts as a sixtieth of a
  // second.
  double dt = hasLastFrame_ ? std::chrono::duration<double>(now - lastFrame_).count() : 1.0 / 60.0;
  lastFrame_ = now;
  hasLastFrame_ = true;
  RunFrameInternal(dt);
}

void Engine::Step(float realDelta) { RunFrameInternal(realDelta); }

void Engine::RunFrameInternal(double realDelta) {
  // A negative or non-finite delta becomes zero: the frame still runs in full, but time stands
  // still.
  if (realDelta < 0 || !std::isfinite(realDelta)) realDelta = 0;
  Clock& k = clock_;
  k.frameCount++;
  k.realtime += realDelta;
  // After a one-second stall at the default limit, game time moves on by a third of a second,
  // while realtime takes the whole second.
  double unscaled = std::min<double>(realDelta, k.maximumDeltaTime);
  k.unscaledDeltaTime = unscaled;
  k.unscaledTime += unscaled;
  k.deltaTime = unscaled * k.timeScale;
  double frameStart = k.time;
  k.time += k.deltaTime;

  Log::Pump();
  if (!pendingLoads_.empty()) {
    // The queue is moved out first, so a load requested by a builder or listener waits for the
    // next frame instead of changing the vector being walked.
    auto loads = std::move(pendingLoads_);
    for (auto& [name, mode] : loads) DoLoadScene(name, mode);
  }
  // Each hook walks a copy of the list, so a system may add or remove systems from inside it; the
  // change takes effect from the next hook.
  for (auto* s : std::vector<EngineSystem*>(systems_)) s->BeginFrame();
  // Gives new components their Start before their first FixedUpdate.
  RunPendingStarts();

  // Fixed steps: the accumulator holds scaled time not yet simulated.
  k.accumulator += k.deltaTime;
  // The small epsilon keeps a step that rounding has left just short of a whole number, such as
  // 2.9999999999, from slipping to the next frame.
  int steps = static_cast<int>(std::floor(k.accumulator / k.fixedDeltaTime + 1e-9));
  // Time beyond the cap is dropped, not owed. With a time scale of 3 and the default limits, a
  // long frame brings 1 second, or 50 steps; 32 run and about 0.36 seconds are lost.
  if (steps > cfg_.maxFixedStepsPerFrame) {
    steps = cfg_.maxFixedStepsPerFrame;
    k.accumulator = steps * static_cast<double>(k.fixedDeltaTime);
  }
  // The loop overwrites time and deltaTime so that callbacks see the step's values; these copies
  // restore the frame's values afterwards.
  double frameTime = k.time, frameDelta = k.deltaTime;
  for (int i = 0; i < steps; ++i) {
    k.accumulator -= k.fixedDeltaTime;
    k.fixedTime += k.fixedDeltaTime;
    k.fixedStepCount++;
    k.inFixedStep = true;
    // Fixed time may not run ahead of the frame's own time as callbacks see it.
    k.time = std::min(k.fixedTime, frameTime);
    k.deltaTime = k.fixedDeltaTime;
    ForEachLiveIn(kCallFixed, [](Component* c) { SafeCall("FixedUpdate", c, [c] { c->FixedUpdate(); }); });
    for (auto* s : std::vector<EngineSystem*>(systems_)) s->PhysicsStep(k.fixedDeltaTime);
    for (auto* s : std::vector<EngineSystem*>(systems_)) s->AfterPhysicsStep();
    routines_->Resume(WaitKind::FixedStep, k.frameCount, k.fixedStepCount, k.time, k.realtime);
    k.inFixedStep = false;
  }
  // The epsilon above can let a step run a hair early and leave a tiny negative remainder.
  if (k.accumulator < 0) k.accumulator = 0;
  k.time = frameTime;
  k.deltaTime = frameDelta;
  (void)frameStart;

  // Catches components created during the fixed steps, so their Start comes before their first
  // Update.
  RunPendingStarts();
  ForEachLiveIn(kCallUpdate, [](Component* c) { SafeCall("Update", c, [c] { c->Update(); }); });
  RunInvokes();
  routines_->Resume(WaitKind::NextFrame, k.frameCount, k.fixedStepCount, k.time, k.realtime);
  ForEachLiveIn(kCallLate, [](Component* c) { SafeCall("LateUpdate", c, [c] { c->LateUpdate(); }); });

  for (auto* s : std::vector<EngineSystem*>(systems_)) s->Render();
  for (auto* s : std::vector<EngineSystem*>(systems_)) s->GUI();
  routines_->Resume(WaitKind::EndOfFrame, k.frameCount, k.fixedStepCount, k.time, k.realtime);
  for (auto* s : std::vector<EngineSystem*>(systems_)) s->EndFrame();
  // Destruction comes after the rendering, end-of-frame routines and EndFrame hooks, so an object
  // passed to Destroy during the frame stays in memory through all of them.
  RunDestroys(false);
  heap_pages::AdviseGrowth();
}

// --- Invokes -------------------------------------------------------------------

void Engine::ScheduleInvoke(Component* c, std::string method, float delay, float rate) {
  // Due times are in scaled time, so a time scale of 0 holds invokes back. A negative delay counts
  // as 0, and a rate of 0 or less means a single call.
  invokes_.push_back({Handle<Component>(c), std::move(method), clock_.time + std::max(0.0f, delay), rate});
}

// An empty method name matches every invoke of the component.
void Engine::CancelInvokes(Component* c, const std::string& method) {
  std::erase_if(invokes_, [&](const InvokeEntry& e) {
    return e.target.get() == c && (method.empty() || e.method == method);
  });
}

bool Engine::HasInvokes(const Component* c, const std::string& method) const {
  for (auto& e : invokes_)
    if (e.target.get() == c && (method.empty() || e.method == method)) return true;
  return false;
}

// Due entries are copied out before any is delivered, because the called method may schedule or
// cancel invokes and so change invokes_. An invoke whose component is inactive or disabled when
// due is skipped, not postponed.
void Engine::RunInvokes() {
  if (invokes_.empty()) return;
  std::vector<InvokeEntry> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (!it->target) { it = invokes_.erase(it); continue; }
    if (it->when <= clock_.time) {
      due.push_back(*it);
      if (it->rate > 0) {
        // Counts from the planned time, not the present one, so lateness does not add up: due at
        // 1.0 with rate 0.5 and run at 1.02, it is next due at 1.5. A repeating invoke fires at
        // most once per frame.
        it->when += it->rate;
        ++it;
      } else {
        it = invokes_.erase(it);
      }
    } else {
      ++it;
    }
  }
  for (auto& e : due) {
    Component* c = e.target.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (!c->DeliverMessage(e.method, {}))
      Log::Warning("Trying to Invoke method: " + c->name() + "." + e.method + " couldn't be called.");
  }
}

// --- Destroy -------------------------------------------------------------------

void Engine::MarkTree(GameObject* go) {
  go->pendingDestroy_ = true;
  for (auto& ch : go->children_) MarkTree(ch.get());
}

void Engine::KillTree(GameObject* go) {
  go->MarkDead();
  for (auto& ch : go->children_) KillTree(ch.get());
}

// Only queues the object; RunDestroys does the work. Without a delay the object and its subtree
// are marked at once, and repeated calls are ignored. With a delay nothing is marked, so the
// object can still be found until its time comes.
void Engine::Destroy(Object* o, float delay) {
  if (!o || !g_engine) return;
  if (delay <= 0) {
    if (o->pendingDestroy_) return;
    o->pendingDestroy_ = true;
    // A component marked for destruction is no longer found by GetComponent.
    if (auto* c = dynamic_cast<Component*>(o); c && c->gameObject_) c->gameObject_->ForgetLookups();
    if (auto* go = dynamic_cast<GameObject*>(o)) MarkTree(go);
  }
  g_engine->destroys_.push_back({Handle<Object>(o), g_engine->clock_.time + std::max(0.0f, delay)});
}

void Engine::DestroyImmediate(Object* o) {
  if (o && g_engine) g_engine->DestroyNow(o);
}

void Engine::RunDestroys(bool all) {
  // OnDestroy may queue further destroys, which the next round picks up in the same frame. After
  // eight rounds the rest stay in destroys_ for the next frame, so an endless chain cannot block
  // this one.
  for (int guard = 0; guard < 8 && !destroys_.empty(); ++guard) {
    // Split in one pass (erasing one by one made destroying N objects quadratic).
    std::vector<PendingDestroy> now, later;
    for (auto& d : destroys_) {
      if (!d.target) continue;
      (all || d.when <= clock_.time ? now : later).push_back(std::move(d));
    }
    destroys_.swap(later);
    if (now.empty()) break;
    // The handle is read again just before use, since destroying a parent earlier in this list may
    // already have taken the object with it.
    for (auto& d : now)
      if (Object* o = d.target.get()) DestroyNow(o);
  }
}

// Both flags are cleared before their callbacks, so a nested teardown of the same component does
// not repeat them. Unregistering comes last, when no more callbacks are due.
void Engine::TearDown(Component* c) {
  // OnDisable for what was enabled, then OnDestroy for what had awoken.
  if (c->routinesStarted_) routines_->StopAll(c);
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    SafeCall("OnDisable", c, [c] { c->OnDisable(); });
  }
  if (c->awoken_) {
    c->awoken_ = false;
    SafeCall("OnDestroy", c, [c] { c->OnDestroy(); });
  }
  c->MarkDead();
  UnregisterComponent(c);
}

// Tears down an object's own components before those of its children. Nothing is unlinked or freed
// yet, so OnDestroy still sees the hierarchy in place. Indices are used because a callback may
// lengthen the lists.
void Engine::DestroyObjectTree(GameObject* go) {
  for (size_t i = 0; i < go->components_.size(); ++i) TearDown(go->components_[i].get());
  for (size_t i = 0; i < go->children_.size(); ++i) DestroyObjectTree(go->children_[i].get());
}

// For an object the order is: callbacks for the whole tree, mark all of it dead, unlink it from
// its parent or scene, then free it. An object whose life record is already cleared returns early,
// so a second request does nothing.
void Engine::DestroyNow(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    if (!go->life()->object) return;
    DestroyObjectTree(go);
    KillTree(go);
    // Takes ownership out of the owning list, so the memory is freed only after the list is
    // consistent again. Children go with it, as their parent owns them.
    std::unique_ptr<GameObject> holder;
    if (go->parent_) {
      auto& list = go->parent_->children_;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == go) { holder = std::move(*it); list.erase(it); break; }
      HierarchyChanged();
    } else {
      holder = DetachRoot(go);
    }
    holder.reset();
    return;
  }
  if (auto* c = dynamic_cast<Component*>(o)) {
    if (!c->life()->object) return;
    TearDown(c);
    GameObject* go = c->gameObject_;
    if (!go) return;
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == c) { list.erase(it); break; }
    go->ForgetLookups();
  }
}

// --- Scenes ----------------------------------------------------------------------

void Engine::AddRoot(GameObject* go, Scene* scene) {
  if (!scene) scene = active_;
  go->scene_ = scene;
  go->parent_ = nullptr;
  go->RefreshActiveInHierarchy();
  go->rootSlot_ = scene->roots_.size();
  scene->roots_.emplace_back(go);
  go->siblingKey_ = GameObject::NewSiblingKey();
  HierarchyChanged();
}

// Hands ownership to the caller and leaves a null hole, so index loops over the roots keep their
// place; LiveRoots closes holes later. Returns null if the object is not a root of its scene.
std::unique_ptr<GameObject> Engine::DetachRoot(GameObject* go) {
  Scene* s = go->scene_;
  if (!s) return nullptr;
  auto& roots = s->roots_;
  // The stored slot usually gives the position directly; if it does not match, a search through
  // the list takes over.
  size_t i = go->rootSlot_;
  if (i >= roots.size() || roots[i].get() != go) {
    i = 0;
    while (i < roots.size() && roots[i].get() != go) ++i;
    if (i == roots.size()) return nullptr;
  }
  auto holder = std::move(roots[i]);
  if (i + 1 == roots.size()) roots.pop_back();
  else ++s->rootHoles_;
  go->scene_ = nullptr;
  HierarchyChanged();
  return holder;
}

void Engine::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  while (go->parent_) go = go->parent_;  // only roots can persist; the engine moves the root
  if (go->scene_ == persistent_.get()) return;
  auto holder = DetachRoot(go);
  if (!holder) return;
  // AddRoot wraps the raw pointer in an owner of its own, so this one must let go or the object
  // would be freed twice.
  holder.release();
  AddRoot(go, persistent_.get());
}

void Engine::RegisterScene(const std::string& name, SceneBuilder b) { SceneRegistry()[name] = std::move(b); }
bool Engine::HasScene(const std::string& name) { return SceneRegistry().count(name) > 0; }

void Engine::LoadScene(const std::string& name, LoadSceneMode mode) { pendingLoads_.emplace_back(name, mode); }
void Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode) { DoLoadScene(name, mode); }

std::vector<Scene*> Engine::loadedScenes() const {
  std::vector<Scene*> v;
  for (auto& s : scenes_) v.push_back(s.get());
  return v;
}

void Engine::DoLoadScene(const std::string& name, LoadSceneMode mode) {
  // Looked up before anything is unloaded, so an unknown name leaves the current scenes as they
  // were.
  auto it = SceneRegistry().find(name);
  if (it == SceneRegistry().end()) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered.");
    return;
  }
  if (mode == LoadSceneMode::Single) {
    g_unloading = true;
    for (auto* s : std::vector<EngineSystem*>(systems_)) s->OnSceneUnloading();
    for (auto& s : scenes_) {
      std::vector<GameObject*> roots;
      for (auto& r : s->LiveRoots()) roots.push_back(r.get());
      for (auto* r : roots) DestroyNow(r);
    }
    scenes_.clear();
    HierarchyChanged();
    g_unloading = false;
    // Delayed invokes and destroys of the old scene's objects are void now.
    std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.target; });
  }
  scenes_.push_back(std::make_unique<Scene>(name));
  Scene* scene = scenes_.back().get();
  HierarchyChanged();
  // After a Single load active_ still points at a freed scene, so it is replaced before being
  // saved as prevActive. An Additive load switches it only while the builder runs.
  if (mode == LoadSceneMode::Single) active_ = scene;
  Scene* prevActive = active_;
  active_ = scene;  // objects the builder creates belong to the new scene
  try {
    it->second(*scene);
  } catch (const std::exception& ex) {
    Log::Exception("Scene '" + name + "' builder failed: " + ex.what());
  }
  if (mode == LoadSceneMode::Additive) active_ = prevActive;
  clock_.levelLoadTime = clock_.time;
  // A copy, so a listener may add or remove listeners, itself included, while being called.
  auto listeners = sceneListeners_;
  for (auto& [id, l] : listeners) {
    try {
      l(name, mode);
    } catch (const std::exception& ex) {
      Log::Exception(std::string("sceneLoaded listener failed: ") + ex.what());
    }
  }
}

int Engine::AddSceneLoadedListener(SceneLoadedListener l) {
  int id = nextListenerId_++;
  sceneListeners_.emplace_back(id, std::move(l));
  return id;
}

void Engine::RemoveSceneLoadedListener(int id) {
  std::erase_if(sceneListeners_, [id](auto& p) { return p.first == id; });
}

// --- Installers -------------------------------------------------------------------

void Engine::AddInstaller(InstallerPhase phase, std::string name, std::function<void()> fn) {
  auto& r = InstallerRegistry();
  // Adding the same name and phase again swaps the function but keeps the original place in the
  // running order.
  for (auto& i : r)
    if (i.name == name && i.phase == phase) { i.fn = std::move(fn); return; }
  r.push_back({phase, std::move(name), std::move(fn)});
}

void Engine::Boot(const std::string& firstScene) {
  auto run = [](InstallerPhase ph) {
    // The registry is copied afresh for each phase: an installer may add others for a later phase
    // and they still run, while additions to the phase in progress do not join it.
    for (auto& i : std::vector<Installer>(InstallerRegistry()))
      if (i.phase == ph) {
        try {
          i.fn();
        } catch (const std::exception& ex) {
          Log::Exception("Installer " + i.name + " failed: " + ex.what());
        }
      }
  };
  run(InstallerPhase::Registration);
  run(InstallerPhase::BeforeFirstScene);
  DoLoadScene(firstScene, LoadSceneMode::Single);
  run(InstallerPhase::AfterFirstScene);
}

// --- Objects & systems ---------------------------------------------------------------

void Engine::ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) const {
  // Visits a parent before its children. Without includeInactive, an object that is itself
  // switched off hides its whole subtree.
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    if (!includeInactive && !g->activeSelf()) return;
    fn(g);
    for (size_t i = 0; i < g->children_.size(); ++i) walk(g->children_[i].get());
  };
  // By index, skipping holes: fn may remove roots as it goes.
  auto walkRoots = [&](const Scene& s) {
    const auto& roots = s.LiveRoots();
    for (size_t i = 0; i < roots.size(); ++i)
      if (GameObject* r = roots[i].get()) walk(r);
  };
  for (auto& s : scenes_) walkRoots(*s);
  walkRoots(*persistent_);
}

void Engine::AddSystem(EngineSystem* s) {
  if (std::find(systems_.begin(), systems_.end(), s) != systems_.end()) return;
  systems_.push_back(s);
  // A stable sort keeps systems of equal order in the sequence they were added. SystemOrder() is
  // read only here, so a later change to it has no effect until another system is added.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->SystemOrder() < b->SystemOrder(); });
}

void Engine::RemoveSystem(EngineSystem* s) { std::erase(systems_, s); }

void Engine::SetApplicationPaused(bool paused) {
  paused_ = paused;
  // There is no call list for this callback, so the pass goes over all components that have
  // started and are active.
  ForEachLive([paused](Component* c) { SafeCall("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); }); });
}

void Engine::SetApplicationFocus(bool focused) {
  focused_ = focused;
  ForEachLive([focused](Component* c) { SafeCall("OnApplicationFocus", c, [&] { c->OnApplicationFocus(focused); }); });
}

// --- Scene -------------------------------------------------------------------------

Scene::~Scene() = default;

// Closes the holes left by DetachRoot, keeping the order and correcting rootSlot_. Roots A, null,
// C become A, C, with C's slot going from 2 to 1. Positions may shift here, so an index taken
// before the call may not hold after it.
std::vector<std::unique_ptr<GameObject>>& Scene::LiveRoots() const {
  if (rootHoles_ == 0) return roots_;
  size_t n = 0;
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i]) {
      roots_[i]->rootSlot_ = n;
      if (i != n) roots_[n] = std::move(roots_[i]);
      ++n;
    }
  roots_.resize(n);
  rootHoles_ = 0;
  return roots_;
}

}  // namespace eng
