// The movement half of Body: footsteps, dust clouds, effort grunts, the fall
// scream, the scald hiss and the wet-dog shake of furred characters.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "body/Body.h"
#include "core/Sound.h"
#include "body/BodyMath.h"
#include "body/BodyServices.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "substances/LiquidAffect.h"
#include "world/WorldGeneration.h"

using body_math::Clamp01;

namespace {

// A missing template or a failed copy just means no dust, and a template without a rigid body
// stays where it is put.
void Cloud(const char* templ, eng::Vector2 pos, eng::Vector2 vel) {
  if (!eng::Templates::Exists(templ)) return;
  eng::GameObject* cloud = eng::Templates::Instantiate(templ, pos, 0);
  if (!cloud) return;
  if (auto* crb = cloud->GetComponent<eng::Rigidbody2D>()) crb->SetVelocity(vel);
}

body_services::SoundRequest At(eng::Vector2 p, float volume = 1) {
  body_services::SoundRequest r;
  r.pos = p;
  r.pitchShift = true;
  r.volume = volume;
  return r;
}

}  // namespace

// The dust needs no world, so it comes before the world check; the step sound is picked by the
// world and is skipped without one.
void Body::FootStep(float vol) {
  const eng::Vector2 p = eng::Vector2(transform().position());
  const eng::Vector2 v = rb ? rb->velocity() : eng::Vector2{};
  CreateCloudMini(p + eng::Vector2{0, -0.5f * origColSize.y}, v);
  WorldGeneration* w = WorldGeneration::world;
  if (!w) return;
  // Water outranks the ground, so wading sounds the same whatever lies beneath.
  std::string key = bodyAffect && bodyAffect->wasWater ? "Water" : (standingOn ? standingOn->stepsound : "Cocrete");
  try {
    // A full crouch halves the loudness: crouchAmount 1 with vol 0.8 plays at 0.4.
    body_services::PlaySound(w->RandomStepSound(key), At(p, (1 - 0.5f * crouchAmount) * vol));
  } catch (const std::exception& e) {
    // A layer without clips for this material stays silent.
    (void)e;
  }
}

// Without a given velocity the cloud drifts along with the body.
void Body::CreateCloudSmall(eng::Vector2 position, std::optional<eng::Vector2> velocity) {
  Cloud("DustSmall", position, velocity ? *velocity : (rb ? rb->velocity() : eng::Vector2{}));
}

void Body::CreateCloudBig(eng::Vector2 position, std::optional<eng::Vector2> velocity) {
  Cloud("DustBig", position, velocity ? *velocity : (rb ? rb->velocity() : eng::Vector2{}));
}

// The negated test also keeps a NaN chance silent. The grunt is played flat and at the body's own
// voicePitch.
void Body::TryExertSound(float chance, float volume) {
  if (!(eng::Random::value() < chance)) return;
  body_services::SoundRequest r = At(eng::Vector2(transform().position()), volume);
  r.twoDimensional = true;
  r.pitch = voicePitch;
  body_services::PlaySound("exert" + std::to_string(Sound::Picks().Range(1, 5)), r);
}

// Calls made during the 0.4 s cooldown are dropped, not queued.
void Body::ScaldSound() {
  if (scaldSoundCooldown > 0) return;
  scaldSoundCooldown = 0.4f;
  body_services::PlaySound("Scald", At(eng::Vector2(transform().position())));
}

void Body::Scream() {
  if (talker) body_services::Say("fallscream", true);
}

void Body::HandleSounds() {
  const float vy = rb ? rb->velocity().y : 0.0f;
  // With a jumpSpeed of 10 the scream starts at a fall faster than 22.5. fallScreamCooldown holds
  // the time of the last scream, not a remaining time, so a long fall screams again after 2 s.
  if (vy < -2.25f * jumpSpeed && eng::Time::time() - fallScreamCooldown > 2) {
    fallScreamCooldown = eng::Time::time();
    Scream();
  }
  // Loose screws rattle while walking and fade within 0.4 s.
  if (!hasLooseScrews) {
    screwsVolume = 0;
  } else {
    const float target = std::abs(moveDir.x), step = 2.5f * eng::Time::deltaTime();
    // Moves by at most one step and stops at the target, so the volume doesn't swing around it. At
    // 0.02 s a frame the step is 0.05, and going from 0 to 0.5 takes 0.2 s.
    screwsVolume = screwsVolume < target ? std::min(target, screwsVolume + step) : std::max(target, screwsVolume - step);
  }
  // The source is made the first time it is needed and then loops for good; silence is volume 0,
  // set below.
  if (screwsVolume > 0 && !screwsSource) {
    screwsSource = gameObject()->AddComponent<eng::AudioSource>();
    screwsSource->playOnAwake = false;
    screwsSource->loop = true;
    screwsSource->spatialBlend = 1;
    screwsSource->dopplerLevel = 0;
    screwsSource->clip = eng::AudioClip::Load("Sounds/screws");
    screwsSource->Play();
  }
  if (screwsSource) screwsSource->volume = screwsVolume;
}

// Needs 12 unbroken seconds of being wet, cool, awake and out of the water. A pause leaves the
// timer as it is, while a failed condition sets it back to 0.
void Body::HandleDogWaterShaking() {
  if (body_math::WorldPaused() || !hasFur) return;
  const bool wet = bodyAffect && bodyAffect->wasWater;
  if (alive() && conscious() && wetness > 30 && temperature < 36.6f && !wet) {
    wetShakeTime += eng::Time::deltaTime();
    if (wetShakeTime > 12) {
      wetShakeTime = 0;
      StartRoutine(WaterShake());
    }
  } else {
    wetShakeTime = 0;
  }
}

eng::Routine Body::WaterShake() {
  float elapsed = 0;
  body_services::SoundRequest r;
  r.pos = eng::Vector2(transform().position());
  body_services::PlaySound("dogshake", r);
  dogShakeIntensity = 0;
  while (elapsed < 1) {
    const float dt = eng::Time::deltaTime();
    // Eases toward 0.2 for the first 0.75 s, then faster toward 0. A 0.02 s frame covers 6 percent
    // of the gap at first, later 14 percent; Clamp01 keeps a long frame from overshooting.
    if (elapsed < 0.75f) dogShakeIntensity += (0.2f - dogShakeIntensity) * Clamp01(3 * dt);
    else dogShakeIntensity += (0 - dogShakeIntensity) * Clamp01(7 * dt);
    // Takes off about 25 over the one second, so a shake begun at 40 ends near 15.
    wetness -= 25 * dt;
    elapsed += dt;
    co_await eng::NextFrame();
  }
  // The easing only nears 0, so the rest is cleared here.
  dogShakeIntensity = 0;
}

void Body::DoGoreSound() {
  body_services::PlaySound("gore" + std::to_string(Sound::Picks().Range(1, 6)), At(eng::Vector2(transform().position())));
}
