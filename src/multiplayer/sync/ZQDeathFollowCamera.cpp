#include "multiplayer/sync/ZQDeathFollowCamera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQSyncModule.h"
#include "player/DeathScreen.h"
#include "player/PlayerCamera.h"
#include "player/ScreenEffects.h"

ZQSpectatorController* ZQSpectatorController::instance = nullptr;

namespace {

void Set(const std::shared_ptr<eng::Material>& m, const char* name, float v) {
  if (m && m->HasProperty(name)) m->SetFloat(name, v);
}

}  // namespace

void ZQSpectatorController::Awake() { zq_sync::ClaimModule(instance, this); }

void ZQSpectatorController::OnDestroy() { eng::ReleaseSingleton(instance, this); }

void ZQSpectatorController::OnDisable() {
  if (spectatingLastFrame) Restore();
  spectatingLastFrame = false;
}

ScreenEffects* ZQSpectatorController::Volume() const {
  auto all = eng::Engine::FindObjectsOfType<ScreenEffects>(true);
  return all.empty() ? nullptr : all.front();
}

void ZQSpectatorController::Restore() {
  // The controller's look target is asked for frame by frame: once no longer
  // set here, it follows its own body again.
  if (cachedPlayerCamera && volumeStateCaptured)
    if (ScreenEffects* v = Volume()) v->SetEnabled(savedVolumeEnabled);
  volumeStateCaptured = false;
  previousFollowing.reset();
  hadPreviousFollowing = false;
}

void ZQSpectatorController::ClearDeathEffects(PlayerCamera& pc) {
  for (ScreenEffects* v : eng::Engine::FindObjectsOfType<ScreenEffects>(true)) v->SetEnabled(false);
  if (DeathScreen* ds = DeathScreen::main) {
    ds->blackAmount = 0;
    ds->timeHasBeenBlack = 0;
    ds->vignetteColor = {1, 1, 1, 0};
    ds->sleepColor = {0, 0, 0, 0};
    ds->sleepFill = 0;
    ds->consciousnessText.clear();
  }
  const auto& m = pc.mainScreenPass;
  Set(m, "_Pain", 0);
  Set(m, "_LowOxyAmt", 0);
  Set(m, "_BloodAmount", 1);
  Set(m, "_Stamina", 1);
  Set(m, "_FrostAmount", 0);
  Set(m, "_OverheatAmount", 0);
  Set(m, "_BadFocusAmount", 0);
  Set(m, "_InsanityFX", 0);
  Set(m, "_Dirtyness", 0);
  Set(m, "_SaturationMult", 1);
  for (const char* p : {"_BlurIntensity", "_HungerIntensity", "_DropletAmount", "_SicknessAmount", "_Insanity"})
    Set(pc.blurPass, p, 0);
  Set(pc.bonusPass, "_Intensity", 0);
  Set(pc.bonusPass, "_Distort", 0);
  for (const char* p : {"_EyeDamaged", "_Blind", "_BrainDamage", "_Bloodloss", "_RadAmount"}) Set(pc.damagePass, p, 0);
}

void ZQSpectatorController::LateUpdate() {
  if (instance != this) return;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !ZQMultiplayerState::Enabled || !rt->ShouldSpectateInsteadOfDeathScreen()) {
    if (spectatingLastFrame) Restore();
    spectatingLastFrame = false;
    lastTarget = -1;
    return;
  }
  int32_t id = -1;
  eng::Vector3 at;
  if (!rt->TryGetSpectateTarget(id, at)) return;
  eng::Camera* cam = cachedCamera.get();
  if (!cam || !cam->enabled() || !cam->gameObject()->activeInHierarchy()) cachedCamera = cam = eng::Camera::main();
  if (!cachedPlayerCamera) cachedPlayerCamera = PlayerCamera::main;
  PlayerCamera* pc = cachedPlayerCamera.get();
  if (!cam || !pc) return;
  if (!spectatingLastFrame) {
    previousFollowing = pc->customLookPos;
    hadPreviousFollowing = pc->customLookPos.has_value();
    lockedOrthographicSize = std::clamp(cam->orthographicSize, MinSize, MaxSize);
    if (ScreenEffects* v = Volume()) {
      savedVolumeEnabled = v->enabled();
      volumeStateCaptured = true;
    }
  }
  spectatingLastFrame = true;
  lastTarget = id;
  pc->customLookPos = eng::Vector2{at.x, at.y};
  eng::Transform& t = cam->transform();
  t.SetPosition({at.x, at.y + RaiseY, t.position().z});
  cam->orthographicSize = lockedOrthographicSize;
  if (rt->LocalPlayerDead()) {
    ClearDeathEffects(*pc);
  } else if (volumeStateCaptured) {
    if (ScreenEffects* v = Volume()) v->SetEnabled(savedVolumeEnabled);
  }
}
