#pragma once
// The engine: owns scenes, objects, the clock, the global random generator,
// the preference store and the registered systems, and runs the frame.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace eng {

class PreferenceStore;
class RoutineRunner;

// A module that takes part in the frame (physics, rendering, GUI, input, network).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}                 // after the clock advanced: input polling
  virtual void PhysicsStep(float /*dt*/) {}    // after FixedUpdate callbacks, once per step
  virtual void AfterPhysicsStep() {}           // contact and trigger dispatch
  virtual void Render() {}                     // visibility callbacks and drawing
  virtual void GUI() {}                        // immediate-mode GUI pass
  virtual void EndFrame() {}                   // after end-of-frame routines (capture, flush)
  virtual void OnSceneUnloading() {}
  // Systems run in ascending order within each hook.
  virtual int SystemOrder() const { return 0; }
};

struct EngineConfig {
  std::filesystem::path dataDir;        // persistent data folder
  std::filesystem::path assetsDir;      // shipped data (defaults to the source data/)
  bool headless = true;
  uint32_t seed = 0;
  bool seedSet = false;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int maxFixedStepsPerFrame = 32;  // beyond the maximum delta's worth at the default step
};

enum class InstallerPhase { BeforeFirstScene, AfterFirstScene, Registration };

class Engine {
 public:
  explicit Engine(EngineConfig cfg = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();        // aborts if none
  static Engine* currentOrNull();
  const EngineConfig& config() const { return cfg_; }
  bool headless() const { return cfg_.headless; }

  // --- Frames ------------------------------------------------------------------
  // One frame with `realDelta` seconds of real time passed (manual clock).
  void Step(float realDelta);
  void StepFrames(int n, float realDelta = 1.0f / 60.0f) { for (int i = 0; i < n; ++i) Step(realDelta); }
  // One frame timed by the system clock.
  void RunFrame();
  // Physics steps the next frame of `realDelta` would run.
  int PendingFixedSteps(float realDelta) const;

  // --- Scenes ------------------------------------------------------------------
  using SceneBuilder = std::function<void(Scene&)>;
  using SceneLoadedListener = std::function<void(const std::string& name, LoadSceneMode mode)>;
  static void RegisterScene(const std::string& name, SceneBuilder b);
  static bool HasScene(const std::string& name);
  // Carried out at the start of the next frame (the engine's rule); LoadSceneNow at once.
  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  void LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  Scene* activeScene() const { return active_; }
  std::vector<Scene*> loadedScenes() const;
  int AddSceneLoadedListener(SceneLoadedListener l);
  void RemoveSceneLoadedListener(int id);
  static bool IsUnloadingScene();
  void DontDestroyOnLoad(GameObject* go);
  Scene* persistentScene() const { return persistent_.get(); }

  // --- Installers ----------------------------------------------------------------
  static void AddInstaller(InstallerPhase phase, std::string name, std::function<void()> fn);
  // Runs BeforeFirstScene installers, loads `firstScene`, then AfterFirstScene ones.
  void Boot(const std::string& firstScene);

  // --- Objects --------------------------------------------------------------------
  // Destroys at the frame's destroy point (after `delay` scaled seconds if > 0).
  static void Destroy(Object* o, float delay = 0);
  static void DestroyImmediate(Object* o);
  template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  template <class T> static T* FindObjectOfType(bool includeInactive = false);
  void ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive = true) const;
  // Every live component whose type has an OnGUI of its own, in hierarchy
  // order (the order ForEachObject visits them), active or not. Re-sorted only
  // after the hierarchy changed.
  const std::vector<Component*>& GuiComponentsInOrder();

  // --- Systems --------------------------------------------------------------------
  void AddSystem(EngineSystem* s);
  void RemoveSystem(EngineSystem* s);
  // Owned systems live as long as the engine.
  template <class T, class... A> T* AddOwnedSystem(A&&... a) {
    auto p = std::make_unique<T>(std::forward<A>(a)...);
    T* raw = p.get();
    ownedSystems_.push_back(std::move(p));
    AddSystem(raw);
    return raw;
  }
  template <class T> T* GetSystem() const {
    for (auto* s : systems_) if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }

  // --- Application events --------------------------------------------------------
  void SetApplicationPaused(bool paused);
  void SetApplicationFocus(bool focused);
  bool applicationFocused() const { return focused_; }

  // --- Services -----------------------------------------------------------------
  RandomGenerator& random() { return random_; }
  PreferenceStore& prefs() { return *prefs_; }
  RoutineRunner& routines() { return *routines_; }

  // Clock state (read through Time).
  struct Clock {
    double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0;
    double realtime = 0, levelLoadTime = 0, fixedTime = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double accumulator = 0;
  };
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // --- Internal (used by GameObject / Component) -----------------------------------
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void AddRoot(GameObject* go, Scene* scene);
  std::unique_ptr<GameObject> DetachRoot(GameObject* go);
  // An object was added, removed, moved in the hierarchy or reordered.
  void HierarchyChanged() {
    ++hierarchyVersion_;
    Transform::PoseChanged();
  }
  void ScheduleInvoke(Component* c, std::string method, float delay, float rate);
  void CancelInvokes(Component* c, const std::string& method);
  bool HasInvokes(const Component* c, const std::string& method) const;

 private:
  void RunFrameInternal(double realDelta);
  void MergeComponents();
  void RunPendingStarts();
  void RunDestroys(bool all);
  void DestroyNow(Object* o);
  void DestroyObjectTree(GameObject* go);
  static void MarkTree(GameObject* go);  // pending destruction, with its subtree
  static void KillTree(GameObject* go);  // dead, with its subtree
  void TearDown(Component* c);
  void DoLoadScene(const std::string& name, LoadSceneMode mode);
  void RunInvokes();
  template <class F> void ForEachLive(F&& f);

  EngineConfig cfg_;
  Clock clock_;
  RandomGenerator random_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<RoutineRunner> routines_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<std::pair<std::string, LoadSceneMode>> pendingLoads_;
  std::vector<std::pair<int, SceneLoadedListener>> sceneListeners_;
  int nextListenerId_ = 1;
  std::vector<Component*> components_;  // dispatch order; null slots compacted on merge
  std::vector<Component*> added_;
  bool dirtyComponents_ = false;
  uint64_t nextSequence_ = 1;
  // In dispatch order, the components whose type has a FixedUpdate, Update or
  // LateUpdate of its own, and those not yet started; rebuilt on merge, a
  // removed one's slot nulled (Component::callSlot_).
  enum CallList { kCallFixed, kCallUpdate, kCallLate, kCallStart, kCallLists };
  std::vector<Component*> calls_[kCallLists];
  template <class F> void ForEachLiveIn(CallList list, F&& f);
  void StartPending();
  // Components with an OnGUI of their own (unordered; Component::guiSlot_ is the index).
  std::vector<Component*> guiComponents_;
  struct GuiEntry { Component* c; std::vector<uint64_t> key; };
  std::vector<GuiEntry> guiKeys_;
  std::vector<Component*> guiOrder_;
  uint64_t hierarchyVersion_ = 1;
  uint64_t guiOrderVersion_ = 0;
  struct PendingDestroy { Handle<Object> target; double when; };
  std::vector<PendingDestroy> destroys_;
  struct InvokeEntry { Handle<Component> target; std::string method; double when; float rate; };
  std::vector<InvokeEntry> invokes_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
  bool focused_ = true;
  bool paused_ = false;
  std::chrono::steady_clock::time_point lastFrame_{};
  bool hasLastFrame_ = false;
};

template <class T> std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  current().ForEachObject([&](GameObject* g) {
    if (g->pendingDestroy()) return;
    if (!includeInactive && !g->activeInHierarchy()) return;
    for (auto& c : g->components())
      if (!c->pendingDestroy())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }, includeInactive);
  return out;
}
template <class T> T* Engine::FindObjectOfType(bool includeInactive) {
  auto v = FindObjectsOfType<T>(includeInactive);
  return v.empty() ? nullptr : v.front();
}

}  // namespace eng
