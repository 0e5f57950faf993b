/*
 * Turns engine events into calls on ZQLanguageRuntime: scene loads, regained focus and resume
 * force a full restore that notifies listeners, while Update polls without force and so notifies
 * only on a change.
 */
#include "core/ZQLanguageRuntimeDriver.h"

#include "core/ZQLanguageRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

void ZQLanguageRuntimeDriver::OnEnable() {
  if (sceneListener_) return;
  sceneListener_ = eng::Engine::current().AddSceneLoadedListener(
      [](const std::string&, eng::LoadSceneMode) { ZQLanguageRuntime::RestoreSavedSelection(); });
}

void ZQLanguageRuntimeDriver::OnDisable() {
  if (!sceneListener_) return;
  // The engine may already be gone at shutdown; then there is nothing to unsubscribe from.
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  sceneListener_ = 0;
}

void ZQLanguageRuntimeDriver::Start() { StartRoutine(RestoreTwice()); }

// Runs once on the next frame and again 0.35 real seconds later, correcting preference or locale
// changes made in between.
eng::Routine ZQLanguageRuntimeDriver::RestoreTwice() {
  co_await eng::NextFrame();
  ZQLanguageRuntime::RestoreSavedSelection();
  co_await eng::WaitRealSeconds(0.35f);
  ZQLanguageRuntime::RestoreSavedSelection();
}

void ZQLanguageRuntimeDriver::Update() {
  float now = eng::Time::unscaledTime();
  if (now < nextPoll) return;
  nextPoll = now + 0.1f;
  ZQLanguageRuntime::PollNow(false);
}

void ZQLanguageRuntimeDriver::OnApplicationFocus(bool focused) {
  if (focused) ZQLanguageRuntime::RestoreSavedSelection();
}

void ZQLanguageRuntimeDriver::OnApplicationPause(bool paused) {
  if (!paused) ZQLanguageRuntime::RestoreSavedSelection();
}
