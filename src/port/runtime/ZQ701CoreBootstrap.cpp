/*
 * Removes the named HUD objects and attaches the two medical facades to bodies through one
 * persistent component. Install creates it, Awake claims the static instance and subscribes to
 * scene loads, and LateUpdate repeats the work on a timer. OnDestroy unsubscribes, and only the
 * claimed instance does any of this.
 */
#include "port/runtime/ZQ701CoreBootstrap.h"

#include "body/Body.h"
#include "body/ZQSevenMedicalSystem.h"
#include "body/ZQSevenVenomSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

ZQ701CoreBootstrap* ZQ701CoreBootstrap::instance = nullptr;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQ701CoreBootstrap", [] { ZQ701CoreBootstrap::instance = nullptr; });
  return true;
}();
}  // namespace

void ZQ701CoreBootstrap::Install() {
  // The search covers a component that exists but has not yet claimed the static pointer.
  if (instance || eng::Engine::FindObjectOfType<ZQ701CoreBootstrap>(true)) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  instance = go->AddComponent<ZQ701CoreBootstrap>();
}

void ZQ701CoreBootstrap::RemoveLegacyHudObjects() {
  // Find yields one object per name, so a second copy under the same name waits for a later pass.
  for (const char* name : kLegacyHudNames)
    if (eng::GameObject* go = eng::GameObject::Find(name)) eng::Engine::Destroy(go);
}

void ZQ701CoreBootstrap::BindBodies() {
  for (Body* body : eng::Engine::FindObjectsOfType<Body>(false)) {
    // Called only for its effect on the body, and repeated on the same bodies with every sweep.
    ZQSevenMedicalSystem::For(body);
    ZQSevenVenomSystem::For(body);
  }
}

void ZQ701CoreBootstrap::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  sceneListener_ = e.AddSceneLoadedListener([](const std::string&, eng::LoadSceneMode) {
    RemoveLegacyHudObjects();
    BindBodies();
  });
  RemoveLegacyHudObjects();
}

void ZQ701CoreBootstrap::LateUpdate() {
  if (instance != this) return;
  const float now = eng::Time::unscaledTime();
  if (now < nextSweep) return;
  // Unscaled time keeps the sweeps going while game time is stopped; nextSweep starts at 0, so the
  // first LateUpdate normally binds the bodies that Awake left out.
  nextSweep = now + 2;
  RemoveLegacyHudObjects();
  BindBodies();
}

void ZQ701CoreBootstrap::OnDestroy() {
  if (instance != this) return;
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  instance = nullptr;
}
