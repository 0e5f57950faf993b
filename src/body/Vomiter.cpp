/*
 * Runs vomiting as coroutines fed by two timers. Update fills the timers from the body's state and
 * starts an episode when one passes its limit; both kinds share BuildUp, which slows the body and
 * drains consciousness, and then apply their own losses, particles and sound. Normal episodes are
 * exclusive through the vomiting flag, and triggers during one raise vomitPower, which scales the
 * outcome and is reset at the end.
 */
#include "body/Vomiter.h"

#include <algorithm>

#include "core/Sound.h"
#include "body/Body.h"
#include "body/BodyMath.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "body/SleepingPills.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "player/PlayerCamera.h"
#include "substances/Painkillers.h"

using namespace body_math;

void Vomiter::Awake() { body = GetComponent<Body>(); }
void Vomiter::Start() { body = GetComponent<Body>(); }

Body* Vomiter::B() {
  if (!body) body = GetComponent<Body>();
  return body;
}

void Vomiter::Update() {
  Body* b = B();
  if (!b) return;
  const float dt = eng::Time::deltaTime();
  // Sickness 40 adds 0.1 a second and fills the timer in 600 seconds; sickness 60 adds 0.6 and
  // needs 100.
  vomitTime += dt * b->sicknessAmount * (b->sicknessAmount > 50 ? 0.01f : 0.0025f);
  if (const Painkillers* p = GetComponent<Painkillers>(); p && p->actualOpiateReception < 0)
    vomitTime += Clamp(p->actualOpiateReception, -25, 0) * dt * -0.02f;
  bloodVomitTime += b->internalBleeding * dt * 0.01f;
  if (bloodVomitTime > 15) {
    bloodVomitTime = 0;
    VomitBlood();
  }
  if (vomitTime > 60) {
    vomitTime = 0;
    Vomit();
  }
  badLookAmount = Toward(badLookAmount, 0, dt);
}

void Vomiter::Vomit() {
  if (vomiting) {
    // Each further trigger adds less: power goes 0, 1, 1.5, 1.9.
    vomitPower += 1 / (vomitPower + 1);
    return;
  }
  Body* b = B();
  if (b && b->conscious()) body_services::PlaySound("vomitwarning", body_services::SoundFlat());
  vomiting = true;
  StartRoutine(DoVomit());
}

void Vomiter::VomitBlood() {
  Body* b = B();
  if (b && b->conscious()) body_services::PlaySound("bloodvomitwarning", body_services::SoundFlat());
  StartRoutine(DoBloodVomit());
}

eng::Routine Vomiter::BuildUp(float k) {
  for (float t = 0; t < kBuildUpSeconds;) {
    // The body is fetched again after every wait. Leaving here ends only the build-up, so the
    // episode that awaited it must test the body itself.
    Body* b = B();
    if (!b) co_return;
    if (b->conscious() && PlayerCamera::main)
      PlayerCamera::main->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false);
    b->eyeScareTime = 0.5f;
    b->temporarySlowdown = t * 0.15f;
    t += eng::Time::deltaTime();
    badLookAmount = t * 0.4f;
    // Taking the minimum means this never raises consciousness. After five seconds the cap is
    // about 32 for a normal episode and 50 for a blood one.
    b->consciousness = std::min(b->consciousness, 100 - k * t);
    co_await eng::NextFrame();
  }
}

// The coroutine keeps only the pointer across the wait, so the text must outlive it; the callers
// pass literals.
eng::Routine Vomiter::DelayedReaction(const char* method) {
  co_await eng::WaitSeconds(1.5f);
  body_services::TalkerReaction(method);
}

void Vomiter::SpawnParticle(const char* templ, int extraCycles) {
  Body* b = B();
  Limb* head = b ? b->limb(0) : nullptr;
  if (!head || !eng::Templates::Exists(templ)) return;
  eng::GameObject* fx = eng::Templates::Instantiate(templ, head->transform().position(), 0, head->gameObject());
  if (!fx) return;
  if (extraCycles > 0)
    if (auto* ps = fx->GetComponent<eng::ParticleSystem>(); ps && !ps->bursts.empty())
      ps->bursts[0].cycleCount += extraCycles;
  eng::Engine::Destroy(fx, 10);
}

// Needs a body, which both callers have checked. Sleeping pills keep the sleeper asleep.
void Vomiter::WakeSleeper() {
  Body* b = B();
  if (b->sleeping && !GetComponent<SleepingPills>()) b->sleeping = false;
}

namespace {
void PlayVomitSound(Body* b) {
  body_services::SoundRequest r;
  r.pitchShift = true;
  r.pos = b->transform().position();
  body_services::PlaySound(std::string("vomit") + (Sound::Picks().Range(1, 3) == 1 ? "1" : "2"), r);
}
}  // namespace

eng::Routine Vomiter::DoVomit() {
  co_await BuildUp(13.5f);
  Body* b = B();
  if (b && b->alive()) {
    if (b->HoldingItem(2)) b->DropItem(2);
    SpawnParticle("vomitParticle", vomitPower > 0 ? static_cast<int>(vomitPower * 15) : 0);
    b->happiness -= 2.5f;
    // With power 1.5 this is 7.5, so hunger drops by 24.5, thirst by 17.5 and sickness by 15.5.
    const float p = vomitPower * 5;
    b->hunger -= p + 17;
    b->thirst -= p + 10;
    b->sicknessAmount -= p + 8;
    StartRoutine(DelayedReaction("Vomit"));
    b->eatTime = vomitPower + 0.7f;
    b->bloodVolume -= 1;
    if (vomitPower > 0) b->internalBleeding += vomitPower * 10;
    b->temporarySlowdown = 0.95f;
    PlayVomitSound(b);
    WakeSleeper();
  }
  // Reset even when the body is dead or gone; a flag left set would turn every later trigger into
  // mere strengthening.
  vomiting = false;
  vomitPower = 0;
}

eng::Routine Vomiter::DoBloodVomit() {
  co_await BuildUp(10);
  Body* b = B();
  if (!b || !b->alive()) co_return;
  if (b->HoldingItem(2)) b->DropItem(2);
  SpawnParticle("vomitBloodParticle", 0);
  b->eyeScareTime = 5;
  b->happiness -= 0.8f;
  StartRoutine(DelayedReaction("VomitBlood"));
  b->eatTime = 0.7f;
  b->thirst -= 1;
  b->bloodVolume -= 1;
  b->temporarySlowdown = 0.95f;
  PlayVomitSound(b);
  WakeSleeper();
}
