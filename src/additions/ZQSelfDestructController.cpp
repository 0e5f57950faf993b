/*
 * Counts exit presses and, on the fourth, runs the self-destruct as a coroutine on one component
 * that outlives scene loads. RegisterLegacyExitPress plays a tap for each press and hands over to
 * BeginFrom701Pause, which can also be called directly and closes the menus before starting the
 * sequence. While the sequence runs, the active flag blocks further presses, keeps the parallel
 * haptic routine going and makes Update hold time at normal speed. The sequence ends by opening a
 * short ragdoll window in unscaled time, which RagdollPreviewActive reports, and then killing the
 * body.
 */
#include "additions/ZQSelfDestructController.h"
#include "port/frontend/ZQPauseMenuFix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "additions/ZQExitBehavior.h"
#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/SettingsMenu.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "core/ZQPrefs.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "player/PauseHandler.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"

ZQSelfDestructController* ZQSelfDestructController::instance = nullptr;
float ZQSelfDestructController::ragdollPreviewUntil = 0;

namespace {

// Registered during static initialisation, so a reset of the engine's statics also drops the
// pointer to the old component and any ragdoll window still open.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQSelfDestructController", [] {
    ZQSelfDestructController::instance = nullptr;
    ZQSelfDestructController::ragdollPreviewUntil = 0;
  });
  return true;
}();

// Four significant digits are kept, so a third becomes "0.3333" while 0 and 1 stay "0" and "1".
std::string Progress(float p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(p));
  return buf;
}

// Exceptions end here, because one escaping into the sequence would stop it between two steps.
void Haptic(const std::string& cue) {
  try {
    body_services::Haptic(cue);
  } catch (...) {
  }
}

// Closes every pause screen and any settings window for the sequence, and runs time at 1.
void CloseForSelfDestruct() {
  try {
    if (SettingsMenu::instance) SettingsMenu::instance->Close();
  } catch (...) {
  }
  ZQPauseMenuFix::CloseForSelfDestruct(true);
  // The touch list is copied before the loop, so cancelling a touch cannot change the list being
  // walked.
  try {
    if (eng::InputSystem* in = eng::InputSystem::currentOrNull())
      for (const eng::Touch t : std::vector<eng::Touch>(eng::Input::touches())) in->CancelTouch(t.fingerId);
  } catch (...) {
  }
}

}  // namespace

// The pointer for a new component is set in Awake, not here, which is why callers read instance
// again after Install and still test it for null.
void ZQSelfDestructController::Install() {
  if (instance) return;
  if (auto* existing = eng::Engine::FindObjectOfType<ZQSelfDestructController>(true)) {
    instance = existing;
    return;
  }
  eng::GameObject::Create(kObjectName)->AddComponent<ZQSelfDestructController>();
}

void ZQSelfDestructController::Awake() {
  // A duplicate leaves before it adds a listener. Its sceneListener_ stays -1 and instance is not
  // its own, so its OnDestroy leaves the first component's state alone.
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  // The listener captures this, so OnDestroy has to remove it before the component goes away.
  sceneListener_ = e.AddSceneLoadedListener([this](const std::string& name, eng::LoadSceneMode) {
    // Presses carry over from layer to layer of the game scene; any other scene resets them.
    if (eng::EqualsIgnoreCase(name, "SampleScene")) return;
    // Stopping the routines keeps the sequence from reaching its own last line, so active must be
    // cleared by hand here or later presses would be ignored.
    StopAllRoutines();
    active = false;
    legacyPresses = 0;
  });
}

void ZQSelfDestructController::OnDestroy() {
  if (sceneListener_ >= 0)
    if (eng::Engine* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  sceneListener_ = -1;
  if (instance == this) instance = nullptr;
}

bool ZQSelfDestructController::IsActive() { return instance && instance->active; }

bool ZQSelfDestructController::RagdollPreviewActive() {
  return static_cast<float>(eng::Time::unscaledTime()) < ragdollPreviewUntil;
}

float ZQSelfDestructController::RagdollPreviewSeconds() {
  float s = ZQPrefs::GetFloat(kRagdollSecondsPref, kDefaultRagdollSeconds);
  // NaN is the one value unequal to itself. It has to be caught before the clamp, whose
  // comparisons are false for NaN and would let it through.
  if (!(s == s)) s = kDefaultRagdollSeconds;  // NaN
  return std::clamp(s, 0.3f, 4.0f);
}

void ZQSelfDestructController::PlayExactSound(const std::string& id, float pitch) {
  try {
    Sound::Play(id, {0, 0}, true, false, nullptr, 1, pitch, true, true);
  } catch (...) {
  }
}

void ZQSelfDestructController::PlayTryQuitSound(int stage) {
  // The tap gets deeper with each press: 1, 0.75, 0.6 and 0.35. The haptic progress rises
  // alongside as (stage - 1) / 3, giving 0, 0.3333, 0.6667 and 1.
  const float pitch = stage <= 1 ? 1.0f : stage == 2 ? 0.75f : stage == 3 ? 0.6f : 0.35f;
  PlayExactSound("selfharmtap", pitch);
  Haptic("SelfHarmTap:" + Progress(static_cast<float>(std::clamp(stage, 1, 4) - 1) / 3));
}

void ZQSelfDestructController::RegisterLegacyExitPress() {
  if (ZQExitBehavior::ExitImmediatelyIfDead()) return;
  Install();
  ZQSelfDestructController* c = instance;
  if (!c || c->active) return;
  c->legacyPresses = std::min(c->legacyPresses + 1, kPressesToStart);
  PlayTryQuitSound(c->legacyPresses);
  if (c->legacyPresses >= kPressesToStart) BeginFrom701Pause();
}

void ZQSelfDestructController::BeginFrom701Pause() {
  if (ZQExitBehavior::ExitImmediatelyIfDead()) return;
  Install();
  ZQSelfDestructController* c = instance;
  if (!c || c->active) return;
  // The count starts over here, so after a sequence it again takes four presses to begin another.
  c->legacyPresses = 0;
  CloseForSelfDestruct();
  c->StartRoutine(c->SelfDestructSequenceExact());
}

eng::Routine ZQSelfDestructController::TimerHaptics(std::function<bool()> stillActive) {
  // Each moment is measured from the start, so frame rounding never piles up behind the blast.
  const double start = eng::Time::unscaledTime();
  for (float at : SelfDestruct1HapticTimes) {
    // If the pulse due at 0.14 s wakes at 0.16 s, the wait for the one at 0.88 s is 0.72 s instead
    // of 0.74 s. A pulse already overdue is sent without waiting.
    const double wait = start + at - eng::Time::unscaledTime();
    if (wait > 0) co_await eng::WaitRealSeconds(static_cast<float>(wait));
    // Tested after the wait, so a sequence that ended in the meantime gets no late pulse.
    if (stillActive && !stillActive()) co_return;
    Haptic("SelfDestructPulse:" + Progress(std::clamp(at / kBlastTime, 0.0f, 1.0f)));
  }
}

eng::Routine ZQSelfDestructController::SelfDestructTimerHaptics() {
  return TimerHaptics([this] { return active; });
}

eng::Routine ZQSelfDestructController::SelfDestructSequenceExact() {
  active = true;
  PlayerCamera* cam = PlayerCamera::main;
  Body* body = cam ? cam->body : nullptr;
  // Without a body there is nothing to run, and active must go back to false or IsActive would
  // stay true and block later presses.
  if (!body) {
    active = false;
    co_return;
  }
  // Each action is guarded on its own: once started, the body is always killed.
  auto guarded = [](auto&& fn) {
    try {
      fn();
    } catch (...) {
    }
  };
  guarded([&] { cam->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false); });
  // Direct fallback for when the camera's call above threw or left time at another speed.
  if (eng::Time::timeScale() != 1 && body->alive()) eng::Time::SetTimeScale(1);
  guarded([&] { body->eyeScareTime = 10; });
  guarded([&] {
    if (body->talker) body->talker->Talk(Locale::GetCharacter("selfdestruct", body->charType), nullptr, false, true);
  });
  PlayExactSound("selfdestruct1");
  StartRoutine(SelfDestructTimerHaptics());
  // These 3 s of game time and the 1.15 s of real time below add up to kBlastTime, 4.15 s, as long
  // as time runs at 1.
  co_await eng::WaitSeconds(3);

  // The camera or body may have changed during the wait, so the body is fetched again after each
  // one. The old camera pointer is dereferenced only once it matches the current main camera.
  body = cam && PlayerCamera::main == cam ? cam->body : nullptr;
  if (body) guarded([&] { body->eyeCloseTime = 10; });
  co_await eng::WaitRealSeconds(1.15f);

  body = cam && PlayerCamera::main == cam ? cam->body : nullptr;
  if (body) {
    guarded([&] {
      eng::Vector3 p = body->transform().position();
      if (Limb* head = body->limbs[0]) p = head->transform().position();
      Utils::Create("BloodExplosion", p.x, p.y, 0);
      Utils::Create("Special/ExplosionParticle", p.x, p.y, 0);
    });
  }
  PlayExactSound("selfdestruct2");
  Haptic("SelfDestructPulse:1");
  co_await eng::WaitSeconds(0.02f);

  // The window opens before the health values drop, so code reacting to the death already finds
  // RagdollPreviewActive true.
  ragdollPreviewUntil = static_cast<float>(eng::Time::unscaledTime()) + RagdollPreviewSeconds();
  body = cam && PlayerCamera::main == cam ? cam->body : nullptr;
  if (body) {
    guarded([&] {
      body->brainHealth = 0;
      body->consciousness = 0;
    });
    guarded([&] {
      if (Limb* head = body->limbs[0]) {
        head->skinHealth = 0;
        head->muscleHealth = 0;
        head->bleedAmount = 100;
      }
    });
    guarded([&] { body->Disfigure(); });
    guarded([&] { body->RemoveEye(); });
    guarded([&] { body->RemoveEye(); });
    guarded([&] { body->DoGoreSound(); });
  }
  Haptic("Death");
  // Cleared last, so Update holds the time scale and the presses stay blocked until the body has
  // been dealt with.
  active = false;
}

void ZQSelfDestructController::Update() {
  if (!active) return;
  try {
    PlayerCamera* cam = PlayerCamera::main;
    if (!cam) return;
    // Checked every frame, so a brightness panel opened during the countdown is closed again.
    if (cam->brightnessPanel && cam->brightnessPanel->activeSelf()) cam->brightnessPanel->SetActive(false);
    // The countdown's clocks agree only at normal speed, which holds while the body lives.
    if (cam->body && cam->body->alive() && std::abs(eng::Time::timeScale() - 1) > 0.001f)
      cam->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false);
  } catch (...) {
  }
}
