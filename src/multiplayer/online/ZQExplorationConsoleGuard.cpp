/*
 * Compares the active scene's name with the last one seen on every update; a change during
 * exploration moves a shared deadline forward, and until it passes each update switches the
 * console off again. A console opened meanwhile is therefore closed at the next update. The object
 * survives scene loads, so the remembered name and the deadline carry over.
 */
#include "multiplayer/online/ZQExplorationConsoleGuard.h"

#include <algorithm>

#include "core/ConsoleScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "multiplayer/online/ZQExplorationClient.h"

ZQExplorationConsoleGuard* ZQExplorationConsoleGuard::instance = nullptr;
float ZQExplorationConsoleGuard::suppressUntil = 0;

namespace {
std::string ActiveSceneName() {
  eng::Scene* s = eng::Engine::current().activeScene();
  return s ? s->name() : std::string();
}
}  // namespace

void ZQExplorationConsoleGuard::RegisterInstallers() {
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQExplorationConsoleGuard.Install", [] {
    if (instance) return;
    eng::GameObject* go = eng::GameObject::Create(ObjectName);
    eng::Engine::current().DontDestroyOnLoad(go);
    go->AddComponent<ZQExplorationConsoleGuard>();
  });
}

void ZQExplorationConsoleGuard::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  // Starting from the current name keeps the first Update from taking the present scene for a
  // change.
  lastScene = ActiveSceneName();
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Statics::RegisterReset("ZQExplorationConsoleGuard", [] {
      instance = nullptr;
      suppressUntil = 0;
    });
  }
}

void ZQExplorationConsoleGuard::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ZQExplorationConsoleGuard::HideConsole() {
  try {
    ConsoleScript* c = ConsoleScript::instance;
    if (!c) c = eng::Engine::FindObjectOfType<ConsoleScript>();
    if (!c) return;
    c->active = false;
    if (c->consoleCanvas) c->consoleCanvas->SetActive(false);
  } catch (...) {
  }
}

void ZQExplorationConsoleGuard::Update() {
  const float now = eng::Time::unscaledTime();
  if (std::string scene = ActiveSceneName(); scene != lastScene) {
    lastScene = scene;
    // A change at 100 s sets the deadline to 145 s, and max keeps an earlier change from
    // shortening it. The name is stored even outside exploration, so starting a session later in
    // the same scene opens no window.
    if (ZQExplorationClient::Active) suppressUntil = std::max(suppressUntil, now + GuardSeconds);
  }
  if (ZQExplorationClient::Active && now <= suppressUntil) HideConsole();
}
