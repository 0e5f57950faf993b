/*
 * Keeps one guard object alive across scene loads and, after each load of SampleScene, runs a
 * routine that waits for a special mode to become playable and then clears the darkness once.
 * Apart from that routine, LateUpdate lifts the brightness in each frame in which a special mode
 * is active. A new load replaces a routine still running from the last one.
 */
#include "port/frontend/ZQModeFadeGuard.h"

#include "animator/ZQAnimatorModeState.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/UiGraphic.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "player/DeathScreen.h"
#include "player/GlobalDark.h"
#include "player/PlayerCamera.h"
#include "body/Body.h"
#include "world/WorldGeneration.h"

ZQSpecialModeFadeGuard* ZQSpecialModeFadeGuard::instance = nullptr;

namespace {
void FullBrightness() {
  PlayerCamera* pc = PlayerCamera::main;
  if (!pc || !pc->mainScreenPass) return;
  if (pc->mainScreenPass->HasProperty("_BrightMult")) pc->mainScreenPass->SetFloat("_BrightMult", 1);
}
}  // namespace

void ZQSpecialModeFadeGuard::Install() {
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQSpecialModeFadeGuard>();
}

void ZQSpecialModeFadeGuard::Awake() {
  // A second guard stops here, so it neither registers a listener nor, by the check in OnDestroy,
  // removes the first one's.
  if (!eng::ClaimSingleton(instance, this)) return;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  listener_ = e.AddSceneLoadedListener([this](const std::string& n, eng::LoadSceneMode) { OnSceneLoaded(n); });
  // The listener hears only later loads, so the scene already open is passed in by hand.
  if (e.activeScene()) OnSceneLoaded(e.activeScene()->name());
}

void ZQSpecialModeFadeGuard::OnDestroy() {
  if (instance != this) return;
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(listener_);
  instance = nullptr;
}

bool ZQSpecialModeFadeGuard::IsPlazaPlayable() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return rt && rt->IsRunning() && rt->HasLocalBody() && !rt->IsLoading();
}

bool ZQSpecialModeFadeGuard::SpecialModeActive() { return ZQMultiplayerState::IsPlaza() || ZQAnimatorModeState::Active; }

void ZQSpecialModeFadeGuard::Clear(eng::ui::Graphic* g) {
  if (!g) return;
  g->color.a = 0;
}

void ZQSpecialModeFadeGuard::ForceRelease() {
  for (GlobalDark* d : eng::Engine::FindObjectsOfType<GlobalDark>(true)) d->ForceClear();
  FullBrightness();
  PlayerCamera* pc = PlayerCamera::main;
  // The black timers are reset only for a living body, so a real death keeps its death screen.
  if (pc && pc->body && pc->body->alive() && DeathScreen::main) {
    DeathScreen& ds = *DeathScreen::main;
    ds.timeHasBeenBlack = 0;
    ds.blackAmount = 0;
    // The consciousness fade, the sleep bar and its caption (one colour).
    ds.vignetteColor.a = 0;
    ds.sleepColor.a = 0;
  }
  if (WorldGeneration::world && WorldGeneration::world->loadingObject)
    WorldGeneration::world->loadingObject->SetActive(false);
}

void ZQSpecialModeFadeGuard::OnSceneLoaded(const std::string& name) {
  // A stopped routine never reaches its own last line, so running_ is cleared here.
  if (running_) StopRoutine(routine_);
  running_ = false;
  if (eng::EqualsIgnoreCase(name, "SampleScene")) {
    running_ = true;
    routine_ = StartRoutine(Release());
  }
}

eng::Routine ZQSpecialModeFadeGuard::Release() {
  entered = eng::Time::unscaledTime();
  while (eng::Time::unscaledTime() - entered <= kWindow) {
    if (SpecialModeActive() && PlayerCamera::main && PlayerCamera::main->body) {
      // Past 7 seconds readiness is no longer awaited: with a body that first appears at second 12
      // the release comes at once, while after 15 the routine gives up.
      const bool ready = IsPlazaPlayable() || ZQAnimatorModeState::StudioReady ||
                         eng::Time::unscaledTime() - entered > kReadyAfter;
      if (ready) {
        ForceRelease();
        ++releases;
        break;
      }
    }
    co_await eng::NextFrame();
  }
  running_ = false;
}

void ZQSpecialModeFadeGuard::LateUpdate() {
  if (SpecialModeActive()) FullBrightness();
}
