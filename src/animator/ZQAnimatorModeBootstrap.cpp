#include "animator/ZQAnimatorModeBootstrap.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/ui/UiEventSystem.h"

void ZQAnimatorModeBootstrap::Install() {
  if (_instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQAnimatorModeBootstrap>();
}

void ZQAnimatorModeBootstrap::EnsureEventSystem() {
  if (eng::ui::EventSystem::current()) return;
  auto* go = eng::GameObject::Create("EventSystem");
  go->AddComponent<eng::ui::EventSystem>();
  go->AddComponent<eng::ui::StandaloneInputModule>();
  eng::Engine::current().DontDestroyOnLoad(go);
}

void ZQAnimatorModeBootstrap::Awake() {
  if (!eng::ClaimSingleton(_instance, this)) return;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  listener_ = e.AddSceneLoadedListener([](const std::string&, eng::LoadSceneMode) { EnsureEventSystem(); });
  EnsureEventSystem();
}

void ZQAnimatorModeBootstrap::OnDestroy() {
  if (_instance != this) return;
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(listener_);
  _instance = nullptr;
}
