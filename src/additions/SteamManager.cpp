/*
 * Forwards achievement reports to the local store and keeps one persistent holder object, created
 * on demand and tracked through a static pointer that Awake sets and OnDestroy clears.
 */
#include "additions/SteamManager.h"

#include "additions/ZQAchievements.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

SteamManager* SteamManager::instance = nullptr;
bool SteamManager::disableAchievements = false;

namespace {
// Exists for its initialiser, which registers the reset of both statics at program start.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("SteamManager", [] {
    SteamManager::disableAchievements = false;
    SteamManager::instance = nullptr;
  });
  return true;
}();
}  // namespace

// The disable switch is not tested here; Unlock tests it, so force can override it.
void SteamManager::TryUnlockAchievement(const std::string& id, bool force) { ZQAchievements::Unlock(id, force); }

bool SteamManager::HasAchievement(const std::string& name) { return ZQAchievements::Has(name); }

void SteamManager::CheckInstance() {
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<SteamManager>();
}

void SteamManager::Awake() {
  instance = this;
  if (eng::Engine* e = eng::Engine::currentOrNull()) e->DontDestroyOnLoad(gameObject());
}

void SteamManager::OnDestroy() {
  // A holder that has already been replaced must not clear the pointer to its successor.
  if (instance == this) instance = nullptr;
}
