/*
 * Turns an open pause screen into stopped game time. Each frame Update asks PauseScreenOpen and
 * hands the answer to Advance, which moves Progress and sets or clears Frozen; LateUpdate then
 * repeats the zero scale. One instance outlives scene changes, so a scene load, a disable or a
 * destroy goes through ResetPause to leave no frozen time behind.
 */
#include "port/frontend/ZQNativePauseState.h"

#include <algorithm>

#include "additions/ZQSelfDestructController.h"
#include "body/Body.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "port/frontend/ZQSevenSettingsRouter.h"
#include "world/WorldGeneration.h"

ZQNativePauseState* ZQNativePauseState::instance = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQNativePauseState", [] { ZQNativePauseState::instance = nullptr; });
  return true;
}();
}  // namespace

void ZQNativePauseState::Install() {
  (void)kReset;
  if (instance) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  instance = go->AddComponent<ZQNativePauseState>();
}

void ZQNativePauseState::ForceResume() {
  if (instance) instance->ResetPause();
}

bool ZQNativePauseState::PauseScreenOpen() {
  PlayerCamera* cam = PlayerCamera::main;
  if (!cam || !cam->body || !cam->body->alive() || cam->didDeathScreen) return false;
  if (ZQSelfDestructController::IsActive()) return false;
  WorldGeneration* w = WorldGeneration::world;
  if (!w || w->generatingWorld) return false;
  // The brightness panel counts whoever opened it; the settings window counts only when the pause
  // menu is its caller.
  if (cam->brightnessPanel && cam->brightnessPanel->activeSelf()) return true;
  return ZQSevenSettingsCompatMenu::IsOpen() && ZQSevenSettingsRouter::Caller == ZQSettingsCaller::PauseMenu;
}

void ZQNativePauseState::ResetPause() {
  if (Frozen) eng::Time::SetTimeScale(1);
  Frozen = false;
  Progress = 0;
}

// Full opening takes 1 / 1.66, about 0.6 seconds. With dt 0.1 a step is 0.166, so the seventh step
// reaches 1 and freezes; the first closing step that brings Progress below 1 thaws at once.
void ZQNativePauseState::Advance(bool open, bool singlePlayer, float dt) {
  const float step = std::max(dt, 0.0f) * kOpenSpeed;
  Progress = open ? std::min(1.0f, Progress + step) : std::max(0.0f, Progress - step);
  if (Progress >= 1 && singlePlayer) {
    Frozen = true;
    eng::Time::SetTimeScale(0);
  } else if (Frozen) {
    Frozen = false;
    eng::Time::SetTimeScale(1);
  }
}

void ZQNativePauseState::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
}

void ZQNativePauseState::OnEnable() {
  if (instance != this || sceneListener_ >= 0) return;
  sceneListener_ =
      eng::Engine::current().AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) { ResetPause(); });
}

void ZQNativePauseState::OnDisable() {
  // The listener captures this, so it must go before the component does; the engine itself may
  // already be gone.
  if (sceneListener_ >= 0)
    if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  sceneListener_ = -1;
  ResetPause();
}

void ZQNativePauseState::OnDestroy() {
  if (instance != this) return;
  ResetPause();
  instance = nullptr;
}

void ZQNativePauseState::Update() {
  if (instance != this) return;
  bool open = false;
  // A test that throws leaves open false, so Advance heads toward closed and thaws time.
  try {
    open = PauseScreenOpen();
  } catch (...) {
  }
  // Unscaled time is needed: scaled time stands still at scale 0, so Progress could never fall
  // again.
  Advance(open, !ZQMultiplayerState::Enabled, eng::Time::unscaledDeltaTime());
}

void ZQNativePauseState::LateUpdate() {
  // No other component's change of the time scale survives a frozen frame.
  if (Frozen) eng::Time::SetTimeScale(0);
}
