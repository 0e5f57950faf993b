/*
 * Keeps two sets of flags in step: the studio mode's own, backed by a saved preference, and those
 * of a launch from the main menu. A launch turns the mode on, arms a one-shot scene listener and
 * starts a run; when the run scene has loaded, the listener installs the studio world, which later
 * calls MarkStudioReady. A refused start undoes the listener, the flags and the preference.
 */
#include "animator/ZQAnimatorModeState.h"

#include "animator/ZQAnimatorModeController.h"
#include "animator/ZQAnimatorModeStudioWorld.h"
#include "core/ZQPrefs.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "run/PreRunScript.h"
#include "run/SaveSystem.h"

void ZQAnimatorModeState::Reset() {
  Active = false;
  StudioReady = false;
}

void ZQAnimatorModeState::ResumePendingIfNeeded() {
  if (ZQPrefs::GetInt(kPendingKey, 0) != 0) Active = true;
}

void ZQAnimatorModeState::Begin() {
  Active = true;
  StudioReady = false;
  ZQPrefs::SetInt(kPendingKey, 1);
  ZQPrefs::Save();
}

void ZQAnimatorModeState::End() {
  Active = false;
  StudioReady = false;
  ZQPrefs::DeleteKey(kPendingKey);
  ZQPrefs::Save();
}

namespace {
void StopStudioMusic() {
  if (ZQAnimatorModeController* c = ZQAnimatorModeController::Instance) c->StopMusic();
}

// The installers run once per process, after the first scene: a studio
// launched later from the menu sets its world up on the run scene's load.
int g_launchListener = -1;
void WatchForRunScene() {
  auto* e = eng::Engine::currentOrNull();
  // A listener id of 0 or more means one is already waiting, so a second call adds nothing.
  if (!e || g_launchListener >= 0) return;
  g_launchListener = e->AddSceneLoadedListener([](const std::string& name, eng::LoadSceneMode) {
    // Other scenes may load first; the listener stays armed until the run scene arrives, then
    // removes itself so that later runs do not trigger it.
    if (name != PreRunScript::kGameScene) return;
    if (auto* en = eng::Engine::currentOrNull()) en->RemoveSceneLoadedListener(g_launchListener);
    g_launchListener = -1;
    ZQAnimatorModeStudioWorld::Install();
  });
}
}  // namespace

bool ZQAnimatorModeSession::BeginFromMainMenu() {
  // Unqualified Active is the session's own flag, not ZQAnimatorModeState::Active.
  if (Launching || Active || ZQAnimatorModeState::StudioReady) return false;
  StopStudioMusic();
  ZQAnimatorModeState::Begin();
  Launching = true;
  Active = false;
  try {
    ZQMultiplayerState::SelectSingleplayer();
  } catch (...) {
  }
  SaveSystem::loadedRun = false;
  ZQPrefs::SetInt("tutorial", 0);
  ZQPrefs::Save();
  // Armed before the start below, so the scene's load cannot be missed.
  WatchForRunScene();
  if (PreRunScript::instance) {
    PreRunScript::instance->StartRun();
    // The run's own rule (the basic course first) may refuse the start.
    if (!PreRunScript::instance->startedLoading) {
      // CancelLaunch drops the listener and the session flags; End also clears the mode and the
      // pending key, without which the next ResumePendingIfNeeded would turn the studio on.
      CancelLaunch();
      ZQAnimatorModeState::End();
      return false;
    }
  } else {
    eng::Engine::current().LoadScene(PreRunScript::kGameScene);
  }
  return true;
}

void ZQAnimatorModeSession::MarkStudioReady() {
  Launching = false;
  Active = true;
}

void ZQAnimatorModeSession::CancelLaunch() {
  StopStudioMusic();
  Launching = false;
  Active = false;
  if (g_launchListener >= 0)
    if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(g_launchListener);
  g_launchListener = -1;
}

void ZQAnimatorModeSession::ReturnToMainMenu() {
  StopStudioMusic();
  Launching = false;
  Active = false;
  eng::Time::SetTimeScale(1);
  eng::AudioListener::SetPause(false);
  try {
    ZQMultiplayerState::SelectSingleplayer();
  } catch (...) {
  }
  eng::Engine::current().LoadScene("PreGen");
}

void ZQAnimatorModeSession::Reset() {
  Launching = false;
  Active = false;
  g_launchListener = -1;
}
