// The body's stepwise routines: naps, workouts, crying, the brain-damage
// effects and the unconscious droppings. Each runs on the body's object.
#include <cmath>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "player/PlayerCamera.h"

namespace {
void PlayBoth(Body& b, const char* bodyState, const char* armsState) {
  if (b.bodyAnimator) b.bodyAnimator->Play(bodyState);
  if (b.armsAnimator) b.armsAnimator->Play(armsState);
}
// Without a rigid body the speed counts as 0, which passes the workout's speed checks.
float Speed(const Body& b) {
  if (!b.rb) return 0;
  const eng::Vector2 v = b.rb->velocity();
  return std::sqrt(v.x * v.x + v.y * v.y);
}
}  // namespace

// Movement is locked for both waits, 1.95 s in all, and handed back only at the end, so the
// routine has to run through. The consciousness of 10 set before sleeping lies under the 30 that
// Body::Stand asks for.
eng::Routine Body::NapCoroutine() {
  PlayBoth(*this, "ExperimentLayDown", "ArmsLayDown");
  movingAllowed = false;
  co_await eng::WaitSeconds(0.3f);
  eyeCloseTime = 0.8f;
  eatTime = 0.7f;
  body_services::SoundRequest r;
  r.pos = transform().position();
  r.volume = 0.5f;
  body_services::PlaySound("stretch", r);
  co_await eng::WaitSeconds(1.65f);
  movingAllowed = true;
  consciousness = 10;
  sleeping = true;
}

// The shorter way down, 0.95 s in all, with no stretch sound and no eatTime.
eng::Routine Body::AltNapCoroutine() {
  PlayBoth(*this, "ExperimentLayDownAlt", "ArmsLayDownAlt");
  movingAllowed = false;
  co_await eng::WaitSeconds(0.4f);
  eyeCloseTime = 0.8f;
  co_await eng::WaitSeconds(0.55f);
  movingAllowed = true;
  consciousness = 10;
  sleeping = true;
}

// Starts only for a standing, nearly still body, then runs once a frame until the body moves,
// falls or attacks. The exercising flag keeps a second workout from starting beside the first.
eng::Routine Body::DoWorkout(WorkoutType type) {
  if (exercising || Speed(*this) > 1 || !standing || attackCooldown > 0 || onClimbable) co_return;
  exercising = true;
  if (bodyAnimator) bodyAnimator->SetBool("exercising", true);
  float workoutSpeed = 1;
  switch (type) {
    case WorkoutType::Pushups:
      PlayBoth(*this, "ExperimentPushups", "ArmsPushups");
      // A STRFrom10 of 5 gives a speed of 1.35. The speed goes to the animators alone; the gains
      // and costs in the loop below don't scale with it.
      workoutSpeed = 1 + 0.07f * skills.STRFrom10();
      break;
    case WorkoutType::Squats:
      PlayBoth(*this, "ExperimentSquats", "ArmsSquats");
      workoutSpeed = 1.25f + 0.07f * skills.RESFrom10();
      break;
    case WorkoutType::Plank:
      PlayBoth(*this, "ExperimentPlank", "ArmsPlank");
      break;
  }
  for (eng::Animator* a : {bodyAnimator, armsAnimator})
    if (a) a->SetFloat("workoutSpeed", workoutSpeed);
  for (;;) {
    const float dt = eng::Time::deltaTime();
    // Training on a broken or dislocated limb hurts: a brokenPainMultiplier of 2 adds 5 pain a
    // second.
    for (Limb* l : limbs)
      if (l && !l->dismembered && (l->broken || l->dislocated)) l->pain += 2.5f * dt * l->brokenPainMultiplier;
    switch (type) {
      case WorkoutType::Pushups:
        skills.AddExp(0, 0.5f * dt);
        eyeCloseTime = 0.5f;
        stamina -= 1.2f * dt;
        break;
      case WorkoutType::Squats:
        skills.AddExp(1, 0.4f * dt);
        stamina -= 0.9f * dt;
        break;
      case WorkoutType::Plank:
        skills.AddExp(0, 0.25f * dt);
        skills.AddExp(1, 0.25f * dt);
        stamina -= 1.05f * dt;
        break;
    }
    temperature += 0.015f * dt;
    // Tested after the frame's gains and costs, so the last frame is still charged. Both the flag
    // and the animator's bool must be cleared here, or no later workout could begin.
    if (Speed(*this) > 1 || !standing || attackCooldown > 0) {
      if (bodyAnimator) bodyAnimator->SetBool("exercising", false);
      if (armsAnimator) armsAnimator->Play("Grounded");
      exercising = false;
      co_return;
    }
    co_await eng::NextFrame();
  }
}

eng::Routine Body::Cry() {
  specialCrying = true;
  co_await eng::WaitSeconds(eng::Random::Range(10.0f, 30.0f));
  specialCrying = false;
}

// Each round switches the controls back before its pause, so the routine ends with normal
// controls.
eng::Routine Body::BrainControlReverse() {
  const int n = eng::Random::Range(6, 12);
  for (int i = 0; i < n; ++i) {
    reversedControls = true;
    co_await eng::WaitSeconds(eng::Random::Range(0.25f, 2.0f));
    reversedControls = false;
    co_await eng::WaitSeconds(eng::Random::Range(0.6f, 2.5f));
  }
}

eng::Routine Body::BrainQuake() {
  for (float left = eng::Random::Range(2.0f, 10.0f); left > 0;) {
    const float dt = eng::Time::deltaTime();
    // The same as value < 8 * dt, which makes about 8 shakes a second at any frame rate: a 0.02 s
    // frame has a chance of 0.16. With dt at 0 nothing shakes and the time left stands still.
    if (eng::Random::value() / dt < 8 && PlayerCamera::main) PlayerCamera::main->shaker.Shake(15);
    left -= dt;
    co_await eng::NextFrame();
  }
}

// The shaking grows with the timer, 0.1 after 2 s and about 0.25 at 5 s, and is cleared just
// before the body goes limp.
eng::Routine Body::BrainDamageRagdoll() {
  for (float timer = 0;;) {
    if (timer >= 5) {
      brainShakeIntensity = 0;
      Ragdoll();
      co_return;
    }
    timer += eng::Time::deltaTime();
    brainShakeIntensity = 0.05f * timer;
    co_await eng::NextFrame();
  }
}

// The counter starts at 5, so 1000 is first reached after 199 waits, 995 s. It keeps counting
// while the body is conscious; once past 1000, the next 5 s tick without consciousness drops and
// starts over.
eng::Routine Body::DroppingsRoutine() {
  for (float counter = 5;;) {
    co_await eng::WaitSeconds(5);
    counter += 5;
    if (counter >= 1000 && !conscious()) {
      counter = 0;
      if (Limb* abdomen = limbs[2]) {
        const eng::Vector3 p = abdomen->transform().position();
        Utils::Create("droppings", p.x, p.y);
      }
    }
  }
}
