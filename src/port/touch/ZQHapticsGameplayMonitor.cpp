/*
 * Compares the player's body with its state on the previous frame and turns the differences into
 * haptic cues. A scene load clears everything; FindBody or Update then finds the body and takes a
 * first snapshot without playing anything. From then on, Update runs the three trackers and only
 * afterwards stores the new values, because the trackers need the old ones.
 */
#include "port/touch/ZQHapticsGameplayMonitor.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerCamera.h"
#include "port/touch/ZQHaptics.h"

namespace {
bool InGameScene() {
  auto* scene = eng::Engine::current().activeScene();
  return scene && scene->name() == ZQHapticsGameplayMonitor::kGameScene;
}

Body* PlayerBody() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }
}  // namespace

void ZQHapticsGameplayMonitor::Bootstrap() {
  // Makes repeated calls harmless: a second monitor would play the cues twice.
  if (!eng::Engine::FindObjectsOfType<ZQHapticsGameplayMonitor>(true).empty()) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQHapticsGameplayMonitor>();
}

void ZQHapticsGameplayMonitor::Awake() {
  auto& engine = eng::Engine::current();
  engine.DontDestroyOnLoad(gameObject());
  eng::Handle<ZQHapticsGameplayMonitor> self(this);
  sceneListener_ = engine.AddSceneLoadedListener([self](const std::string& name, eng::LoadSceneMode) {
    if (auto* m = self.get()) m->HandleSceneLoaded(name);
  });
  // The scene that is already active will not be announced to the new listener, so it is handled
  // here by hand.
  if (auto* scene = engine.activeScene()) HandleSceneLoaded(scene->name());
}

void ZQHapticsGameplayMonitor::OnDestroy() {
  if (auto* e = eng::Engine::currentOrNull(); e && sceneListener_) e->RemoveSceneLoadedListener(sceneListener_);
  sceneListener_ = 0;
}

void ZQHapticsGameplayMonitor::HandleSceneLoaded(const std::string& name) {
  body.reset();
  initialized = false;
  lowestAirVelocity = 0;
  nextHeartbeat = 0;
  if (name == kGameScene) StartRoutine(FindBody());
}

eng::Routine ZQHapticsGameplayMonitor::FindBody() {
  // The player may not exist yet when the scene has loaded, so this looks once a frame for up to
  // 180 frames. Update goes on looking after that.
  for (int i = 0; i < 180 && !body; ++i) {
    body = PlayerBody();
    if (!body) co_await eng::NextFrame();
  }
  // The first look at a body is a snapshot only: values of an earlier scene never count.
  if (body && !initialized) Snapshot();
}

void ZQHapticsGameplayMonitor::Update() {
  if (!InGameScene()) return;
  if (!body) body = PlayerBody();
  if (!body) return;
  if (!initialized) {
    Snapshot();
    return;
  }
  TrackLanding();
  TrackDamageAndDeath();
  TrackCriticalHeartbeat();
  ValuesSnapshot();
}

void ZQHapticsGameplayMonitor::Snapshot() {
  previousAlive = body->alive();
  previousGrounded = body->grounded;
  // A body first seen in mid-air starts from its current vertical speed, so its landing is still
  // measured.
  lowestAirVelocity = body->grounded ? 0.0f : body->lastTimeStepVelocity.y;
  ValuesSnapshot();
  initialized = true;
}

void ZQHapticsGameplayMonitor::ValuesSnapshot() {
  previousAlive = body->alive();
  previousGrounded = body->grounded;
  previousPain = body->averagePain;
  previousBlood = body->bloodVolume;
  previousBrain = body->brainHealth;
  previousConsciousness = body->consciousness;
}

void ZQHapticsGameplayMonitor::TrackLanding() {
  float vy = body->rb ? body->rb->velocity().y : body->lastTimeStepVelocity.y;
  if (body->grounded) {
    if (!previousGrounded) {
      // Uses the lowest speed seen in the air because the body may already have been stopped by
      // the ground on this frame. With readings of -3, -9 and then contact, the cue gets 9.
      ZQHaptics::Landing(std::abs(lowestAirVelocity));
      lowestAirVelocity = 0;
    }
    return;
  }
  // The first frame in the air replaces the old value, so an earlier fall has no influence on this
  // one.
  lowestAirVelocity = previousGrounded ? vy : std::min(lowestAirVelocity, vy);
}

void ZQHapticsGameplayMonitor::TrackDamageAndDeath() {
  if (!body->alive()) {
    if (previousAlive) ZQHaptics::Death();
    return;
  }
  // Each term counts only harm, so healing in one value cannot hide a loss in another. A pain rise
  // of 1 and a blood loss of 0.5 in one frame give 0.85 + 0.825 = 1.675, which passes the
  // threshold. Smaller losses are not added up over frames, so slow bleeding stays silent here.
  float severity = 0.85f * std::max(body->averagePain - previousPain, 0.0f) +
                   1.65f * std::max(previousBlood - body->bloodVolume, 0.0f) +
                   2.5f * std::max(previousBrain - body->brainHealth, 0.0f) +
                   0.35f * std::max(previousConsciousness - body->consciousness, 0.0f);
  if (severity >= 1.2f) ZQHaptics::Damage(severity);
}

void ZQHapticsGameplayMonitor::TrackCriticalHeartbeat() {
  if (!body->alive()) return;
  bool critical = body->isCriticallyDying() || body->bloodVolume < 28 || body->consciousness < 24 || body->bloodOxygen < 20;
  if (!critical) {
    // Lets the first beat of the next critical spell play at once.
    nextHeartbeat = 0;
    return;
  }
  float now = eng::Time::unscaledTime();
  if (now < nextHeartbeat) return;
  ZQHaptics::CriticalHeartbeat();
  // A rate of 80 gives 0.75 s between beats, and from 100 upwards the interval stays at 0.6 s. The
  // slow branch also keeps a stopped heart, with rate 0, away from the division.
  float interval = body->heartRate < 48 ? 1.25f : std::clamp(60.0f / std::min(body->heartRate, 125.0f), 0.6f, 1.25f);
  nextHeartbeat = now + interval;
}
